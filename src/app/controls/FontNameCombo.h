#pragma once

#include <QComboBox>

// The font combo of the tool bar: the installed font families, each drawn in
// its own face beside a preview text. A name may also be typed, which keeps
// Windows names such as "Arial" that the font lookup substitutes.
class FontNameCombo : public QComboBox
{
    Q_OBJECT

public:
    // Face names longer than this do not fit a Windows font description.
    static constexpr int MaximumNameLength = 31;

    explicit FontNameCombo(QWidget *parent = nullptr);

    QString FontName() const { return m_fontName; }
    // Shows the name without announcing it; an empty or overlong name is
    // ignored.
    void SetFontName(const QString &name);

    QString PreviewText() const { return m_previewText; }
    // The sample drawn after each family name ("AaBbYyZz 123").
    void SetPreviewText(const QString &text);

    void hidePopup() override;

signals:
    void fontNameSelected(const QString &name);
    // The list closed; the owner gives the keyboard focus back to the design.
    void popupClosed();

private:
    void Commit(const QString &text);

    QString m_fontName;
    QString m_previewText;
};
