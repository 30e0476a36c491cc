/*
 * Keeps built-in default texts and one loaded language table, both as sections of keys. Lookups
 * try the table first, then the defaults. Registered forms have their widget trees walked in one
 * of two ways: to apply translations, or, in dump mode, to collect their texts into the table,
 * which the destructor writes to a file. The free functions go through Localizer(), which returns
 * the instance installed by LocalizerInstallation or else a lazily created plain one. Switching
 * the language reloads the table and glyphs, reinstalls Qt's translator, retranslates the
 * top-level forms and emits languageSwitched. Line breaks are stored as "#13#" and "#10#".
 */
#include "core/localisation/Localizer.h"

#include "core/localisation/ComponentTexts.h"
#include "core/localisation/PlatformTexts.h"
#include "core/localisation/StyleGlyphs.h"
#include "core/localisation/TextFormat.h"
#include "core/localisation/TranslatableForm.h"
#include "platform/LocalizedError.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace; the language tables are
// compiled into this static library and would otherwise be dropped.
static void initLanguageResources()
{
    // call_once registers the resources a single time, however many localizers are constructed.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(languages); });
}

namespace {

const QString DefaultSection = QStringLiteral("Default");
const QString LocalizerSection = QStringLiteral("Localizer");
const QString NoDefaultText = QStringLiteral("kein Defaultwert definiert");

// Set and restored by LocalizerInstallation, so nested installations unwind in stack order.
TLocalizer *installedLocalizer = nullptr;

// Object names Qt gives its own inner widgets ("qt_scrollarea_viewport").
bool isTranslatableName(const QString &name)
{
    // Skipping a name skips only that object's own texts; translateTree and collectTree still walk
    // its children.
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !name.startsWith(u'_');
}

QString defaultDumpFileName()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // A program file "prog.exe" in "/opt/app" gives "/opt/app/prog.txt", because completeBaseName
    // drops the last suffix.
    return program.absolutePath() + u'/' + program.completeBaseName() + QLatin1String(".txt");
}

} // namespace

const std::array<InterfaceLanguage, TLocalizer::LanguageCount> TLocalizer::Languages = { {
    { "deu", QLocale::German },
    { "eng", QLocale::English },
    { "fra", QLocale::French },
    { "ita", QLocale::Italian },
    { "spa", QLocale::Spanish },
    { "por", QLocale::Portuguese },
    { "pol", QLocale::Polish },
    { "ung", QLocale::Hungarian },
    { "cze", QLocale::Czech },
    { "ned", QLocale::Dutch },
} };

int TLocalizer::LanguageIndex(const char *code)
{
    for (int i = 0; i < LanguageCount; ++i) {
        if (qstrcmp(Languages[size_t(i)].code, code) == 0)
            return i;
    }
    return -1;
}

TLocalizer::TLocalizer(bool dumpMode, QString dumpFileName, QString tableFolder, QObject *parent)
    : QObject(parent)
    , m_dumpMode(dumpMode)
    , m_dumpFileName(dumpFileName.isEmpty() ? defaultDumpFileName() : std::move(dumpFileName))
    , m_tableFolder(tableFolder.isEmpty() ? QStringLiteral(":/lang") : std::move(tableFolder))
    , m_stringProperties { QStringLiteral("Caption"), QStringLiteral("Hint"), QStringLiteral("Text"),
        QStringLiteral("Title") }
{
    // Resources must be registered first, because registerBuiltInTexts reads ":/lang/deu.lng" from
    // them.
    initLanguageResources();
    registerBuiltInTexts();
    loadGlyphs();
}

TLocalizer::~TLocalizer()
{
    // WriteDump's result is ignored here.
    if (m_dumpMode)
        WriteDump();
    if (m_platformTexts && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_platformTexts.get());
    // Forms still registered lose their pointer to this localizer.
    for (TranslatableForm *form : std::as_const(m_forms))
        form->m_localizer = nullptr;
}

QString TLocalizer::tablePath(int index) const
{
    // With the default folder, index 1 gives ":/lang/eng.lng".
    return m_tableFolder + u'/' + QLatin1String(Languages[index].code) + QLatin1String(".lng");
}

void TLocalizer::registerBuiltInTexts()
{
    RegisterDefaultIn(LocalizerSection, QStringLiteral("NoLanguageFile"),
        QStringLiteral("Die Sprache wird nicht unterstützt"));
    static const char *const keyNames[][2] = {
        { "XSmkcBkSp", "Rück" },
        { "XSmkcTab", "Tab" },
        { "XSmkcEsc", "Esc" },
        { "XSmkcEnter", "Enter" },
        { "XSmkcSpace", "Leertaste" },
        { "XSmkcPgUp", "BildAuf" },
        { "XSmkcPgDn", "BildAb" },
        { "XSmkcEnd", "Ende" },
        { "XSmkcHome", "Pos1" },
        { "XSmkcLeft", "Links" },
        { "XSmkcUp", "Nach oben" },
        { "XSmkcRight", "Rechts" },
        { "XSmkcDown", "Nach unten" },
        { "XSmkcIns", "Einfg" },
        { "XSmkcDel", "Entf" },
        { "XSmkcShift", "Umsch+" },
        { "XSmkcCtrl", "Strg+" },
        { "XSmkcAlt", "Alt+" },
    };
    for (const auto &[key, text] : keyNames)
        RegisterDefault(QString::fromLatin1(key), QString::fromUtf8(text));

    // Every message of the program has its German text in the German table.
    QFile german(QStringLiteral(":/lang/deu.lng"));
    TMyMemIniFile table;
    // The German table's entries are copied as stored, already escaped. Any key they share with a
    // text registered above replaces it. If the file cannot be opened or parsed, the registered
    // texts stay.
    if (german.open(QIODevice::ReadOnly) && table.LoadFromStream(german)) {
        for (const QString &section : { DefaultSection, LocalizerSection }) {
            for (const QString &key : table.ReadSection(section))
                m_defaults.WriteString(section, key, table.ReadString(section, key, QString()));
        }
    }
}

void TLocalizer::loadGlyphs()
{
    // Painting text needs the GUI application's font database.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_glyphs = paintStyleGlyphs();
}

bool TLocalizer::LanguageAvailable(int index) const
{
    // The index > 15 test keeps the shift inside the 16 bits of the enabled-languages mask. The
    // language must also be enabled there, and its table file must exist.
    if (index < 0 || index > 15 || !(m_enabledLanguages & (1u << index)) || index >= LanguageCount)
        return false;
    return QFile::exists(tablePath(index));
}

void TLocalizer::ChooseStartLanguage(const TNZRegIniFile &settings, const QLocale &locale)
{
    // A stored choice wins over the locale. An index that is stored but unavailable reaches
    // SwitchLanguage, which then returns without loading anything.
    int index = settings.ReadInteger(QString(), QStringLiteral("Sprache"), NoLanguage);
    if (index == NoLanguage) {
        // The first entry with the locale's language is used; for example, a Portuguese locale
        // gives index 5.
        const auto it = std::find_if(Languages.begin(), Languages.end(),
            [&](const InterfaceLanguage &l) { return l.language == locale.language(); });
        const int derived = it == Languages.end() ? -1 : int(it - Languages.begin());
        // A desktop language the program does not speak (also the plain "C"
        // of LANG=C.UTF-8) gets English, the one most people can read.
        const int english = LanguageIndex("eng");
        index = LanguageAvailable(derived) ? derived : (LanguageAvailable(english) ? english : -1);
    }
    // Qt's own texts (the standard buttons) follow the built-in German texts
    // too when no table gets loaded.
    installPlatformTexts();
    if (index < 0)
        return;
    try {
        SwitchLanguage(index);
    } catch (const LocalizedError &) {
        // The program runs with its German texts.
    }
}

void TLocalizer::SwitchLanguage(int index)
{
    if (m_dumpMode || !LanguageAvailable(index))
        return;
    // Said in the language the user sees now, as the new one failed.
    const QString failure = LookupText(LocalizerSection, QStringLiteral("NoLanguageFile"))
        + QLatin1String(": ") + QLatin1String(Languages[index].code);
    // The index is set before loading. After a failure it stays set while the table is empty, and
    // every lookup falls back to the defaults.
    m_currentLanguage = index;
    m_languageTable.Clear();
    m_languageLoaded = false;
    QFile resource(tablePath(index));
    if (!resource.open(QIODevice::ReadOnly) || !m_languageTable.LoadFromStream(resource)) {
        m_languageTable.Clear();
        throw LocalizedError(failure);
    }
    m_languageLoaded = true;
    loadGlyphs();
    installPlatformTexts();
    // Iterates over a copy and rechecks membership, so forms registered or unregistered during
    // translation do not disturb the loop.
    const QList<TranslatableForm *> forms = m_forms;
    for (TranslatableForm *form : forms) {
        // Nested forms are skipped here because translateTree reaches them through formOf while
        // walking their parent form.
        if (m_forms.contains(form) && !isNestedForm(*form))
            TranslateForm(*form);
    }
    emit languageSwitched(index);
}

void TLocalizer::installPlatformTexts()
{
    if (!QCoreApplication::instance())
        return;
    if (!m_platformTexts)
        m_platformTexts = std::make_unique<PlatformTexts>();
    // Installing again tells every widget that the language changed.
    QCoreApplication::removeTranslator(m_platformTexts.get());
    QCoreApplication::installTranslator(m_platformTexts.get());
}

void TLocalizer::registerForm(TranslatableForm *form)
{
    // Registering the same form twice keeps a single entry.
    if (!m_forms.contains(form))
        m_forms.append(form);
}

void TLocalizer::unregisterForm(TranslatableForm *form)
{
    m_forms.removeAll(form);
}

TranslatableForm *TLocalizer::formOf(const QObject *widget) const
{
    for (TranslatableForm *form : m_forms) {
        if (form->formWidget() == widget)
            return form;
    }
    return nullptr;
}

bool TLocalizer::isNestedForm(const TranslatableForm &form) const
{
    for (const QObject *p = form.formWidget()->parent(); p; p = p->parent()) {
        if (formOf(p))
            return true;
    }
    return false;
}

void TLocalizer::TranslateForm(TranslatableForm &form)
{
    // The current section is saved and restored, so translating a nested form partway through the
    // walk leaves its parent's section in place afterwards.
    form.m_translated = true;
    const QString previous = m_currentForm;
    m_currentForm = form.sectionName();
    if (m_dumpMode)
        collectTree(*form.formWidget(), true, form);
    else
        translateTree(*form.formWidget(), true, form);
    m_currentForm = previous;
    form.AfterTranslate();
}

void TLocalizer::translateTree(QObject &object, bool isFormRoot, const TranslatableForm &form)
{
    // The form root is named by its componentName instead of its objectName. Keys take the form
    // "name.property", read from the form's section.
    const QString name = isFormRoot ? form.componentName() : object.objectName();
    if (isTranslatableName(name)) {
        for (const QString &property : ComponentTexts::textProperties(object, isFormRoot)) {
            const QString key = name + u'.' + property;
            // Only Caption, Hint, Text and Title are applied, and only when the key exists;
            // otherwise the widget keeps its current text.
            if (m_stringProperties.contains(property) && m_languageTable.ValueExists(m_currentForm, key))
                ComponentTexts::setText(object, property,
                    Unescape(m_languageTable.ReadString(m_currentForm, key, {})), isFormRoot);
        }
        for (const QString &property : ComponentTexts::listProperties(object)) {
            // Items are read from index 0 upward until the first missing key. With Items0 and
            // Items1 present and Items2 missing, two items are set, and a gap ends the list.
            for (qsizetype j = 0;; ++j) {
                const QString key = name + u'.' + property + QString::number(j);
                if (!m_languageTable.ValueExists(m_currentForm, key))
                    break;
                const QString value = Unescape(m_languageTable.ReadString(m_currentForm, key, {}));
                ComponentTexts::setItem(object, property, j, value);
            }
        }
    }
    const QObjectList children = object.children();
    for (QObject *child : children) {
        if (TranslatableForm *nested = formOf(child))
            TranslateForm(*nested);
        else
            translateTree(*child, false, form);
    }
}

void TLocalizer::collectTree(const QObject &object, bool isFormRoot, const TranslatableForm &form)
{
    const QString name = isFormRoot ? form.componentName() : object.objectName();
    // An exclusion with an empty property drops the whole component; one with a property drops
    // only that property.
    if (isTranslatableName(name) && !isExcluded(name, QString())) {
        for (const QString &property : ComponentTexts::listProperties(object)) {
            if (isExcluded(name, property))
                continue;
            const QStringList items = ComponentTexts::items(object, property);
            for (qsizetype j = 0; j < items.size(); ++j)
                m_languageTable.WriteString(
                    m_currentForm, name + u'.' + property + QString::number(j), Escape(items.at(j)));
        }
        for (const QString &property : ComponentTexts::textProperties(object, isFormRoot)) {
            const QString value = ComponentTexts::text(object, property, isFormRoot);
            // Blank or whitespace-only values are not written to the table.
            if (m_stringProperties.contains(property) && !isExcluded(name, property)
                && !value.trimmed().isEmpty())
                m_languageTable.WriteString(m_currentForm, name + u'.' + property, Escape(value));
        }
    }
    for (const QObject *child : object.children()) {
        const TranslatableForm *nested = formOf(child);
        collectTree(*child, nested != nullptr, nested ? *nested : form);
    }
}

bool TLocalizer::isExcluded(const QString &component, const QString &property) const
{
    QString entry = m_currentForm + u'.' + component;
    if (!property.isEmpty())
        entry += u'.' + property;
    // Case-folded on both sides, so "MainForm.OkButton.Caption" matches whatever case
    // ExcludeFromDump was given.
    return m_exclusions.contains(entry.toCaseFolded());
}

void TLocalizer::ExcludeFromDump(const QString &formClass, const QString &component, const QString &property)
{
    // Exclusions are recorded only in dump mode, the only mode that reads them.
    if (!m_dumpMode)
        return;
    QString entry = formClass + u'.' + component;
    if (!property.isEmpty())
        entry += u'.' + property;
    m_exclusions.insert(entry.toCaseFolded());
}

QString TLocalizer::LookupText(const QString &section, const QString &key) const
{
    // A key missing from both the table and the defaults yields the fixed fallback text.
    if (m_languageTable.ValueExists(section, key))
        return Unescape(m_languageTable.ReadString(section, key, QString()));
    return Unescape(m_defaults.ReadString(section, key, NoDefaultText));
}

void TLocalizer::RegisterDefault(const QString &key, const QString &text)
{
    RegisterDefaultIn(DefaultSection, key, text);
}

void TLocalizer::RegisterDefaultIn(const QString &section, const QString &key, const QString &text)
{
    // Stored escaped, so LookupText's Unescape restores the line breaks.
    m_defaults.WriteString(section, key, Escape(text));
}

bool TLocalizer::WriteDump()
{
    // Defaults absent from the table are copied into it as stored, so the dump lists every known
    // text.
    for (const QString &section : m_defaults.ReadSections()) {
        for (const QString &key : m_defaults.ReadSection(section)) {
            if (!m_languageTable.ValueExists(section, key))
                m_languageTable.WriteString(section, key, m_defaults.ReadString(section, key, QString()));
        }
    }
    TMyMemIniFile file;
    // A file that exists but cannot be read is left alone rather than replaced.
    if (!file.LoadFromFile(m_dumpFileName))
        return false;
    // Table entries overwrite matching keys in the existing file; other keys in the file are kept.
    for (const QString &section : m_languageTable.ReadSections()) {
        for (const QString &key : m_languageTable.ReadSection(section))
            file.WriteString(section, key, m_languageTable.ReadString(section, key, QString()));
    }
    return file.SaveToFile(m_dumpFileName);
}

QString TLocalizer::Escape(QString text)
{
    // "a\r\nb" becomes "a#13##10#b", and Unescape turns it back.
    return text.replace(u'\r', QLatin1String("#13#")).replace(u'\n', QLatin1String("#10#"));
}

QString TLocalizer::Unescape(QString text)
{
    return text.replace(QLatin1String("#10#"), QLatin1String("\n"))
        .replace(QLatin1String("#13#"), QLatin1String("\r"));
}

TLocalizer &Localizer()
{
    if (installedLocalizer)
        return *installedLocalizer;
    // Created on the first call made while no localizer is installed, and kept for the rest of the
    // process.
    static const std::unique_ptr<TLocalizer> plain = std::make_unique<TLocalizer>();
    return *plain;
}

LocalizerInstallation::LocalizerInstallation(TLocalizer &localizer)
    : m_previous(installedLocalizer)
{
    // The previous pointer is kept so the destructor can reinstate it.
    installedLocalizer = &localizer;
}

LocalizerInstallation::~LocalizerInstallation()
{
    installedLocalizer = m_previous;
}

QString GetText(const QString &key)
{
    return Localizer().LookupText(DefaultSection, key);
}

QString FormatText(const QString &key, const QVariantList &arguments)
{
    const QString pattern = GetText(key);
    // If applyFormat yields no value, the unformatted pattern is returned.
    return applyFormat(pattern, arguments).value_or(pattern);
}

QString LookupText(const QString &section, const QString &key)
{
    return Localizer().LookupText(section, key);
}

void RegisterDefault(const QString &key, const QString &text)
{
    Localizer().RegisterDefault(key, text);
}

void RegisterDefaultIn(const QString &section, const QString &key, const QString &text)
{
    Localizer().RegisterDefaultIn(section, key, text);
}
