#include "app/CommandLine.h"

#include <QCoreApplication>

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine result;
    QStringList parameters;
    // arguments[0] is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            result.action = Action::ShowHelp;
            return result;
        }
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            result.action = Action::ShowVersion;
            return result;
        }
        if (i == 1 && arg.compare(QLatin1String("/RESWRITE"), Qt::CaseInsensitive) == 0) {
            result.dumpTexts = true;
            continue;
        }
        if (arg == QLatin1String("--no-splash")) {
            result.showSplash = false;
            continue;
        }
        if (arg.startsWith(QLatin1String("--"))) {
            result.action = Action::Error;
            result.error = QStringLiteral("unknown option %1 (see --help)").arg(arg);
            return result;
        }
        parameters << arg;
    }
    if (parameters.size() == 1)
        result.fileToOpen = parameters.first();
    return result;
}

QString CommandLine::helpText()
{
    return QStringLiteral("Usage: rondisc [options] [FILE.rdk]\n"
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
                          "FILE.rdk           a design file to open at start-up (the only parameter)\n");
}

QString CommandLine::versionText()
{
    return QStringLiteral("Rondisc %1\n").arg(QStringLiteral(RONDISC_VERSION_STRING));
}
