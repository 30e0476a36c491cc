/*
 * Exercises TLocalizer end to end: picking the start language from the stored Sprache setting or
 * the desktop locale, and switching languages so that every open TLocalizerForm is retranslated
 * from its section of a .lng table. It also covers the fallback to built-in German texts,
 * formatting, Qt's own key and button names, the style glyphs and dump mode. Tests write small
 * tables into the fixture's lang folder, build a localizer on that folder and install it with
 * LocalizerInstallation, so the global GetText, LookupText and FormatText go through it for that
 * scope. Table keys combine a widget's object name with a property inside the form's section.
 * TDlgProbe declares Q_OBJECT, which is why the moc output is included at the end.
 */
#include "core/localisation/Localizer.h"

#include "core/localisation/LocalizerForm.h"
#include "core/localisation/PlatformTexts.h"
#include "platform/LocalizedError.h"
#include "platform/Settings.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// A dialog as a form designer would leave it, with German texts.
class TDlgProbe : public TLocalizerForm
{
    Q_OBJECT

public:
    // Builds a form named DlgProbe with one widget of each kind the translator handles. Table keys
    // are the object name plus a property, as in cmdNeu.Caption or cbArt.Items0, and are read from
    // the [TDlgProbe] section.
    explicit TDlgProbe(QWidget *parent = nullptr)
        : TLocalizerForm(parent)
    {
        setObjectName(QStringLiteral("DlgProbe"));
        setWindowTitle(QStringLiteral("Probe"));
        button = new QPushButton(QStringLiteral("Neu"), this);
        button->setObjectName(QStringLiteral("cmdNeu"));
        label = new QLabel(QStringLiteral("Eine Zeile"), this);
        label->setObjectName(QStringLiteral("lblText"));
        combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cbArt"));
        combo->addItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("lbListe"));
        list->addItems({ QStringLiteral("eins"), QStringLiteral("zwei") });
        // Without an object name this label has no key, so no table entry can reach it and it
        // keeps its text.
        auto *unnamed = new QLabel(QStringLiteral("ohne Namen"), this);
        Q_UNUSED(unnamed);
        // An action rather than a widget, translated through its object name like the rest.
        action = new QAction(QStringLiteral("&Öffnen"), this);
        action->setObjectName(QStringLiteral("mnuOeffnen"));
        tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("pcSeiten"));
        // Created without a parent, because addTab reparents it. The tab's text is keyed by the
        // page's name, tsAllgemein.Caption, not by the tab widget's name.
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("tsAllgemein"));
        tabs->addTab(page, QStringLiteral("Allgemein"));
    }

    // Counts the calls, so tests can check that the hook runs once per translation and not once
    // per widget.
    void AfterTranslate() override { ++afterTranslateCalls; }

    QPushButton *button;
    QLabel *label;
    QComboBox *combo;
    QListWidget *list;
    QAction *action;
    QTabWidget *tabs;
    int afterTranslateCalls = 0;
};

// Each test gets its own settings file and its own folder of language tables.
class LocalizerTest : public TempDirTest
{
protected:
    // The base SetUp runs first, so path() already points into the new folder when the lang
    // subfolder is made there.
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(tableFolder()));
    }

    QString tableFolder() const { return path(QStringLiteral("lang")); }

    // Writes raw bytes into <code>.lng in the table folder; an ASSERT failure returns only from
    // this helper.
    void writeTable(const char *code, const QByteArray &text) const
    {
        QFile file(tableFolder() + QStringLiteral("/%1.lng").arg(QLatin1String(code)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The settings file read by ChooseStartLanguage; the language index is kept under the key
    // Sprache in the unnamed section.
    TNZRegIniFile settings { path(QStringLiteral("Rondisc.ini")) };
};

TEST_F(LocalizerTest, StartLanguageComesFromTheSettingElseFromTheLocale)
{
    // stored is the Sprache value, or -99 for none, and locale is the desktop language; the last
    // three fields give the expected outcome: whether a table is loaded, the language index and
    // the text for Cancel.
    struct Case
    {
        int stored; // -99: nothing stored
        QLocale::Language locale;
        bool loaded;
        int language;
        const char *cancel;
    };
    const Case cases[] = {
        { -99, QLocale::English, true, 1, "Cancel" },
        // A desktop language the program does not speak, or none at all
        // (LANG=C.UTF-8): English.
        { -99, QLocale::Japanese, true, 1, "Cancel" },
        { -99, QLocale::C, true, 1, "Cancel" },
        { -99, QLocale::Czech, true, 8, "Storno" },
        { 5, QLocale::English, true, 5, "Cancelar" },
        { 5, QLocale::Japanese, true, 5, "Cancelar" },
        { 12, QLocale::English, false, 0, "Abbrechen" },
        { -1, QLocale::English, false, 0, "Abbrechen" },
    };
    for (const Case &c : cases) {
        // Clears the stored value, so one case does not carry into the next.
        settings.EraseSection(QString());
        if (c.stored != -99)
            settings.WriteInteger(QString(), QStringLiteral("Sprache"), c.stored);
        TLocalizer localizer;
        // Installs this localizer for GetText and Qt's translate until the loop body ends.
        const LocalizerInstallation installed(localizer);
        // A stored value wins over the locale, and a stored 12 or -1 loads no table and leaves
        // German, with the locale ignored.
        localizer.ChooseStartLanguage(settings, QLocale(c.locale));
        EXPECT_EQ(localizer.HasLanguage(), c.loaded) << c.stored << " " << c.locale;
        EXPECT_EQ(localizer.CurrentLanguage(), c.language) << c.stored << " " << c.locale;
        EXPECT_EQ(GetText(QStringLiteral("IDS_mbCancel")), QString::fromUtf8(c.cancel))
            << c.stored << " " << c.locale;
        // The standard buttons of Qt's dialogs say the same.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel))
            << c.stored << " " << c.locale;
    }
    // The program reads the setting and never writes it.
    EXPECT_EQ(settings.ReadSection(QString()), QStringList { QStringLiteral("Sprache") });
}

TEST_F(LocalizerTest, SwitchingTranslatesEveryOpenFormByItsSection)
{
    // The keys cover a caption, a hint, a multi-line caption, item lists and a tab page. The
    // section appears twice; the second copy's cmdNeu.Caption and the unknown component must
    // change nothing.
    writeTable("eng",
        "[TDlgProbe]\n"
        "DlgProbe.Caption=Probe dialog\n"
        "cmdNeu.Caption=New\n"
        "cmdNeu.Hint=New|New file\n"
        "lblText.Caption=First#13##10#second\n"
        "cbArt.Items0=X\n"
        "cbArt.Items1=Y\n"
        "lbListe.Items0=one\n"
        "lbListe.Items1=two\n"
        "lbListe.Items2=three\n"
        "lbListe.Items3=four\n"
        "mnuOeffnen.Caption=&Open...\n"
        "mnuOeffnen.Hint=Open|Open a design file\n"
        "tsAllgemein.Caption=General\n"
        "[TDlgProbe]\n"
        "cmdNeu.Caption=second value loses\n"
        "Unbekannt.Caption=no such component\n");
    // Not in dump mode, with no dump file, and with the tables read from tableFolder().
    TLocalizer localizer(false, QString(), tableFolder());
    const LocalizerInstallation installed(localizer);
    TDlgProbe dialog;
    // No language is loaded yet, so translating keeps the designer's German texts but still calls
    // AfterTranslate.
    dialog.translateForm();
    EXPECT_EQ(dialog.afterTranslateCalls, 1);
    EXPECT_EQ(dialog.button->text(), QStringLiteral("Neu"));

    // Index 1 reads eng.lng; switching retranslates the open dialog, hence the second
    // AfterTranslate call.
    localizer.SwitchLanguage(1);
    EXPECT_EQ(dialog.afterTranslateCalls, 2);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Probe dialog"));
    EXPECT_EQ(dialog.button->text(), QStringLiteral("New"));
    // The Hint is split at '|': the part before it goes to the tool tip, the part after it to the
    // status tip.
    EXPECT_EQ(dialog.button->toolTip(), QStringLiteral("New"));
    EXPECT_EQ(dialog.button->statusTip(), QStringLiteral("New file"));
    // #13##10# in the table becomes a carriage return plus a line feed.
    EXPECT_EQ(dialog.label->text(), QStringLiteral("First\r\nsecond"));
    // Only Items0 and Items1 exist, so the combo keeps three entries and the third one stays c.
    EXPECT_EQ(dialog.combo->count(), 3);
    EXPECT_EQ(dialog.combo->itemText(0), QStringLiteral("X"));
    EXPECT_EQ(dialog.combo->itemText(1), QStringLiteral("Y"));
    EXPECT_EQ(dialog.combo->itemText(2), QStringLiteral("c"));
    // The list had two entries and the table gives four, so the list grows to match.
    ASSERT_EQ(dialog.list->count(), 4);
    EXPECT_EQ(dialog.list->item(3)->text(), QStringLiteral("four"));
    EXPECT_EQ(dialog.action->text(), QStringLiteral("&Open..."));
    EXPECT_EQ(dialog.action->statusTip(), QStringLiteral("Open a design file"));
    EXPECT_EQ(dialog.tabs->tabText(0), QStringLiteral("General"));
}

TEST_F(LocalizerTest, FormsAreTranslatedBeforeTheyAreFirstShown)
{
    writeTable("fra", "[TDlgProbe]\ncmdNeu.Caption=Nouveau\n");
    TLocalizer localizer(false, QString(), tableFolder());
    const LocalizerInstallation installed(localizer);
    // Switching before the dialog exists, so there is no open form to retranslate yet.
    localizer.SwitchLanguage(2);
    TDlgProbe dialog;
    EXPECT_FALSE(dialog.isTranslated());
    // Polishing, which happens before a widget is first shown, triggers the translation exactly
    // once.
    dialog.ensurePolished();
    EXPECT_TRUE(dialog.isTranslated());
    EXPECT_EQ(dialog.button->text(), QStringLiteral("Nouveau"));
    EXPECT_EQ(dialog.afterTranslateCalls, 1);
}

TEST_F(LocalizerTest, ANestedFormIsTranslatedFromItsOwnSection)
{
    writeTable("ita",
        "[TDlgProbe]\ncmdNeu.Caption=Nuovo\n"
        "[TNested]\ncmdNeu.Caption=Interno\n");
    TLocalizer localizer(false, QString(), tableFolder());
    const LocalizerInstallation installed(localizer);
    TDlgProbe outer;
    // inner is a TDlgProbe placed inside outer and has the same section name, so outer's
    // translation covers it.
    TDlgProbe inner(&outer);
    // A form given its own section name, TNested, and placed inside outer; its cmdNeu is looked up
    // in [TNested] even though outer also has a cmdNeu.
    TLocalizerForm nested(&outer, QStringLiteral("TNested"));
    auto *nestedButton = new QPushButton(QStringLiteral("Neu"), &nested);
    nestedButton->setObjectName(QStringLiteral("cmdNeu"));
    localizer.SwitchLanguage(3);
    EXPECT_EQ(outer.button->text(), QStringLiteral("Nuovo"));
    EXPECT_EQ(inner.button->text(), QStringLiteral("Nuovo"));
    EXPECT_EQ(nestedButton->text(), QStringLiteral("Interno"));
    EXPECT_EQ(inner.afterTranslateCalls, 1); // translated once, through its owner
}

TEST_F(LocalizerTest, AFailedSwitchLeavesTheGermanTexts)
{
    writeTable("eng", "[Default]\nIDS_mbCancel=Cancel\n");
    // A table that exists but cannot be read.
    ASSERT_TRUE(QDir().mkpath(tableFolder() + QStringLiteral("/spa.lng")));
    TLocalizer localizer(false, QString(), tableFolder());
    const LocalizerInstallation installed(localizer);
    localizer.SwitchLanguage(1);
    // eng is loaded first, so the failure below has to undo a language that was working.
    ASSERT_EQ(GetText(QStringLiteral("IDS_mbCancel")), QStringLiteral("Cancel"));
    try {
        // Language 4 reads spa.lng, which fails; the error text is the Localizer NoLanguageFile
        // text followed by the code.
        localizer.SwitchLanguage(4);
        FAIL() << "no error";
    } catch (const LocalizedError &error) {
        EXPECT_EQ(error.text(), QStringLiteral("Die Sprache wird nicht unterstützt: spa"));
    }
    // After the failure no table is loaded and lookups use the German built-ins again, although
    // CurrentLanguage still reports 4.
    EXPECT_FALSE(localizer.HasLanguage());
    EXPECT_EQ(GetText(QStringLiteral("IDS_mbCancel")), QStringLiteral("Abbrechen"));

    // Not available: nothing happens.
    localizer.SwitchLanguage(9);
    // Neither 9 nor 15 can be loaded here; both calls return quietly and leave CurrentLanguage at
    // 4.
    localizer.SwitchLanguage(15);
    EXPECT_FALSE(localizer.LanguageAvailable(9));
    EXPECT_EQ(localizer.CurrentLanguage(), 4);
}

TEST_F(LocalizerTest, LookupFallsBackToBuiltInTexts)
{
    // #13##10# decodes to CR LF, and #10# to LF alone.
    writeTable("eng", "[Default]\nIDS_ERROR=A problem has occurred:\nIDS_Zeilen=eins#13##10#zwei#10#drei\n");
    TLocalizer localizer(false, QString(), tableFolder());
    const LocalizerInstallation installed(localizer);
    localizer.SwitchLanguage(1);
    EXPECT_EQ(GetText(QStringLiteral("IDS_ERROR")), QStringLiteral("A problem has occurred:"));
    EXPECT_EQ(GetText(QStringLiteral("IDS_Zeilen")), QStringLiteral("eins\r\nzwei\ndrei"));
    // This key is missing from eng.lng, so the built-in German text is returned.
    EXPECT_EQ(GetText(QStringLiteral("IDS_NOPRINTER")),
        QStringLiteral("Auf Ihrem System muss mindestens ein Drucker(treiber) installiert sein."));
    // A key with no built-in text returns this fixed German notice instead of an empty string.
    EXPECT_EQ(GetText(QStringLiteral("IDS_GIBTESNICHT")), QStringLiteral("kein Defaultwert definiert"));

    RegisterDefault(QStringLiteral("IDS_NEU"), QStringLiteral("erste\r\nFassung"));
    // A second registration replaces the first; Defaults() keeps line breaks in the #13##10# form,
    // while GetText decodes them.
    RegisterDefault(QStringLiteral("IDS_NEU"), QStringLiteral("zweite\r\nFassung"));
    EXPECT_EQ(localizer.Defaults().ReadString(QStringLiteral("Default"), QStringLiteral("IDS_NEU"), {}),
        QStringLiteral("zweite#13##10#Fassung"));
    EXPECT_EQ(GetText(QStringLiteral("IDS_NEU")), QStringLiteral("zweite\r\nFassung"));
    // Registers into a named section instead of Default; LookupText reads the value back by
    // section and key.
    RegisterDefaultIn(QStringLiteral("TMaster"), QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(LookupText(QStringLiteral("TMaster"), QStringLiteral("x")), QStringLiteral("y"));
}

TEST_F(LocalizerTest, FormatTextFallsBackToTheUnformattedText)
{
    const TLocalizer localizer;
    // const_cast because LocalizerInstallation takes a non-const reference; no table is loaded, so
    // the German built-ins are formatted.
    const LocalizerInstallation installed(const_cast<TLocalizer &>(localizer));
    EXPECT_EQ(FormatText(QStringLiteral("IDS_LAST4DAT1"), { QStringLiteral("/a.rdk") }),
        QStringLiteral("Die Datei /a.rdk wurde nicht gefunden."));
    // With no argument for its %s, the text comes back unformatted instead of raising an error.
    EXPECT_EQ(FormatText(QStringLiteral("IDS_LAST4DAT1"), {}),
        QStringLiteral("Die Datei %s wurde nicht gefunden."));
    // One argument fills all three places in the filter text.
    EXPECT_EQ(FormatText(QStringLiteral("IDS_FILEFILTER"), { QStringLiteral("rdk") }),
        QStringLiteral("rdk-Datei (*.rdk)|*.rdk|Alle Dateien (*.*)|*.*"));
}

TEST_F(LocalizerTest, PlatformTextsFollowTheLanguage)
{
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    // Index 0 is German with no table, and Qt's key names and standard buttons still come out in
    // German.
    localizer.SwitchLanguage(0);
    const QKeySequence shortcuts(QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_PageUp));
    EXPECT_EQ(shortcuts.toString(QKeySequence::NativeText), QStringLiteral("Strg+Umsch+BildAuf"));
    EXPECT_EQ(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), QStringLiteral("Entf"));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));

    // After switching to 2, the French names apply where they exist, and Ctrl stays as it is.
    localizer.SwitchLanguage(2);
    EXPECT_EQ(QKeySequence(QKeyCombination(Qt::CTRL, Qt::Key_Delete)).toString(QKeySequence::NativeText),
        QStringLiteral("Ctrl+Suppr"));
    QMessageBox french;
    french.setStandardButtons(QMessageBox::No);
    EXPECT_EQ(french.button(QMessageBox::No)->text(), QStringLiteral("&Non"));
    // The caption for message boxes of each icon type, taken from the current language.
    EXPECT_EQ(MessageBoxCaption(QMessageBox::Warning), QStringLiteral("Avertissement"));
    EXPECT_EQ(MessageBoxCaption(QMessageBox::Question), QStringLiteral("Confirmation"));
}

TEST_F(LocalizerTest, StyleGlyphsAreSixteenPixelPictures)
{
    const TLocalizer localizer;
    for (const QImage *glyph :
        { &localizer.BoldGlyph(), &localizer.ItalicGlyph(), &localizer.UnderlineGlyph() }) {
        // Compares the device-independent size, so a high-DPI glyph with more pixels still passes.
        EXPECT_EQ(glyph->deviceIndependentSize().toSize(), QSize(16, 16));
        QImage canvas = ImageProbe::blank(16, 16);
        QPainter(&canvas).drawImage(0, 0, *glyph);
        // Drawing onto a blank canvas must ink more than 10 pixels, which rules out an empty
        // image.
        EXPECT_GT(ImageProbe::inkedCount(canvas), 10);
    }
    EXPECT_NE(localizer.BoldGlyph(), localizer.ItalicGlyph());
}

class DumpTest : public LocalizerTest
{
protected:
    // The dump goes to the test folder, so the real file next to the program is left alone.
    QString dumpFile() const { return path(QStringLiteral("rondisc.txt")); }
};

TEST_F(DumpTest, CollectsFormTextsAndKeepsWhatTheFileHad)
{
    {
        // An existing dump: one entry in a section no form touches, one the dialog will overwrite,
        // and one the dialog no longer has.
        TMyMemIniFile earlier;
        earlier.WriteString(
            QStringLiteral("TAlt"), QStringLiteral("cmdWeg.Caption"), QStringLiteral("bleibt"));
        earlier.WriteString(
            QStringLiteral("TDlgProbe"), QStringLiteral("cmdNeu.Caption"), QStringLiteral("veraltet"));
        earlier.WriteString(
            QStringLiteral("TDlgProbe"), QStringLiteral("cmdAlt.Caption"), QStringLiteral("bleibt auch"));
        ASSERT_TRUE(earlier.SaveToFile(dumpFile()));
    }
    writeTable("eng", "[TDlgProbe]\ncmdNeu.Caption=New\n");
    {
        // Dump mode: the texts of translated forms are gathered into dumpFile() and merged with
        // what the file already held.
        TLocalizer localizer(true, dumpFile(), tableFolder());
        const LocalizerInstallation installed(localizer);
        // Excludes a whole component first, then only the Items property of another one.
        localizer.ExcludeFromDump(QStringLiteral("TDlgProbe"), QStringLiteral("lbListe"));
        localizer.ExcludeFromDump(
            QStringLiteral("TDlgProbe"), QStringLiteral("cbArt"), QStringLiteral("Items"));
        TDlgProbe dialog;
        // Texts changed after construction; the dump records what the widgets hold at the moment
        // of translation.
        dialog.label->setText(QStringLiteral("zwei\r\nZeilen"));
        dialog.button->setToolTip(QStringLiteral("Neu"));
        dialog.button->setStatusTip(QStringLiteral("Neue Datei"));
        // Translating in dump mode is the step that records the form's texts.
        dialog.translateForm();
        // Dump mode refuses to load a language, so the German texts stay.
        localizer.SwitchLanguage(1); // no language in dump mode
        EXPECT_EQ(dialog.button->text(), QStringLiteral("Neu"));
        EXPECT_FALSE(localizer.HasLanguage());
    }
    // The localizer's scope has ended, and the checks below rely on the complete dump being on
    // disk by now.
    TMyMemIniFile dump;
    ASSERT_TRUE(dump.LoadFromFile(dumpFile()));
    const QString form = QStringLiteral("TDlgProbe");
    EXPECT_EQ(dump.ReadString(form, QStringLiteral("DlgProbe.Caption"), {}), QStringLiteral("Probe"));
    EXPECT_EQ(dump.ReadString(form, QStringLiteral("cmdNeu.Caption"), {}), QStringLiteral("Neu"));
    // The tool tip and the status tip are joined with '|', the reverse of the split made during
    // translation.
    EXPECT_EQ(dump.ReadString(form, QStringLiteral("cmdNeu.Hint"), {}), QStringLiteral("Neu|Neue Datei"));
    EXPECT_EQ(
        dump.ReadString(form, QStringLiteral("lblText.Caption"), {}), QStringLiteral("zwei#13##10#Zeilen"));
    EXPECT_EQ(dump.ReadString(form, QStringLiteral("mnuOeffnen.Caption"), {}), QStringLiteral("&Öffnen"));
    EXPECT_EQ(dump.ReadString(form, QStringLiteral("tsAllgemein.Caption"), {}), QStringLiteral("Allgemein"));
    // Entries from the earlier file survive, while the old value of cmdNeu.Caption was replaced.
    EXPECT_EQ(dump.ReadString(form, QStringLiteral("cmdAlt.Caption"), {}), QStringLiteral("bleibt auch"));
    EXPECT_EQ(dump.ReadString(QStringLiteral("TAlt"), QStringLiteral("cmdWeg.Caption"), {}),
        QStringLiteral("bleibt"));
    EXPECT_FALSE(dump.ValueExists(form, QStringLiteral("lbListe.Items0")));
    EXPECT_FALSE(dump.ValueExists(form, QStringLiteral("cbArt.Items0")));
    // The action had no tip set, so no Hint key is written for it.
    EXPECT_FALSE(dump.ValueExists(form, QStringLiteral("mnuOeffnen.Hint")));
    // Built-in texts go into the dump as well.
    EXPECT_EQ(
        dump.ReadString(QStringLiteral("Default"), QStringLiteral("XSmkcCtrl"), {}), QStringLiteral("Strg+"));
    EXPECT_EQ(dump.ReadString(QStringLiteral("Localizer"), QStringLiteral("NoLanguageFile"), {}),
        QStringLiteral("Die Sprache wird nicht unterstützt"));
}

TEST_F(DumpTest, DumpFileLiesNextToTheProgram)
{
    const TLocalizer localizer;
    // The default dump name is the program's folder plus the program's base name with .txt.
    EXPECT_EQ(localizer.DumpFileName(),
        QCoreApplication::applicationDirPath() + u'/'
            + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".txt"));
}

} // namespace

#include "LocalizerTest.moc"
