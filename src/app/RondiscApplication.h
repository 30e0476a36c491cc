#pragma once

#include <QApplication>

#include <exception>

// The program's application object: an error that escapes an event handler
// is shown in the general error box ("A problem has occurred:" and the
// message) and the program goes on, instead of ending.
class RondiscApplication : public QApplication
{
    Q_OBJECT

public:
    RondiscApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The text of the general error box for |error|.
    static QString ErrorText(const std::exception_ptr &error);
    static void ShowError(const QString &text);
};
