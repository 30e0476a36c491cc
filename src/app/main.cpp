#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "core/localisation/Localizer.h"
#include "platform/FontLookup.h"
#include "platform/Settings.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Answer --help and --version before Qt looks for a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = CommandLine::parse(arguments);
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        std::fputs(qPrintable(CommandLine::helpText()), stdout);
        return 0;
    case CommandLine::Action::ShowVersion:
        std::fputs(qPrintable(CommandLine::versionText()), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "rondisc: %s\n", qPrintable(commandLine.error));
        return 2;
    case CommandLine::Action::Run:
        break;
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvalind"));
    QCoreApplication::setApplicationName(QStringLiteral("Rondisc"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RONDISC_VERSION_STRING));
    // Wine's Wingdings, Webdings, Symbol and Tahoma stand in for the Windows
    // faces designs name; the font boxes list them from the start.
    FontLookup::addBundledFonts();

    // The settings store and the localiser live as long as the program and
    // are handed to whoever needs them; Settings() and GetText() reach them
    // from code without a window.
    TNZRegIniFile settings(TNZRegIniFile::userFileName());
    const SettingsInstallation settingsInstalled(settings);
    settings.WriteString(QString(), QStringLiteral("InstallDir"), QCoreApplication::applicationDirPath());

    // In dump mode the localiser writes every collected text when it ends.
    TLocalizer localizer(commandLine.dumpTexts);
    const LocalizerInstallation localizerInstalled(localizer);
    localizer.ChooseStartLanguage(settings);

    MainWindow window(settings);
    window.show();
    return app.exec();
}
