/*
 * Builds the "Symbol" dialog: a font box, an only-symbol-fonts check box and a grid showing the
 * font's characters 0x21..0xFF as drawn outlines. SymbolContours supplies all glyph data: the grid
 * calls it for every character when the font changes, and Result calls it again for the chosen
 * one. Choosing a font renders the grid anew, toggling the check box refills the font list, a
 * click selects and a double-click accepts. RunSymbolDialog restores the last confirmed settings,
 * runs the dialog and stores them again on OK.
 */
#include "shapes/DlgCharSymbol.h"

#include "core/localisation/Localizer.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "shapes/SymbolFonts.h"
#include "text/PolyPolygonData.h"
#include "text/RenderMan.h"
#include "text/TTFConverter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <map>

namespace {

constexpr char32_t kFirst = 0x21;
constexpr char32_t kLast = 0xFF;
constexpr int kColumns = 16;
// 0x21..0xFF is 223 characters, so the grid has 13 full rows of 16 and a last row of 15.
constexpr int kCell = 30;

} // namespace

bool SymbolContours(const QString &fontName, char32_t ch, TKonturList &contours, double &aspect)
{
    TTTFConverter converter;
    converter.SetFont(TFont(fontName, -256));
    TKonturList glyph;
    converter.ConvertChar(glyph, ch);
    if (glyph.IsEmpty())
        return false;
    const TKonturBounds b = glyph.GetBounds();
    const double w = b.MaxX - b.MinX, h = b.MaxY - b.MinY;
    // Measured before Normalize, which changes the bounds: an outline 200 wide and 100 high gives
    // 2, and a zero width or height gives 1.
    aspect = (w > 0 && h > 0) ? w / h : 1.0;
    glyph.Normalize();
    contours = glyph;
    return true;
}

// The character grid: every glyph of the font drawn from its outline,
// keeping its aspect ratio inside its cell.
class SymbolGridWidget : public QWidget
{
public:
    explicit SymbolGridWidget(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("pbGrid"));
        const int rows = int((kLast - kFirst) / kColumns) + 1;
        // (0xFF - 0x21) / 16 + 1 = 14 rows, so the widget is 481 by 421 pixels including the
        // closing grid line.
        setFixedSize(kColumns * kCell + 1, rows * kCell + 1);
        setFocusPolicy(Qt::StrongFocus);
    }

    void SetFontName(const QString &name)
    {
        m_font = name;
        m_glyphs.clear();
        // All 223 characters are converted on every font change; characters without an outline are
        // kept with found false so that painting skips them.
        for (char32_t ch = kFirst; ch <= kLast; ++ch) {
            Glyph g;
            g.found = SymbolContours(name, ch, g.contours, g.aspect);
            m_glyphs[ch] = g;
        }
        update();
    }

    char32_t Selected() const { return m_selected; }
    void Select(char32_t ch)
    {
        m_selected = ch;
        update();
    }
    std::function<void()> OnAccept;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        TCanvas canvas(&painter);
        for (char32_t ch = kFirst; ch <= kLast; ++ch) {
            const QRect cell = CellRect(ch);
            if (ch == m_selected)
                canvas.FillRect(cell, TBrush(makeColor(227, 234, 238)));
            canvas.setPen(TPen(makeColor(200, 200, 200)));
            canvas.setBrush(TBrush(clWhite, TBrushStyle::Clear));
            canvas.Rectangle(cell.left(), cell.top(), cell.right() + 2, cell.bottom() + 2);
            const Glyph &g = m_glyphs[ch];
            if (!g.found)
                continue;
            TRenderMan renderer;
            const double room = kCell - 8;
            renderer.Width = float(g.aspect >= 1 ? room : room * g.aspect);
            // Fits the glyph into a 22-pixel square while keeping its aspect: aspect 2 gives 22 by
            // 11, and aspect 0.5 gives 11 by 22.
            renderer.Height = float(g.aspect >= 1 ? room / g.aspect : room);
            renderer.CenterX = float(cell.center().x() + 0.5);
            renderer.CenterY = float(cell.center().y() + 0.5);
            TPolyPolygonData polygons;
            renderer.Render(g.contours, polygons);
            canvas.setPen(TPen(clBlack));
            canvas.setBrush(TBrush(clBlack));
            // Alternate (even-odd) filling keeps the glyph's holes open.
            canvas.SetPolyFillMode(TFillMode::Alternate);
            polygons.Draw(canvas);
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint p = event->position().toPoint();
        const int col = p.x() / kCell, row = p.y() / kCell;
        const char32_t ch = kFirst + char32_t(row * kColumns + col);
        // A click at x = 480 gives column 16 and is dropped by the column test; the character test
        // drops the empty cell after 0xFF in the last row. A click that selects nothing leaves the
        // old selection in place.
        if (col < kColumns && ch <= kLast)
            Select(ch);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        mousePressEvent(event);
        // Because a miss keeps the old selection, a double-click outside the characters still
        // accepts whatever was selected before; with nothing selected it does nothing.
        if (OnAccept && m_selected)
            OnAccept();
    }

private:
    struct Glyph
    {
        TKonturList contours;
        double aspect = 1;
        bool found = false;
    };

    static QRect CellRect(char32_t ch)
    {
        const int index = int(ch - kFirst);
        // 0x41 has index 32, so its cell is column 0, row 2, at (0, 60).
        return QRect((index % kColumns) * kCell, (index / kColumns) * kCell, kCell, kCell);
    }

    QString m_font;
    std::map<char32_t, Glyph> m_glyphs;
    char32_t m_selected = 0;
};

TDlgCharSymbol::TDlgCharSymbol(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
{
    setObjectName(QStringLiteral("DlgCharSymbol"));
    setWindowTitle(QStringLiteral("Symbol"));
    cbFont = new QComboBox(this);
    cbFont->setObjectName(QStringLiteral("cbFont"));
    cbFont->addItems(SymbolFonts::DialogFamilies(true));
    cbOnlySymbols = new QCheckBox(QStringLiteral("Nur &Symbolschriften"), this);
    cbOnlySymbols->setObjectName(QStringLiteral("cbOnlySymbols"));
    cbOnlySymbols->setChecked(true);
    auto *label = new QLabel(QStringLiteral("Schriftart:"), this);
    label->setObjectName(QStringLiteral("lblFont"));
    label->setBuddy(cbFont);
    pbGrid = new SymbolGridWidget(this);
    auto *layout = new QVBoxLayout(this);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(label);
    fontRow->addWidget(cbFont, 1);
    layout->addLayout(fontRow);
    layout->addWidget(cbOnlySymbols);
    layout->addWidget(pbGrid);
    layout->addLayout(createOkCancelRow());
    connect(cbFont, &QComboBox::currentTextChanged, this, [this](const QString &name) { pbGrid->SetFontName(name); });
    connect(cbOnlySymbols, &QCheckBox::toggled, this, [this](bool only) { SetOnlySymbols(only); });
    pbGrid->OnAccept = [this] { accept(); };
    // The list was filled before the connection above existed, so the grid is filled here for the
    // first font.
    pbGrid->SetFontName(cbFont->currentText());
}

void TDlgCharSymbol::SetOnlySymbols(bool only)
{
    // When the box already shows |only|, as it does in the nested call, the list is refilled
    // below; otherwise only the check box is changed.
    if (cbOnlySymbols->isChecked() != only) {
        cbOnlySymbols->setChecked(only); // comes back here through toggled
        return;
    }
    const QString current = cbFont->currentText();
    {
        // Signals are blocked so that clearing and refilling do not render the grid for each font
        // passing through.
        const QSignalBlocker blocker(cbFont);
        cbFont->clear();
        cbFont->addItems(SymbolFonts::DialogFamilies(only));
        const int index = cbFont->findText(current, Qt::MatchFixedString);
        cbFont->setCurrentIndex(index >= 0 ? index : 0);
    }
    // With signals blocked the grid has to be told here, and only when the chosen font actually
    // changed.
    if (cbFont->currentText() != current)
        pbGrid->SetFontName(cbFont->currentText());
}

bool TDlgCharSymbol::OnlySymbols() const
{
    return cbOnlySymbols->isChecked();
}

void TDlgCharSymbol::SetFontName(const QString &name)
{
    const int index = cbFont->findText(name, Qt::MatchFixedString);
    // A name that is not in the list leaves the current font.
    if (index >= 0)
        cbFont->setCurrentIndex(index);
}

QString TDlgCharSymbol::FontName() const
{
    return cbFont->currentText();
}

char32_t TDlgCharSymbol::Character() const
{
    return pbGrid->Selected();
}

void TDlgCharSymbol::SetCharacter(char32_t ch)
{
    pbGrid->Select(ch);
}

bool TDlgCharSymbol::Result(TKonturList &contours, double &aspect) const
{
    // Converts the glyph again from font and character rather than reusing the grid's copy.
    return Character() != 0 && SymbolContours(FontName(), Character(), contours, aspect);
}

bool RunSymbolDialog(QWidget *parent, TKonturList &contours, double &aspect)
{
    TDlgCharSymbol dialog(parent);
    const QString section = QStringLiteral("CharSymbolDlg");
    // OnlySymbols is applied first, so the font list is refilled before the saved font is looked
    // up in it.
    dialog.SetOnlySymbols(Settings().ReadBool(section, QStringLiteral("OnlySymbols"), true));
    dialog.SetFontName(Settings().ReadString(section, QStringLiteral("Fontname"), QStringLiteral("Wingdings")));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Settings are stored on OK even when no character was chosen and Result answers false.
    Settings().WriteBool(section, QStringLiteral("OnlySymbols"), dialog.OnlySymbols());
    Settings().WriteString(section, QStringLiteral("Fontname"), dialog.FontName());
    return dialog.Result(contours, aspect);
}
