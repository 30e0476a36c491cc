#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class LabelDocument;
class QTextStream;
class TPrinterSupport;

// What "rondisc --print FILE.rdk ..." asks for: the answers the print dialogs
// would otherwise give. Numbers on the command line count from 1.
struct BatchPrintOptions
{
    bool requested = false; // --print was given
    bool anyGiven = false; // any of the options was given
    QString file;
    QString printer; // --printer NAME
    QString pdf; // --pdf OUT.pdf
    std::optional<int> count; // --count N: labels per design
    std::optional<int> sheets; // --sheets N: sheets to fill
    std::optional<bool> collect; // --collect / --alternate
    QList<int> missing; // --missing 1,2,5: used positions of the first sheet
    QList<int> designs; // --designs 1,3: tab numbers; all when empty
    std::optional<int> copies; // --copies N: one-label stocks
    bool selection = false; // --selection: the selected figures of a one-label stock

    // True for the options above, "--print" included.
    static bool IsOption(const QString &argument);
    // Takes the option at |index| and its value, moving |index| past what it
    // used; false and a message in |error| for a missing or bad value or an
    // option given twice.
    bool Take(const QStringList &arguments, qsizetype &index, QString &error);
    // After all options: false and a message when they do not go together.
    bool Validate(QString &error) const;

    static QString HelpText();
};

// Prints a document without windows: the print job of the design window with
// the dialogs' answers taken from the options, on the stored calibration and
// the chosen printer's stored options.
class BatchPrint
{
public:
    explicit BatchPrint(BatchPrintOptions options);

    // Prints |document| on |printer| (which it selects first); false and a
    // message in the user's language when nothing or not all was printed.
    bool Print(LabelDocument &document, TPrinterSupport &printer, QString &error) const;
    // Loads the options' design file and prints it: the exit code, 0 when
    // everything was printed; messages go to |errors|.
    int Run(TPrinterSupport &printer, QTextStream &errors) const;

private:
    bool SelectPrinter(const LabelDocument &document, TPrinterSupport &printer, QString &error) const;
    bool PrintSheets(LabelDocument &document, TPrinterSupport &printer, QString &error) const;
    bool PrintOneLabel(LabelDocument &document, TPrinterSupport &printer, QString &error) const;

    BatchPrintOptions m_options;
};
