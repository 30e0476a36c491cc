#pragma once

#include "core/localisation/LocalizerForm.h"
#include "platform/Color.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QTextCharFormat;
class QTextEdit;
class QToolButton;
class QPushButton;
class TRTFText;
class TRotateRTFText;

// The editing part both rich-text dialogs share: font, size, colour, bold,
// italic and underline of the selection, a zoom, and the editor itself, whose
// document is filled by the program's RTF reader and saved by its writer.
class TRichTextPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TRichTextPanel(QWidget *parent = nullptr);

    // Throws RTFParseException for text the reader cannot take.
    void SetRTF(const QString &rtf);
    QString RTF() const;
    // The format new text gets in an empty editor.
    void SetDefaultFormat(const QString &fontName, int size, TColor color);
    // Percent, 50..400.
    void SetZoom(int percent);
    int Zoom() const { return m_zoomPercent; }
    void InsertText(const QString &text);

    QTextEdit *edText = nullptr;
    QComboBox *cbFont = nullptr;
    QComboBox *cbSize = nullptr;
    QComboBox *cbZoom = nullptr;
    QToolButton *btnColor = nullptr;
    QToolButton *btnBold = nullptr;
    QToolButton *btnItalic = nullptr;
    QToolButton *btnUnderline = nullptr;
    QPushButton *btnSymbol = nullptr;

private:
    void MergeFormat(const QTextCharFormat &format);
    void ShowFormat(const QTextCharFormat &format);
    void ChooseColor();
    void ChooseSymbol();
    double ZoomFactor() const { return m_zoomPercent / 100.0; }

    int m_zoomPercent = 100;
};

// "Text bearbeiten": the content of a rich text, its margins and its frame.
class TDlgRTFText : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgRTFText";

    explicit TDlgRTFText(QWidget *parent = nullptr);

    void LoadFrom(const TRTFText &figure);
    // Throws RTFParseException (never for text this dialog wrote).
    void SaveTo(TRTFText &figure) const;

    // Set by the audio-CD part of the program: answers the lines to insert
    // (artist and title, then one line per track), or nothing when no audio
    // CD was read (it reports that itself). The button stays hidden while
    // unset.
    static std::function<QStringList(QWidget *parent)> &AudioCDLines();

    TRichTextPanel *Panel = nullptr;
    QDoubleSpinBox *edLeft = nullptr;
    QDoubleSpinBox *edRight = nullptr;
    QDoubleSpinBox *edTop = nullptr;
    QDoubleSpinBox *edBottom = nullptr;
    QCheckBox *cbFrame = nullptr;
    QToolButton *btnFrameColor = nullptr;
    QDoubleSpinBox *edFrameWidth = nullptr;
    QRadioButton *rbSquare = nullptr;
    QRadioButton *rbBevelled = nullptr;
    QRadioButton *rbRounded = nullptr;
    QDoubleSpinBox *edRadius = nullptr;
    QPushButton *btnAudioCD = nullptr;

private:
    void UpdateFrameControls();

    TColor m_frameColor = 0;
};

// "Rundtext bearbeiten": the content of a circular rich text, where it runs
// (six buttons: over the top or along the bottom, from the start, centred or
// to the end) and its kerning.
class TDlgRotateRTFText : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgRotateRTFText";

    explicit TDlgRotateRTFText(QWidget *parent = nullptr);

    void LoadFrom(const TRotateRTFText &figure);
    void SaveTo(TRotateRTFText &figure) const;

    TRichTextPanel *Panel = nullptr;
    // Top start, top centre, top end, bottom start, bottom centre, bottom end.
    QToolButton *btnAlign[6] {};
    QDoubleSpinBox *edKerning = nullptr;
};

// The text dialogs of the two figures; false when cancelled. On OK the
// figure takes the dialog's values.
bool EditRichText(TRTFText &figure, QWidget *parent);
bool EditCircularText(TRotateRTFText &figure, QWidget *parent);
