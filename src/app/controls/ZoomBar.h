#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// The bottom bar of a design window whose stock has a single label: the
// caption "Zoom:" (IDS_CHILDZoom1), a button fitting the page
// (IDS_CHILDZoom2) and one button per zoom target of the stock, each as wide
// as its caption plus 20 pixels.
class ZoomBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CaptionWidth = 100;
    static constexpr int ButtonPadding = 20;

    explicit ZoomBar(QWidget *parent = nullptr);

    // The captions of the zoom targets, in order; replaces the buttons.
    void SetTargets(const QStringList &captions);
    QStringList Targets() const { return m_targets; }

    QPushButton *PageButton() const { return m_page; }
    const QList<QPushButton *> &TargetButtons() const { return m_buttons; }

signals:
    void pageRequested();
    void targetRequested(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Translate();
    void FitWidth(QPushButton &button) const;

    QLabel *m_caption;
    QPushButton *m_page;
    QStringList m_targets;
    QList<QPushButton *> m_buttons;
};
