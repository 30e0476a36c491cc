#pragma once

#include <QComboBox>

#include <array>

// The font-size combo of the tool bar: the standard sizes in points, and any
// whole size from MinimumSize to MaximumSize typed in. A typed entry that is
// no number or lies outside the range is refused with the entry-check
// message (IDS_NZFalscherEintrag, IDS_NZOutOfRange) and the previous size
// comes back.
class FontSizeCombo : public QComboBox
{
    Q_OBJECT

public:
    static constexpr std::array<int, 31> StandardSizes = { 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24,
        26, 28, 30, 32, 34, 36, 40, 44, 48, 52, 56, 60, 64, 72, 80, 88, 96 };
    static constexpr int MinimumSize = 1;
    static constexpr int MaximumSize = 999;

    explicit FontSizeCombo(QWidget *parent = nullptr);

    int FontSize() const { return m_size; }
    // Shows the size without announcing it; a size out of range is ignored.
    void SetFontSize(int points);

    void hidePopup() override;

signals:
    void fontSizeSelected(int points);
    // A typed entry was refused; |message| says why, in the user's language.
    void entryRefused(const QString &message);
    void popupClosed();

private:
    void Commit(const QString &text);
    void Refuse(const QString &messageKey);

    int m_size = 10;
};
