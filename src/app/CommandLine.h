#pragma once

#include "app/BatchExport.h"
#include "app/BatchPrint.h"

#include <QStringList>

// What the command line asks of the program. Parsed before any window exists
// so that --help and --version answer without a display.
struct CommandLine
{
    enum class Action { Run, ShowHelp, ShowVersion, Export, Error, Print, Thumbnail };

    Action action = Action::Run;
    // A design file to open at start-up: the only parameter, if there is
    // exactly one.
    QString fileToOpen;
    bool showSplash = true; // --no-splash: start without the splash window
    bool dumpTexts = false; // "/RESWRITE": write every translatable text at exit
    QString error; // message for Action::Error
    ExportRequest exportRequest; // for Action::Export: "--export FILE ... -o OUT"
    BatchPrintOptions print; // for Action::Print: "--print FILE.rdk" and its options
    // For Action::Thumbnail: "--thumbnail IN.rdk OUT.png SIZE", as file
    // managers call a thumbnailer.
    struct ThumbnailRequest
    {
        static constexpr int MinSize = 16;
        static constexpr int MaxSize = 2048;
        QString input;
        QString output;
        int size = 0;
    } thumbnail;

    static CommandLine Parse(const QStringList &arguments);
    static QString HelpText();
    static QString VersionText();
};
