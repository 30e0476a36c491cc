#pragma once

#include "app/BatchExport.h"
#include "app/BatchPrint.h"

#include <QStringList>

// What the command line asks of the program. Parsed before any window exists
// so that --help and --version answer without a display.
struct CommandLine
{
    enum class Action { Run, ShowHelp, ShowVersion, Export, Error, Print };

    Action action = Action::Run;
    // A design file to open at start-up: the only parameter, if there is
    // exactly one.
    QString fileToOpen;
    bool showSplash = true; // --no-splash: start without the splash window
    bool dumpTexts = false; // "/RESWRITE": write every translatable text at exit
    QString error; // message for Action::Error
    ExportRequest exportRequest; // for Action::Export: "--export FILE ... -o OUT"
    BatchPrintOptions print; // for Action::Print: "--print FILE.rdk" and its options

    static CommandLine parse(const QStringList &arguments);
    static QString helpText();
    static QString versionText();
};
