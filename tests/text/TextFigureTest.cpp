/*
 * Checks text figures end to end: a plain box text, a circular text and a field text are written
 * as records in both typed encodings and read back, printed to PDF through PrintFixture, and saved
 * and opened as a whole design file. Record and Read form the round trip: one writes a single
 * figure into a memory buffer, the other reads one back with ReadFigure against a design that
 * serves as host. Plain and circular texts come back as rich text figures, so PlainTextOf turns
 * their RTF back into CRLF-joined lines for comparison. The text kinds are registered once when
 * the file is loaded, before any test reads a record.
 */
#include "text/FieldText.h"
#include "text/RTFText.h"
#include "text/RTFWriter.h"
#include "text/RotateText.h"
#include "text/Text.h"
#include "text/TextFigureKinds.h"

#include "PrintFixture.h"
#include "TextTestSupport.h"
#include "support/FuzzSeed.h"
#include "support/ImageProbe.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/FigureRegistry.h"
#include "print/FixedPrintChoices.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The static instance's constructor runs RegisterTextFigureKinds once at load time, ahead of every
// test in this file.
struct Registered
{
    Registered() { RegisterTextFigureKinds(); }
};
const Registered registered;

// Writes only the figure's own record into a fresh buffer and returns the bytes, so tests can
// read, cut or patch them.
QByteArray Record(const TFigure &figure, TypedEncoding encoding = TypedEncoding::Current)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer, encoding);
    figure.SaveToFiler(writer);
    return buffer.data();
}

// Reads one figure and expects the reader to stand at the end afterwards, so a read that leaves
// trailing bytes fails the test even when a figure comes back.
std::unique_ptr<TFigure> Read(const QByteArray &bytes, FigureHost *host, TypedEncoding encoding = TypedEncoding::Current)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer, encoding);
    auto figure = ReadFigure(reader, host);
    EXPECT_TRUE(reader.atEnd());
    return figure;
}

// Sets the size first, then left and top, all in the document units passed in.
void Place(TFigure &figure, double x, double y, double w, double h)
{
    figure.SetWidth(w);
    figure.SetHeight(h);
    figure.SetLeft(x);
    figure.SetTop(y);
}

// The plain text's written line by line, as the rich text read from it holds it.
QString PlainTextOf(const TFigure &figure)
{
    const auto *rich = dynamic_cast<const TRTFText *>(&figure);
    EXPECT_TRUE(rich);
    // When the figure is not rich text, the failed EXPECT is recorded and an empty string is
    // returned, so later comparisons fail instead of dereferencing null.
    return rich ? RTFWriter::PlainLines(RTFWriter::ReadRuns(rich->RTF())).join(QStringLiteral("\r\n")) : QString();
}

TEST(TextRecords, CircularTextsAreReadBackAsCircularRichTextInBothEncodings)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    // Every property the circular record carries is set, so each one can be compared after the
    // conversion.
    TRotateText circle(&design);
    Place(circle, 10, 20, 40, 40);
    circle.SetAngle(30);
    circle.Text = QStringLiteral("Sommer {Datum}");
    circle.Direction = 1;
    circle.LetterSpacing = 1.7;
    circle.Font.setName(QStringLiteral("Times New Roman"));
    circle.Font.setSize(18);
    circle.Font.setColor(0x0000FF);
    // The style set 1 | 4 is expected back below as bold plus underline.
    ApplyFontStyleSet(circle.Font, 1 | 4);
    // Both encodings must give the same figure back; SCOPED_TRACE names the encoding that fails.
    for (const TypedEncoding encoding : { TypedEncoding::Current, TypedEncoding::Compact }) {
        SCOPED_TRACE(int(encoding));
        const QByteArray bytes = Record(circle, encoding);
        EXPECT_EQ(quint8(bytes.at(0)), 10);
        // The fuzz seed is the record preceded by one byte that tells whether it is compact.
        saveFuzzSeed(QStringLiteral("text_figures"), QStringLiteral("circle-%1").arg(int(encoding)),
            QByteArray(1, char(encoding == TypedEncoding::Compact)) + bytes);
        // The circular-text record becomes the circular rich text.
        auto copy = Read(bytes, &design, encoding);
        auto *back = dynamic_cast<TRotateRTFText *>(copy.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(PlainTextOf(*back), circle.Text);
        EXPECT_EQ(back->Placement, 1);
        // The rich text's kerning is the old letter spacing less its 0.2 base.
        EXPECT_NEAR(back->Kerning, 1.5, 1e-12);
        const std::vector<TRTFRun> runs = RTFWriter::ReadRuns(back->RTF());
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().Format.FontName, QStringLiteral("Times New Roman"));
        EXPECT_EQ(runs.front().Format.Size, 18);
        EXPECT_EQ(runs.front().Format.Color, TColor(0x0000FF));
        EXPECT_EQ(runs.front().Format.Style, TFontStyle::Bold | TFontStyle::Underline);
        EXPECT_DOUBLE_EQ(back->Angle(), 30);
        // CenterX is the left edge plus half the width, 10 + 40 / 2 = 30, so position and size
        // survive the conversion.
        EXPECT_DOUBLE_EQ(back->CenterX(), 30);
    }
}

TEST(TextRecords, CompactTextLongerThanAStringAndCutAtNul)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    TText text(&design);
    // 600 characters, then CRLF and two non-ASCII letters; HAlign 3 and VAlign 2 must survive the
    // compact record too.
    text.Text = QString(600, QLatin1Char('x')) + QStringLiteral("\r\n\u00e4\u00df");
    text.HAlign = 3;
    text.VAlign = 2;
    QByteArray bytes = Record(text, TypedEncoding::Compact);
    auto back = Read(bytes, &design, TypedEncoding::Compact);
    EXPECT_EQ(PlainTextOf(*back), text.Text);
    EXPECT_EQ(back->CurrentTextAlign()->Horizontal, 3);
    EXPECT_EQ(back->CurrentTextAlign()->Vertical, 2);
    // Bytes after a NUL inside the stored text are not part of it.
    const qsizetype nul = bytes.indexOf("xxxx") + 10;
    // Offset 10 from the first x puts ten x's ahead of the NUL, so the text read back is exactly
    // 10 x's.
    bytes[nul] = '\0';
    EXPECT_EQ(PlainTextOf(*Read(bytes, &design, TypedEncoding::Compact)), QString(10, QLatin1Char('x')));
}

TEST(TextRecords, EveryCutOfARecordFailsCleanly)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    TFieldText field(&design);
    field.Text = QStringLiteral("abc");
    for (const TypedEncoding encoding : { TypedEncoding::Current, TypedEncoding::Compact }) {
        const QByteArray bytes = Record(field, encoding);
        saveFuzzSeed(QStringLiteral("text_figures"), QStringLiteral("field-%1").arg(int(encoding)),
            QByteArray(1, char(encoding == TypedEncoding::Compact)) + bytes);
        // Each prefix of 1 to size − 1 bytes goes to a fresh reader and must throw StreamError
        // rather than return a figure; the cut length is printed on failure.
        for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
            QBuffer buffer;
            buffer.setData(bytes.left(cut));
            buffer.open(QIODevice::ReadOnly);
            TypedValueReader reader(buffer, encoding);
            EXPECT_THROW(ReadFigure(reader, &design), StreamError) << cut;
        }
    }
}

TEST(FieldTextRecords, FieldsAreMatchedByNameAndCreatedWhenMissing)
{
    LabelDocument source;
    TEinzelEtikett &from = *source.AddDesign();
    const QString id = from.FieldList().Add(QStringLiteral("Interpret"), QStringLiteral("The Band"));
    TFieldText field(&from);
    // SetFieldId succeeds and copies the field's value into Text.
    ASSERT_TRUE(field.SetFieldId(id));
    EXPECT_EQ(field.Text, QStringLiteral("The Band"));
    const QByteArray bytes = Record(field);

    // Each case reads the same record into a fresh design that holds a "Titel" field and, in some
    // cases, an "Interpret" field.
    struct Case
    {
        const char *name;
        const char *existingValue; // null: no field of that name
        const char *expectedValue;
    } cases[] = {
        { "missing field is created", nullptr, "The Band" },
        { "empty field takes the stored value", "", "The Band" },
        { "a field with a value keeps it", "Other", "Other" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LabelDocument target;
        TEinzelEtikett &to = *target.AddDesign();
        // Cleared first, so the list holds only what each case adds.
        to.FieldList().Clear();
        to.FieldList().Add(QStringLiteral("Titel"), QString());
        if (c.existingValue)
            to.FieldList().Add(QStringLiteral("Interpret"), QString::fromLatin1(c.existingValue));
        auto back = Read(bytes, &to);
        // The read figure's id must point at a field named "Interpret" in the target list, and
        // that field's value shows whether the stored value or the existing one won.
        const QString backId = back->FieldId();
        EXPECT_EQ(to.FieldList().GetName(backId), QStringLiteral("Interpret"));
        EXPECT_EQ(to.FieldList().GetValue(backId), QString::fromLatin1(c.expectedValue));
        // Every case ends with two fields: the record either reuses the existing "Interpret" field
        // or adds one, and never adds a second.
        EXPECT_EQ(to.FieldList().Count(), 2);
    }
}

TEST(TextFigures, PropertiesAndPresets)
{
    // There is no host design here; each setter is checked by its return value, and the font by
    // CurrentFont afterwards.
    TText text(nullptr);
    // A text figure takes no pen, so both pen setters return false.
    EXPECT_FALSE(text.SetPenColor(0));
    EXPECT_FALSE(text.SetPenWidth(1));
    EXPECT_TRUE(text.SetFontName(QStringLiteral("Courier New")));
    EXPECT_TRUE(text.SetFontSize(20));
    EXPECT_TRUE(text.SetFontStyle(2));
    EXPECT_TRUE(text.SetFontColor(0x00FF00));
    // TColor(-1) returns true, yet the colour read back below is still the earlier 0x00FF00.
    EXPECT_TRUE(text.SetFontColor(TColor(-1)));
    EXPECT_TRUE(text.SetTextAlign(2, 0));
    const TFigureFont font = *text.CurrentFont();
    EXPECT_EQ(font.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(font.Size, 20);
    EXPECT_EQ(font.Style, 2);
    EXPECT_EQ(font.Color, TColor(0x00FF00));
    EXPECT_EQ(text.CurrentTextAlign()->Horizontal, 2);
    TRotateText circle(nullptr);
    // Circular text has no alignment: setting one returns false and CurrentTextAlign is empty,
    // while it still has a font.
    EXPECT_FALSE(circle.SetTextAlign(0, 0));
    EXPECT_FALSE(circle.CurrentTextAlign().has_value());
    EXPECT_TRUE(circle.CurrentFont().has_value());
    TFieldText field(nullptr);
    // Without a host, a new field text reports the id 100001; its clone keeps the field-text kind.
    EXPECT_EQ(field.FieldId(), QStringLiteral("100001"));
    auto clone = field.Clone();
    EXPECT_EQ(clone->Kind(), fkFieldText);
}

class TextPrinting : public PrintFixture
{
protected:
    // Every test in this fixture prints from a document on the same grid label stock.
    TextPrinting()
        : document(GridStock(2, 5, 90, 50, 10, 15, 10, 5))
    { }
    LabelDocument document;
};

TEST_F(TextPrinting, SerialNumbersCountPerPrintedLabelAndStayText)
{
    TEinzelEtikett &design = *document.AddDesign();
    // One field holding both counters, a turned box text and a circular text, all on the same
    // design.
    const QString id = design.FieldList().Add(QStringLiteral("Nummer"), QStringLiteral("No. {lfdNr}/{GesNr}"));
    auto field = std::make_unique<TFieldText>(&design);
    Place(*field, 5, 5, 80, 20);
    field->SetFieldId(id);
    design.AddFigure(std::move(field), false);
    auto turned = std::make_unique<TText>(&design);
    Place(*turned, 5, 28, 80, 20);
    turned->SetAngle(10);
    turned->Text = QStringLiteral("Turned");
    design.AddFigure(std::move(turned), false);
    auto circle = std::make_unique<TRotateText>(&design);
    Place(*circle, 60, 5, 40, 40);
    circle->Text = QStringLiteral("Ring");
    design.AddFigure(std::move(circle), false);

    FixedPrintChoices choices;
    LabelPrintChoice labels;
    labels.designs = { 0 };
    // Ten labels of design 0, with a mask of ten '1' characters.
    labels.designCount = 10;
    labels.mask = QString(10, QLatin1Char('1'));
    choices.labels = labels;
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("serial.pdf")), PrintOutcome::Printed);
    const QString words = TextTest::PdfText(path(QStringLiteral("serial.pdf")), true);
    // Each number is searched from where the previous one was found, so the ten labels must print
    // 1/10 to 10/10 in order; a missing number leaves the start unchanged.
    qsizetype from = 0;
    for (int n = 1; n <= 10; ++n) {
        const QString expected = QStringLiteral("No. %1/10").arg(n);
        const qsizetype at = words.indexOf(expected, from);
        EXPECT_GE(at, 0) << expected.toStdString() << "\n" << words.toStdString();
        if (at >= 0)
            from = at;
    }
    // The turned text prints once per label.
    EXPECT_EQ(words.count(QStringLiteral("Turned")), 10);
    if (const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR"); !dir.isEmpty())
        Page(QStringLiteral("serial.pdf"), 100).save(dir + QStringLiteral("/printed-page.png"));
    // The squeezed text is counted for capital R: of the printed texts only "Ring" holds one, so
    // ten labels give 10.
    QString ring = TextTest::Squeezed(words);
    EXPECT_EQ(ring.count(QLatin1Char('R')), 10);
    // After the job the screen shows the counters' resting values again.
    EXPECT_EQ(ExpandPlaceholders(QStringLiteral("{lfdNr}/{GesNr}"), design.SearchTable()), QStringLiteral("1/##"));
}

TEST_F(TextPrinting, EmptyFieldPrintsNothing)
{
    TEinzelEtikett &design = *document.AddDesign();
    // The field value is empty; the rendered page must then have no inked pixel at all.
    const QString id = design.FieldList().Add(QStringLiteral("Leer"), QString());
    auto field = std::make_unique<TFieldText>(&design);
    Place(*field, 5, 5, 80, 20);
    field->SetFieldId(id);
    design.AddFigure(std::move(field), false);
    FixedPrintChoices choices;
    LabelPrintChoice labels;
    labels.designs = { 0 };
    labels.designCount = 1;
    labels.mask = QString(10, QLatin1Char('1'));
    choices.labels = labels;
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("empty.pdf")), PrintOutcome::Printed);
    EXPECT_EQ(ImageProbe::inkedCount(Page(QStringLiteral("empty.pdf"), 50)), 0);
}

} // namespace

#include "io/EtikettFiler.h"
#include "io/FigureKinds.h"

#include <QFile>

namespace {

TEST(TextDesignFile, DesignWithEveryTextKindSavesAndOpens)
{
    // Every figure kind is registered, not only text, because a whole document is written and read
    // through TEtikettFiler.
    RegisterAllFigureKinds();
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    const QString id = design.FieldList().Add(QStringLiteral("Interpret"), QStringLiteral("The Band"));
    auto box = std::make_unique<TText>(&design);
    Place(*box, 10, 10, 50, 25);
    box->Text = QStringLiteral("Summer holidays {DatumKurz}\r\nBeach party");
    design.AddFigure(std::move(box), false);
    auto circle = std::make_unique<TRotateText>(&design);
    Place(*circle, 60, 5, 50, 50);
    circle->Text = QStringLiteral("CD TITLE 2026");
    design.AddFigure(std::move(circle), false);
    auto field = std::make_unique<TFieldText>(&design);
    Place(*field, 10, 40, 40, 12);
    field->SetFieldId(id);
    design.AddFigure(std::move(field), false);

    QByteArray bytes;
    {
        // The write buffer is closed by leaving the block before the same bytes are read back.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TEtikettFiler::WriteDocument(document, buffer);
    }
    // With RONDISC_PICTURE_DIR set, the design file is also written there so it can be opened by
    // hand.
    if (const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR"); !dir.isEmpty()) {
        QFile file(dir + QStringLiteral("/texts.rdk"));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    LabelDocument loaded;
    // Reads into a document that has one design, then checks that design's three figures in the
    // order they were added.
    loaded.AddDesign();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TEtikettFiler filer;
    filer.ReadDocument(buffer, loaded);
    const TEinzelEtikett &back = loaded.Design(0);
    ASSERT_EQ(back.FigureCount(), 3);
    // The plain box and circular texts open as rich text holding the same text.
    EXPECT_EQ(back.FigureAt(0)->Kind(), fkRTFText);
    EXPECT_EQ(PlainTextOf(*back.FigureAt(0)), QStringLiteral("Summer holidays {DatumKurz}\r\nBeach party"));
    EXPECT_EQ(back.FigureAt(1)->Kind(), fkRotateRTFText);
    EXPECT_EQ(PlainTextOf(*back.FigureAt(1)), QStringLiteral("CD TITLE 2026"));
    // The field text keeps its own kind, and its id resolves to the field's value in the loaded
    // list.
    EXPECT_EQ(back.FigureAt(2)->Kind(), fkFieldText);
    EXPECT_EQ(back.FieldList().GetValue(back.FigureAt(2)->FieldId()), QStringLiteral("The Band"));
}

} // namespace
