/*
 * Reads the command-line print options and prints a design file without windows, using fixed
 * choices in place of the print dialogs. BatchPrintOptions::Take consumes one option and its value
 * at a time, refusing repeats and out-of-range numbers; Validate then requires --print and refuses
 * exclusive pairs. BatchPrint::Run loads the file and calls Print, which selects a printer or PDF
 * output and then, by the stock's layout, fills either a one-label choice or a sheet choice for
 * TEtikettPrinter. Failures become text on the error stream and an exit code: 0 printed, 1 failed,
 * 2 output is the input.
 */
#include "app/BatchPrint.h"

#include "core/fill/RowByRowPrinting.h"
#include "core/localisation/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "io/EtikettFiler.h"
#include "io/SafeFileWriter.h"
#include "platform/LocalizedError.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/EtikettPrinter.h"
#include "print/FixedPrintChoices.h"
#include "print/PrinterOptions.h"
#include "print/PrinterSupport.h"

#include <QFileInfo>
#include <QPageSize>
#include <QSizeF>
#include <QTextStream>

#include <algorithm>

namespace {

// Spin-edit ranges of the print dialogs.
constexpr int MaxCount = 9999;
constexpr int MaxCopies = 99;
// Caps each number in --missing and --designs; whether a position or design really exists is
// checked later, against the stock and the document.
constexpr int MaxPosition = 1024;

// Options that take the next argument as their value; FlagOptions take none, and IsOption accepts
// either list.
const QStringList ValueOptions = { QStringLiteral("--print"), QStringLiteral("--printer"),
    QStringLiteral("--pdf"), QStringLiteral("--count"), QStringLiteral("--sheets"),
    QStringLiteral("--missing"), QStringLiteral("--designs"), QStringLiteral("--copies") };
const QStringList FlagOptions
    = { QStringLiteral("--collect"), QStringLiteral("--alternate"), QStringLiteral("--selection") };

// Returns nullopt for text that is not a number or lies outside lowest to highest, e.g. "0" when
// lowest is 1.
std::optional<int> WholeNumber(const QString &text, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// "1,2,5": each a whole number in range, none twice.
std::optional<QList<int>> NumberList(const QString &text, int highest)
{
    // Example: "1, 2,5" gives [1, 2, 5]; "1,1" fails as a repeat, and "1,,2" or an empty text
    // fails because an item is empty.
    QList<int> numbers;
    for (const QString &item : text.split(QLatin1Char(','))) {
        const std::optional<int> number = WholeNumber(item.trimmed(), 1, highest);
        if (!number || numbers.contains(*number))
            return std::nullopt;
        numbers << *number;
    }
    return numbers;
}

} // namespace

bool BatchPrintOptions::IsOption(const QString &argument)
{
    return ValueOptions.contains(argument) || FlagOptions.contains(argument);
}

// On a value option the index is advanced to the value, so on return it points at the last
// argument consumed; on failure error holds the reason.
bool BatchPrintOptions::Take(const QStringList &arguments, qsizetype &index, QString &error)
{
    const QString option = arguments.at(index);
    // Set even when the option is then refused.
    anyGiven = true;
    const auto twice = [&] {
        error = QStringLiteral("%1 given twice").arg(option);
        return false;
    };
    if (FlagOptions.contains(option)) {
        if (option == QLatin1String("--selection")) {
            if (selection)
                return twice();
            selection = true;
            return true;
        }
        // --collect and --alternate share one field, so giving one after the other counts as
        // twice; the field ends true for --collect and false for --alternate.
        if (collect)
            return twice();
        collect = option == QLatin1String("--collect");
        return true;
    }
    // The option was the last argument, so there is no value to take.
    if (index + 1 >= arguments.size()) {
        error = QStringLiteral("%1 needs a value").arg(option);
        return false;
    }
    const QString value = arguments.at(++index);
    const auto bad = [&](const QString &expected) {
        error = QStringLiteral("%1 %2: expected %3").arg(option, value, expected);
        return false;
    };
    const auto takeNumber = [&](std::optional<int> &target, int highest) {
        if (target)
            return twice();
        // The target is assigned even when the value is bad, leaving it empty, and the call then
        // fails.
        target = WholeNumber(value, 1, highest);
        return target ? true : bad(QStringLiteral("a whole number from 1 to %1").arg(highest));
    };
    const auto takeList = [&](QList<int> &target, int highest) {
        // NumberList never gives an empty list, so a non-empty target means the option came
        // before.
        if (!target.isEmpty())
            return twice();
        const std::optional<QList<int>> numbers = NumberList(value, highest);
        if (!numbers)
            return bad(
                QStringLiteral("different whole numbers from 1 to %1, separated by commas").arg(highest));
        target = *numbers;
        return true;
    };
    const auto takeText = [&](QString &target) {
        if (!target.isEmpty())
            return twice();
        if (value.isEmpty())
            return bad(QStringLiteral("a name"));
        target = value;
        return true;
    };

    // Repeats are tracked by requested rather than by file, so an empty value still counts as
    // given.
    if (option == QLatin1String("--print")) {
        if (requested)
            return twice();
        requested = true;
        file = value;
        return !file.isEmpty() || bad(QStringLiteral("a design file"));
    }
    if (option == QLatin1String("--printer"))
        return takeText(printer);
    if (option == QLatin1String("--pdf"))
        return takeText(pdf);
    if (option == QLatin1String("--count"))
        return takeNumber(count, MaxCount);
    if (option == QLatin1String("--sheets"))
        return takeNumber(sheets, MaxCount);
    if (option == QLatin1String("--copies"))
        return takeNumber(copies, MaxCopies);
    if (option == QLatin1String("--missing"))
        return takeList(missing, MaxPosition);
    // Every option not matched above falls through to --designs.
    return takeList(designs, MaxPosition);
}

bool BatchPrintOptions::Validate(QString &error) const
{
    if (!requested) {
        error = QStringLiteral("the print options need --print FILE.rdk");
        return false;
    }
    // Only these two checks write error, so the result means valid only when the caller passed an
    // empty error.
    if (!printer.isEmpty() && !pdf.isEmpty())
        error = QStringLiteral("--printer and --pdf exclude each other");
    else if (count && sheets)
        error = QStringLiteral("--count and --sheets exclude each other");
    return error.isEmpty();
}

QString BatchPrintOptions::HelpText()
{
    return QStringLiteral(
        "Printing without windows, with the stored print-position calibration:\n"
        "  --print FILE.rdk     print the design file and exit\n"
        "  --printer NAME       print on this printer queue (default: the default printer)\n"
        "  --pdf OUT.pdf        print into a PDF file\n"
        "  --count N            N labels of each design (default 1)\n"
        "  --sheets N           fill N sheets, the designs sharing the labels\n"
        "  --collect            the labels of one design one after another (default)\n"
        "  --alternate          the designs take turns label by label\n"
        "  --missing 1,2,5      label positions already used on the first sheet\n"
        "  --designs 1,3        print only these designs (tab order, from 1)\n"
        "  --copies N           copies of a one-label sheet (default 1)\n"
        "  --selection          a one-label sheet: only the selected figures\n");
}

BatchPrint::BatchPrint(BatchPrintOptions options)
    : m_options(std::move(options))
{ }

bool BatchPrint::Print(LabelDocument &document, TPrinterSupport &printer, QString &error) const
{
    // An empty document gets the same message as --designs 1 would.
    if (document.DesignCount() == 0) {
        error = FormatText(QStringLiteral("IDS_BATCHPRINT2"), { 1 });
        return false;
    }
    if (!SelectPrinter(document, printer, error))
        return false;
    // The switch the print dialogs would set from the printer's options.
    SetUseBMPScanlines(PrinterOptions::Load(printer).UseBMPScanlines);
    try {
        const TEtikett &stock = document.Stock();
        // The product is taken in 64 bits so large counts cannot overflow; a 1 × 1 stock is a
        // one-label sheet.
        if (qint64(stock.Columns()) * stock.Rows() == 1)
            return PrintOneLabel(document, printer, error);
        return PrintSheets(document, printer, error);
    } catch (const LocalizedError &failure) {
        error = failure.text();
        return false;
    }
}

bool BatchPrint::SelectPrinter(const LabelDocument &document, TPrinterSupport &printer, QString &error) const
{
    if (!m_options.pdf.isEmpty()) {
        printer.SelectPrinter(PrinterCatalog::PdfPrinterName);
        // The path is made absolute so the output does not depend on how a relative name would be
        // resolved later.
        printer.Device().setOutputFileName(QFileInfo(m_options.pdf).absoluteFilePath());
        // A PDF page is the stock's sheet.
        const TEtikett &stock = document.Stock();
        printer.Device().setPageSize(QPageSize(QSizeF(stock.SheetWidth(), stock.SheetHeight()),
            QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        return true;
    }
    // A named printer that cannot be selected is an error; without --printer the current selection
    // is kept.
    if (!m_options.printer.isEmpty() && !printer.SelectPrinter(m_options.printer)) {
        error = FormatText(QStringLiteral("IDS_BATCHPRINT1"), { m_options.printer });
        return false;
    }
    // A printer that writes PDF has nowhere to write without a file name, so it is refused here.
    if (printer.Device().isPdfWriter() && printer.Device().outputFileName().isEmpty()) {
        error = GetText(QStringLiteral("IDS_BATCHPRINT5"));
        return false;
    }
    return true;
}

namespace {

bool Execute(LabelDocument &document, FixedPrintChoices &choices, TPrinterSupport &printer, QString &error)
{
    // "Mark off labels" is on in a new design window.
    TEtikettPrinter job(document, true, choices, printer);
    if (job.Execute() == PrintOutcome::Printed)
        return true;
    error = job.FailureText();
    return false;
}

} // namespace

bool BatchPrint::PrintSheets(LabelDocument &document, TPrinterSupport &printer, QString &error) const
{
    // Positions are 1-based and map to mask index position − 1, e.g. --missing 3 sets mask[2] to
    // '0'.
    const int positions = document.Stock().Columns() * document.Stock().Rows();
    LabelPrintChoice choice;
    for (const int position : m_options.missing) {
        if (position > positions) {
            error = FormatText(QStringLiteral("IDS_BATCHPRINT3"), { position });
            return false;
        }
        choice.mask[position - 1] = QLatin1Char('0');
    }
    for (const int design : m_options.designs) {
        if (design > document.DesignCount()) {
            error = FormatText(QStringLiteral("IDS_BATCHPRINT2"), { design });
            return false;
        }
        // Designs become 0-based and are sorted, so "--designs 3,1" prints [0, 2] in tab order.
        choice.designs.push_back(design - 1);
    }
    if (m_options.designs.isEmpty()) {
        for (int i = 0; i < document.DesignCount(); ++i)
            choice.designs.push_back(i);
    }
    std::sort(choice.designs.begin(), choice.designs.end());
    // Without --sheets, labels are counted per design (default 1); with it, sheets are filled
    // (default 1). Collecting is the default when neither --collect nor --alternate was given.
    choice.byDesignCount = !m_options.sheets.has_value();
    choice.designCount = m_options.count.value_or(1);
    choice.pageCount = m_options.sheets.value_or(1);
    choice.collect = m_options.collect.value_or(true);

    FixedPrintChoices choices;
    choices.labels = choice;
    return Execute(document, choices, printer, error);
}

bool BatchPrint::PrintOneLabel(LabelDocument &document, TPrinterSupport &printer, QString &error) const
{
    // With --selection, the first design must have at least one selected figure.
    if (m_options.selection && document.Design(0).SelectionCount() == 0) {
        error = GetText(QStringLiteral("IDS_BATCHPRINT4"));
        return false;
    }
    SingleLabelPrintChoice choice;
    choice.copies = m_options.copies.value_or(1);
    choice.selectionOnly = m_options.selection;
    // The bitmap style follows the printer's saved print style, on only for Laser.
    choice.bitmapStyle = PrinterOptions::Load(printer).Druckstil == PrintStyle::Laser;

    FixedPrintChoices choices;
    choices.singleLabel = choice;
    return Execute(document, choices, printer, error);
}

int BatchPrint::Run(TPrinterSupport &printer, QTextStream &errors) const
{
    QString error;
    try {
        // Checked before loading, so the PDF output cannot replace the design file.
        if (!m_options.pdf.isEmpty())
            SafeFileWriter::RefuseSameFile(m_options.file, m_options.pdf);
        // A damaged file is reported as the export reports it.
        TEtikettFiler filer;
        filer.SetWarningHandler([&errors](const QString &text) {
            errors << "rondisc: " << FormatText(QStringLiteral("IDS_EXPORTDAMAGED"), { text }) << '\n';
        });
        const std::unique_ptr<LabelDocument> document = filer.LoadDocument(m_options.file);
        // On false, Print has filled error, which is reported below.
        if (Print(*document, printer, error))
            return 0;
    } catch (const SafeFileWriter::SameFileError &failure) {
        errors << "rondisc: " << failure.text() << '\n';
        errors.flush();
        return 2;
    } catch (const LocalizedError &failure) {
        error = failure.text();
    }
    // One report serves both a false Print and a caught LocalizedError.
    errors << "rondisc: " << error << '\n';
    errors.flush();
    return 1;
}
