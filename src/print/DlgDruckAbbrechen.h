#pragma once

#include "core/localisation/LocalizerForm.h"

#include <functional>

class QLabel;

// The progress window of a running print job: one line of text and "Cancel".
// Modeless and on top of the program's windows; it has no close button, so
// the job ends only through Cancel or by itself.
class TDlgDruckAbbrechen : public TLocalizerForm
{
    Q_OBJECT

public:
    explicit TDlgDruckAbbrechen(QWidget *parent = nullptr);

    // Shows |text| and repaints at once, also while the job keeps the event
    // loop busy.
    void SetText(const QString &text);
    QString Text() const;

    // Called once when the user presses Cancel, e.g. to abort the print job.
    void SetAbortHandler(std::function<void()> abort) { m_abort = std::move(abort); }
    bool Cancelled() const { return m_cancelled; }

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    QLabel *lblText;
    std::function<void()> m_abort;
    bool m_cancelled = false;
};
