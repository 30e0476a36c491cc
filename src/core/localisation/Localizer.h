#pragma once

#include "core/localisation/MyMemIniFile.h"

#include <QImage>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <memory>

class TNZRegIniFile;
class TranslatableForm;
class PlatformTexts;

// One of the ten interface languages. The index of an entry is the language's
// number everywhere: the setting "Sprache" and the resource ":/lang/<code>.lng".
struct InterfaceLanguage
{
    const char *code;
    QLocale::Language language;
};

// The translator of the user interface. Forms are designed with German texts;
// the table of the chosen language replaces them when a form is created and
// again on every language switch. Messages are looked up by key, falling back
// to the built-in German texts. In dump mode no language is loaded; instead
// every form's texts are collected and written, with the built-in texts, into
// a file from which translators start.
class TLocalizer : public QObject
{
    Q_OBJECT

public:
    static constexpr int LanguageCount = 10;
    static const std::array<InterfaceLanguage, LanguageCount> Languages;
    // The value of "Sprache" before the user has chosen a language.
    static constexpr int NoLanguage = -99;
    // The index of the language with the three-letter |code| ("eng"), or -1.
    static int LanguageIndex(const char *code);

    // |dumpFileName| is where dump mode writes; by default the program's own
    // name with the extension ".txt", next to the program. |tableFolder|
    // holds the tables "<code>.lng"; by default those compiled into the
    // program (":/lang").
    explicit TLocalizer(bool dumpMode = false, QString dumpFileName = QString(),
        QString tableFolder = QString(), QObject *parent = nullptr);
    // Writes the dump in dump mode.
    ~TLocalizer() override;

    bool DumpMode() const { return m_dumpMode; }
    int CurrentLanguage() const { return m_currentLanguage; }
    quint16 EnabledLanguages() const { return m_enabledLanguages; }
    void SetEnabledLanguages(quint16 languages) { m_enabledLanguages = languages; }
    bool LanguageAvailable(int index) const;
    // True once a language table has been loaded successfully.
    bool HasLanguage() const { return m_languageLoaded; }

    // The stored "Sprache" of |settings|, else the language of |locale|;
    // without either no language is loaded and the German texts stay.
    void ChooseStartLanguage(const TNZRegIniFile &settings, const QLocale &locale = QLocale::system());
    // Loads the language and translates every open form. Throws
    // LocalizedError when the language's table cannot be loaded; does nothing
    // in dump mode or for a language that is not available.
    void SwitchLanguage(int index);
    // Translates the form and every component it owns (in dump mode: collects
    // their texts), then calls its AfterTranslate.
    void TranslateForm(TranslatableForm &form);

    QString LookupText(const QString &section, const QString &key) const;
    void RegisterDefault(const QString &key, const QString &text);
    void RegisterDefaultIn(const QString &section, const QString &key, const QString &text);
    // Keeps a component (or one of its properties) out of the dump, for texts
    // that are set at run time. Only recorded in dump mode.
    void ExcludeFromDump(
        const QString &formClass, const QString &component, const QString &property = QString());

    const QImage &BoldGlyph() const { return m_glyphs[0]; }
    const QImage &ItalicGlyph() const { return m_glyphs[1]; }
    const QImage &UnderlineGlyph() const { return m_glyphs[2]; }

    const TMyMemIniFile &LanguageTable() const { return m_languageTable; }
    const TMyMemIniFile &Defaults() const { return m_defaults; }
    const QString &DumpFileName() const { return m_dumpFileName; }
    // Merges the built-in texts into the collected ones and writes them into
    // the dump file, keeping the values it has for keys no longer collected.
    bool WriteDump();

    // CR -> "#13#", LF -> "#10#", and back.
    static QString Escape(QString text);
    static QString Unescape(QString text);

    // Forms announce themselves here so that a language switch reaches them.
    void registerForm(TranslatableForm *form);
    void unregisterForm(TranslatableForm *form);

signals:
    // After a successful switch and the translation of every form.
    void languageSwitched(int index);

private:
    QString tablePath(int index) const;
    void registerBuiltInTexts();
    void loadGlyphs();
    void installPlatformTexts();
    TranslatableForm *formOf(const QObject *widget) const;
    bool isNestedForm(const TranslatableForm &form) const;
    void translateTree(QObject &object, bool isFormRoot, const TranslatableForm &form);
    void collectTree(const QObject &object, bool isFormRoot, const TranslatableForm &form);
    bool isExcluded(const QString &component, const QString &property) const;

    bool m_dumpMode = false;
    QString m_dumpFileName;
    QString m_tableFolder;
    TMyMemIniFile m_languageTable;
    TMyMemIniFile m_defaults;
    QString m_currentForm;
    QStringList m_stringProperties;
    QSet<QString> m_exclusions; // case-folded "Class.component[.Property]"
    std::array<QImage, 3> m_glyphs;
    int m_currentLanguage = 0;
    bool m_languageLoaded = false;
    quint16 m_enabledLanguages = 1023;
    QList<TranslatableForm *> m_forms;
    std::unique_ptr<PlatformTexts> m_platformTexts;
};

// The process-wide localiser: the one installed by the program at start-up
// (see LocalizerInstallation), else a plain one without a language, created on
// first use, that answers the built-in German texts.
TLocalizer &Localizer();

// Makes |localizer| the one Localizer() answers while this object lives.
class LocalizerInstallation
{
public:
    explicit LocalizerInstallation(TLocalizer &localizer);
    ~LocalizerInstallation();
    LocalizerInstallation(const LocalizerInstallation &) = delete;
    LocalizerInstallation &operator=(const LocalizerInstallation &) = delete;

private:
    TLocalizer *m_previous;
};

// LookupText("Default", key) of the process-wide localiser.
QString GetText(const QString &key);
// GetText(key) formatted with |arguments| (see TextFormat.h); the unformatted
// text when they do not fit.
QString FormatText(const QString &key, const QVariantList &arguments);
QString LookupText(const QString &section, const QString &key);
void RegisterDefault(const QString &key, const QString &text);
void RegisterDefaultIn(const QString &section, const QString &key, const QString &text);
