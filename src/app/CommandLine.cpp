/*
 * Turns the program's arguments into a CommandLine. Parse walks them once, answers --help,
 * --version and --thumbnail at once, hands print options to BatchPrintOptions, fills an
 * ExportRequest from the export options and collects everything else as parameters. After the walk
 * it chooses between print, export and a plain start, and rejects mixes such as --print with
 * --export, or an export option without --export. Every failure ends as Action::Error with a
 * message for the user; the help and version texts are built here as well.
 */
#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

namespace {

// The options of a batch export and whether each takes a value.
bool IsExportOption(const QString &arg, bool &takesValue)
{
    // --background is the one export option without a value, so it is recognised separately in the
    // return below.
    static const QStringList withValue { "--export", "--design", "--format", "--dpi", "-o", "--output" };
    takesValue = withValue.contains(arg);
    return takesValue || arg == QLatin1String("--background");
}

std::optional<ExportRequest::Format> FormatNamed(const QString &name)
{
    // Case is ignored, so "PNG" and "Pdf" both match; an empty name, as from an output file
    // without an extension, gives nullopt.
    const QString lower = name.toLower();
    if (lower == QLatin1String("png"))
        return ExportRequest::Format::Png;
    if (lower == QLatin1String("svg"))
        return ExportRequest::Format::Svg;
    if (lower == QLatin1String("pdf"))
        return ExportRequest::Format::Pdf;
    return std::nullopt;
}

// Applies one export option with its value; an error message, or empty.
QString ApplyExportOption(
    ExportRequest &request, const QString &option, const QString &value, bool &formatGiven)
{
    // ok stays true for options whose values are not numbers, so only --design and --dpi can fail
    // their toInt check.
    bool ok = true;
    if (option == QLatin1String("--export")) {
        request.input = value;
    } else if (option == QLatin1String("-o") || option == QLatin1String("--output")) {
        request.output = value;
    } else if (option == QLatin1String("--design")) {
        // For example "0" parses but is below 1, and "two" fails to parse; both produce the
        // message below.
        request.design = value.toInt(&ok);
        if (!ok || request.design < 1)
            return QStringLiteral("--design needs a design number from 1 on, not \"%1\"").arg(value);
    } else if (option == QLatin1String("--dpi")) {
        request.dpi = value.toInt(&ok);
        // Both a non-number and a number outside MinDpi to MaxDpi are rejected, and the message
        // quotes the limits and the value given.
        if (!ok || request.dpi < ExportRequest::MinDpi || request.dpi > ExportRequest::MaxDpi) {
            return QStringLiteral("--dpi needs a resolution from %1 to %2, not \"%3\"")
                .arg(ExportRequest::MinDpi)
                .arg(ExportRequest::MaxDpi)
                .arg(value);
        }
    } else if (option == QLatin1String("--format")) {
        const auto format = FormatNamed(value);
        if (!format)
            return QStringLiteral("--format must be png, svg or pdf, not \"%1\"").arg(value);
        request.format = *format;
        formatGiven = true;
    }
    // An empty string means success; the caller treats any non-empty text as the error message.
    return {};
}

// Checks a complete export request; without --format the output file's
// extension chooses, PNG when it names none of the three.
QString FinishExport(ExportRequest &request, bool formatGiven)
{
    if (request.input.isEmpty())
        return QStringLiteral("--export needs a design file");
    if (request.output.isEmpty())
        return QStringLiteral("--export needs an output file: -o FILE");
    if (!formatGiven)
        request.format = FormatNamed(QFileInfo(request.output).suffix()).value_or(ExportRequest::Format::Png);
    return {};
}

} // namespace

CommandLine CommandLine::Parse(const QStringList &arguments)
{
    CommandLine result;
    QStringList parameters;
    bool exporting = false;
    bool formatGiven = false;
    QString exportOption; // the first export option other than --export
    // arguments[0] is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // Help and version win over every argument after them, but an error already returned for
        // an earlier argument comes first.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            result.action = Action::ShowHelp;
            return result;
        }
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            result.action = Action::ShowVersion;
            return result;
        }
        // /RESWRITE counts only as the first argument; later on it falls through and becomes a
        // parameter, since it does not start with "--".
        if (i == 1 && arg.compare(QLatin1String("/RESWRITE"), Qt::CaseInsensitive) == 0) {
            result.dumpTexts = true;
            continue;
        }
        if (arg == QLatin1String("--thumbnail")) {
            bool ok = false;
            // The size is read only when exactly three arguments follow, which keeps at(i + 3) in
            // range; "rondisc --thumbnail a.rdk b.png 256" has five arguments with i at 1, so the
            // size is 256.
            const int size = arguments.size() == i + 4 ? arguments.at(i + 3).toInt(&ok) : 0;
            // --thumbnail must be the first argument and the last three must be its values;
            // anything else is an error, even when the size parsed.
            if (i != 1 || arguments.size() != i + 4) {
                result.action = Action::Error;
                result.error = QStringLiteral("--thumbnail takes exactly IN.rdk OUT.png SIZE (see --help)");
            } else if (!ok || size < ThumbnailRequest::MinSize || size > ThumbnailRequest::MaxSize) {
                result.action = Action::Error;
                result.error = QStringLiteral("--thumbnail SIZE must be %1 to %2")
                                   .arg(ThumbnailRequest::MinSize)
                                   .arg(ThumbnailRequest::MaxSize);
            } else {
                result.action = Action::Thumbnail;
                result.thumbnail = { arguments.at(i + 1), arguments.at(i + 2), size };
            }
            return result;
        }
        if (arg == QLatin1String("--no-splash")) {
            result.showSplash = false;
            continue;
        }
        if (BatchPrintOptions::IsOption(arg)) {
            // On failure the message Take wrote into result.error is returned unchanged.
            if (!result.print.Take(arguments, i, result.error)) {
                result.action = Action::Error;
                return result;
            }
            continue;
        }
        bool takesValue = false;
        if (IsExportOption(arg, takesValue)) {
            // exporting records --export wherever it appears; exportOption keeps the first other
            // export option, --background included, so it can be named if --export never comes.
            exporting = exporting || arg == QLatin1String("--export");
            exportOption = exportOption.isEmpty() && arg != QLatin1String("--export") ? arg : exportOption;
            if (arg == QLatin1String("--background")) {
                result.exportRequest.background = true;
                continue;
            }
            // A value-taking option in last place has no value to read.
            if (i + 1 >= arguments.size()) {
                result.action = Action::Error;
                result.error = QStringLiteral("%1 needs a value (see --help)").arg(arg);
                return result;
            }
            const QString message
                = ApplyExportOption(result.exportRequest, arg, arguments.at(++i), formatGiven);
            if (!message.isEmpty()) {
                result.action = Action::Error;
                result.error = message;
                return result;
            }
            continue;
        }
        // Any other "--" word is unknown; single-dash words other than those handled above become
        // parameters.
        if (arg.startsWith(QLatin1String("--"))) {
            result.action = Action::Error;
            result.error = QStringLiteral("unknown option %1 (see --help)").arg(arg);
            return result;
        }
        parameters << arg;
    }
    // Print mode is chosen once any print option has appeared; it rejects export options and stray
    // parameters before BatchPrintOptions validates its own set.
    if (result.print.anyGiven) {
        if (exporting || !exportOption.isEmpty())
            result.error = QStringLiteral("--print and --export exclude each other");
        else if (!parameters.isEmpty())
            result.error = QStringLiteral("unexpected argument %1 (see --help)").arg(parameters.first());
        // Validate runs only when no message is set yet, so its message never overwrites an
        // earlier one.
        const bool valid = result.error.isEmpty() && result.print.Validate(result.error);
        result.action = valid ? Action::Print : Action::Error;
        return result;
    }
    if (!exporting && !exportOption.isEmpty()) {
        result.action = Action::Error;
        result.error = QStringLiteral("%1 only goes with --export (see --help)").arg(exportOption);
        return result;
    }
    if (!exporting) {
        // Two or more parameters open nothing and raise no error; none leaves fileToOpen empty,
        // and the action stays Run.
        if (parameters.size() == 1)
            result.fileToOpen = parameters.first();
        return result;
    }
    QString message = FinishExport(result.exportRequest, formatGiven);
    // A message from FinishExport takes precedence over the stray-argument message.
    if (message.isEmpty() && !parameters.isEmpty())
        message = QStringLiteral("unexpected argument %1 with --export (see --help)").arg(parameters.first());
    result.action = message.isEmpty() ? Action::Export : Action::Error;
    // On success this clears error, since message is empty then.
    result.error = message;
    return result;
}

QString CommandLine::HelpText()
{
    // The print options' own help is appended, so this text covers every action Parse accepts.
    return QStringLiteral("Usage: rondisc [options] [FILE.rdk]\n"
                          "       rondisc --print FILE.rdk [print options]\n"
                          "       rondisc --export FILE.rdk [--design N] [--format png|svg|pdf] [--dpi D]\n"
                          "               [--background] -o OUT\n"
                          "       rondisc --thumbnail FILE.rdk OUT.png SIZE\n"
                          "\n"
                          "Rondisc designs and prints labels on pre-cut stock: CD/DVD labels,\n"
                          "inlays, cassette and floppy labels, business cards and label sheets.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help       show this help and exit\n"
                          "  -v, --version    show the version and exit\n"
                          "  --no-splash      start without the splash window (also: RONDISC_NO_SPLASH=1)\n"
                          "  /RESWRITE        write every translatable text to a file when the program ends\n"
                          "\n"
                          "FILE.rdk           a design file to open at start-up (the only parameter)\n"
                          "\n"
                          "Export without a window: renders design N (from 1, default 1) of FILE.rdk\n"
                          "into OUT, exactly the label's design area at D dots per inch (default 300),\n"
                          "white where nothing is drawn. The format follows --format, else OUT's\n"
                          "extension, else PNG. --background adds the label's background and guides.\n"
                          "\n"
                          "--thumbnail writes a preview of the first design of FILE.rdk as a PNG whose\n"
                          "longer side is SIZE pixels (16 to 2048), for file managers; a file that is\n"
                          "no readable design file gives exit code 1 and no picture.\n"
                          "\n")
        + BatchPrintOptions::HelpText();
}

QString CommandLine::VersionText()
{
    // QStringLiteral accepts only a string literal, so RONDISC_VERSION_STRING must expand to one.
    return QStringLiteral("Rondisc %1\n").arg(QStringLiteral(RONDISC_VERSION_STRING));
}
