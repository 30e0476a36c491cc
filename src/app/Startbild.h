#pragma once

#include <QElapsedTimer>
#include <QWidget>

// The splash window shown while the program starts: the product picture
// framed by a one-pixel rectangle and "Version 1.00". It stays at least
// MinimumShowTime after it was created.
class TStartbild : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinimumShowTime = 2500; // milliseconds
    static constexpr QSize PictureSize { 420, 260 };

    explicit TStartbild(QWidget *parent = nullptr);

    QString VersionText() const { return m_versionText; }
    // Milliseconds since the splash was created.
    qint64 Elapsed() const { return m_shownSince.elapsed(); }
    // Processes events until MinimumShowTime has passed since creation.
    void WaitForMinimumTime() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QElapsedTimer m_shownSince;
    QString m_versionText;
};
