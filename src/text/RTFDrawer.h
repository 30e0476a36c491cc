#pragma once

#include "platform/Color.h"
#include "platform/Font.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <vector>

class TCanvas;
class TCustomScaler;
class TRTFParser;
class TScaleCanvas;

// One character format of rich text: what a run of text is drawn with.
struct TRTFFormat
{
    QString FontName = QStringLiteral("Arial");
    int Size = 10; // points
    TFontStyles Style;
    TColor Color = 0;
    int Charset = 1;

    friend bool operator==(const TRTFFormat &, const TRTFFormat &) = default;
};

// One word, space or paragraph end of a rich text, with its own format and,
// after measuring, its size in millimetres.
struct TRTFToken
{
    enum TKind : quint8 { Word = 0, Space = 1, Paragraph = 2 };

    quint8 Kind = Word;
    QString Text; // " " for a space, empty for a paragraph end
    TRTFFormat Format;
    float Width = 0; // mm
    float Height = 0; // mm, cell height plus external leading
    float Ascent = 0; // mm
    int DeviceHeight = 0; // pixels, filled when drawing
    int DeviceAscent = 0;
    // Words: the right edge of each UTF-16 unit from the word's start, mm
    // (the low half of a surrogate pair adds nothing).
    std::vector<float> CharRight;
};

// A colour-table entry: the components as "%d %d %d" and the colour value.
struct TRTFColorEntry
{
    QString Text;
    TColor Color = 0;
};

// Reads RTF into a flat list of measured tokens: builds the font and colour
// tables, keeps the character format on a stack per group and measures every
// token at 720 pixels per inch, so that millimetre sizes agree between
// screen and printer. Layout and drawing are the derived drawers' part.
class TRTFBasicDrawer
{
public:
    TRTFBasicDrawer();
    virtual ~TRTFBasicDrawer();
    TRTFBasicDrawer(const TRTFBasicDrawer &) = delete;
    TRTFBasicDrawer &operator=(const TRTFBasicDrawer &) = delete;

    // Parses and measures |text|; throws RTFParseException. The tokens are
    // rebuilt; the current format survives balanced input unchanged.
    virtual void LoadRTF(const QByteArray &text);
    void LoadRTF(const QString &text);
    virtual void ClearTokens();
    virtual void MeasureTokens(int pixelsPerInch);

    const QByteArray &RTFText() const { return m_rtfText; }
    const std::vector<TRTFToken> &Tokens() const { return m_tokens; }
    std::vector<TRTFToken> &Tokens() { return m_tokens; }
    const std::vector<TRTFColorEntry> &Colors() const { return m_colors; }
    // Font names and charsets by font number, in table order.
    const std::vector<std::pair<int, QString>> &FontNames() const { return m_fontNames; }
    const std::vector<std::pair<int, int>> &FontCharsets() const { return m_fontCharsets; }
    TRTFFormat &CurrentFont() { return m_current; }
    const TRTFFormat &CurrentFont() const { return m_current; }

    // Every character becomes its own token (circular text).
    bool PerCharacter = false;

    // The canvas font for |format| at |pixelsPerInch|, angle 0.
    static TFont FontFor(const TRTFFormat &format, int pixelsPerInch);

protected:
    // A canvas on a small picture for measuring at any resolution.
    static TCanvas &MeasuringCanvas();

private:
    void HandleText(const QString &text);
    void HandleControl(TRTFParser &parser, const QString &word, bool hasParam, int param);
    void HandleGroup(TRTFParser &parser);
    void AddToken(quint8 kind, const QString &text);
    void CommitFontEntry();
    int CodePage() const;
    QString FontNameOf(int number) const;
    int CharsetOf(int number) const;
    TColor ColorOf(int number) const;

    QByteArray m_rtfText;
    std::vector<TRTFToken> m_tokens;
    std::vector<std::pair<int, QString>> m_fontNames;
    std::vector<std::pair<int, int>> m_fontCharsets;
    std::vector<TRTFColorEntry> m_colors;
    TRTFFormat m_current;
    std::vector<TRTFFormat> m_saveStack;
    quint8 m_tableMode = 0; // 0 body, 1 font table, 2 colour table
    int m_tableDepth = 0;
    int m_tableFont = 0;
    int m_tableCharset = 0;
    QString m_tableText; // the font-table entry read so far
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    int m_defaultFont = 0;
    int m_lastDepth = 0;
    int m_ansiCodePage = 1252;
};

// One laid-out line of a TRTFDrawer.
struct TRTFLine
{
    float Height = 0; // mm, the tallest token
    int MaxDeviceAscent = 0; // pixels, filled when drawing
    float Width = 0; // mm, sum of the token widths
    int Spaces = 0;
    bool ParagraphEnd = false;
    int First = 0;
    int Last = -1; // Last < First: an empty line
};

// The box of a rich text in millimetres: centre, size and angle (degrees,
// clockwise on the page).
struct TRTFBox
{
    double CenterX = 0;
    double CenterY = 0;
    double Width = 0;
    double Height = 0;
    double Angle = 0;
};

// Lays the tokens into lines of a width and draws them in a box, aligned
// left, centred, right or justified, top, middle or bottom.
class TRTFDrawer : public TRTFBasicDrawer
{
public:
    TRTFDrawer();

    using TRTFBasicDrawer::LoadRTF;
    void LoadRTF(const QByteArray &text) override;
    void ClearTokens() override;

    void Layout(double width);
    // Draws into |box| on |surface| and returns the unrotated device
    // rectangle of the text block.
    QRect Draw(TScaleCanvas &surface, const TRTFBox &box, int hAlign, int vAlign);
    // The device bounding box of the block as drawn, turned with the box.
    QRect BoundingRect(const TCustomScaler &surface, const TRTFBox &box);

    const std::vector<TRTFLine> &Lines() const { return m_lines; }
    float TotalHeight() const { return m_totalHeight; }
    double LayoutWidth() const { return m_layoutWidth; }

    // A word wider than the box by this many pixels is cut back at its edge.
    static constexpr int kCutOverhang = 10;

private:
    void AddLine(int first, int last, bool paragraphEnd);

    std::vector<TRTFLine> m_lines;
    double m_layoutWidth = -1;
    float m_totalHeight = 0;
};
