/*
 * Routes every event through notify inside a try block, so that an exception escaping a handler
 * becomes a modal error box instead of ending the program. messageOf rethrows the stored exception
 * to recover its text by type, and ErrorText puts the localized heading above that text.
 */
#include "app/RondiscApplication.h"

#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"
#include "platform/LocalizedError.h"

#include <QMessageBox>

namespace {

QString messageOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const LocalizedError &e) {
        return e.text();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        // Any other exception type yields an empty message, so the box shows only the heading.
        return QString();
    }
}

} // namespace

RondiscApplication::RondiscApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool RondiscApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowError(ErrorText(std::current_exception()));
        // Returning true reports the event as handled, so delivery stops after the error box
        // closes.
        return true;
    }
}

QString RondiscApplication::ErrorText(const std::exception_ptr &error)
{
    return GetText(QStringLiteral("IDS_ERROR")) + QLatin1Char('\n') + messageOf(error);
}

void RondiscApplication::ShowError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, MessageBoxCaption(QMessageBox::Critical), text, QMessageBox::Ok,
        QApplication::activeWindow());
    box.exec();
}
