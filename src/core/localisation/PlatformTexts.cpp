/*
 * Maps a fixed set of Qt's own texts, identified by translation context and English source text,
 * to keys of the program's language table and answers them through GetText, so Qt's buttons and
 * shortcut names follow the current language. It also provides message-box captions by icon and a
 * yes/no question box built on those texts.
 */
#include "core/localisation/PlatformTexts.h"

#include "core/localisation/Localizer.h"

#include <cstring>

namespace {

// One row: Qt's translation context, its source text exactly as Qt asks for it (mnemonic '&'
// included), and the key passed to GetText.
struct PlatformText
{
    const char *context;
    const char *source;
    const char *key;
};

// The generic theme asks "QPlatformTheme"; the GNOME theme has texts of its own.
constexpr PlatformText platformTexts[] = {
    { "QPlatformTheme", "OK", "IDS_mbOK" },
    { "QPlatformTheme", "Cancel", "IDS_mbCancel" },
    { "QPlatformTheme", "&Yes", "IDS_mbYes" },
    { "QPlatformTheme", "&No", "IDS_mbNo" },
    { "QPlatformTheme", "Yes to &All", "IDS_mbYesToAll" },
    { "QPlatformTheme", "N&o to All", "IDS_mbNoToAll" },
    { "QPlatformTheme", "Abort", "IDS_mbAbort" },
    { "QPlatformTheme", "Retry", "IDS_mbRetry" },
    { "QPlatformTheme", "Ignore", "IDS_mbIgnore" },
    { "QPlatformTheme", "Help", "IDS_mbHelp" },
    { "QGnomeTheme", "&OK", "IDS_mbOK" },
    { "QGnomeTheme", "&Cancel", "IDS_mbCancel" },
    { "QShortcut", "Backspace", "XSmkcBkSp" },
    { "QShortcut", "Tab", "XSmkcTab" },
    { "QShortcut", "Esc", "XSmkcEsc" },
    { "QShortcut", "Return", "XSmkcEnter" },
    { "QShortcut", "Enter", "XSmkcEnter" },
    { "QShortcut", "Space", "XSmkcSpace" },
    { "QShortcut", "PgUp", "XSmkcPgUp" },
    { "QShortcut", "PgDown", "XSmkcPgDn" },
    { "QShortcut", "End", "XSmkcEnd" },
    { "QShortcut", "Home", "XSmkcHome" },
    { "QShortcut", "Left", "XSmkcLeft" },
    { "QShortcut", "Up", "XSmkcUp" },
    { "QShortcut", "Right", "XSmkcRight" },
    { "QShortcut", "Down", "XSmkcDown" },
    { "QShortcut", "Ins", "XSmkcIns" },
    { "QShortcut", "Del", "XSmkcDel" },
    { "QShortcut", "Shift", "XSmkcShift" },
    { "QShortcut", "Ctrl", "XSmkcCtrl" },
    { "QShortcut", "Alt", "XSmkcAlt" },
};

} // namespace

QString PlatformTexts::keyFor(const char *context, const char *sourceText)
{
    // Without a context or source text there is no key.
    if (!context || !sourceText)
        return QString();
    // Linear search; a row matches only when both strings are equal byte for byte. "Return" and
    // "Enter" share one key.
    for (const PlatformText &text : platformTexts) {
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, sourceText) == 0)
            return QString::fromLatin1(text.key);
    }
    return QString();
}

QString PlatformTexts::translate(const char *context, const char *sourceText, const char *, int) const
{
    const QString key = keyFor(context, sourceText);
    // An empty answer means this translator has no entry, so Qt keeps its own text.
    if (key.isEmpty())
        return QString();
    QString text = GetText(key);
    // The modifier names are written with their "+" ("Strg+"); Qt adds the
    // separator itself.
    if (std::strcmp(context, "QShortcut") == 0 && text.size() > 1 && text.endsWith(u'+'))
        text.chop(1);
    return text;
}

QString MessageBoxCaption(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning:
        return GetText(QStringLiteral("IDS_mtWarning"));
    case QMessageBox::Critical:
        return GetText(QStringLiteral("IDS_mtError"));
    case QMessageBox::Question:
        return GetText(QStringLiteral("IDS_mtConfimation"));
    case QMessageBox::Information:
    case QMessageBox::NoIcon:
        break;
    }
    // Information, NoIcon and any other value share the information caption.
    return GetText(QStringLiteral("IDS_mtInformation"));
}

bool AskYesNo(QWidget *parent, const QString &question, const QString &caption,
    QMessageBox::StandardButton defaultButton)
{
    // An empty caption selects the question caption; the box always offers exactly Yes and No.
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? MessageBoxCaption(QMessageBox::Question) : caption,
        question, QMessageBox::Yes | QMessageBox::No, parent);
    // Without a requested default QMessageBox chooses its own default button.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return box.exec() == QMessageBox::Yes;
}
