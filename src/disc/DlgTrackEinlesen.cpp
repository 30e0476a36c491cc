/*
 * Builds the track-reading dialog: a three-column grid of number, title and length for the disc in
 * m_cd, buttons for a server lookup, stopping it, the options dialog and the home page, and the
 * OK/Cancel row. The constructor fills the grid through LoadTracks, which also takes titles from
 * the cache when it holds an entry. ReadFromServer checks the disc and the proxy password, then
 * runs one TCDDBConnect lookup. m_connection is set only during that lookup, and done, closeEvent
 * and the Stop button all depend on it. Contents reads the grid back once the dialog ends.
 */
#include "disc/DlgTrackEinlesen.h"

#include "core/localisation/Localizer.h"
#include "disc/CDDBConnect.h"
#include "disc/CDDBEntry.h"
#include "disc/DlgFreeDBMultiMatch.h"
#include "disc/DlgFreeDBOptionen.h"
#include "disc/FreeDBCache.h"
#include "disc/ProxyPassword.h"
#include "imaging/BusyCursor.h"
#include "platform/LocalizedError.h"
#include "platform/Settings.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Auto-default is off, so a focused button does not become the dialog's default and take Enter.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// QTableWidget items are editable by default; a read-only cell loses only that flag and stays
// enabled and selectable.
QTableWidgetItem *Cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

const QString TDlgTrackEinlesen::HomePage = QStringLiteral("https://gnudb.org/");

TDlgTrackEinlesen::TDlgTrackEinlesen(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
    , TimeoutMs(TCDDBConnect::DefaultTimeoutMs)
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("DlgTrackEinlesen"));
    setWindowTitle(QStringLiteral("Tracks einlesen"));
    // Three columns: number (0), title (1, stretched) and length (2). Widths 0 and 2 are measured
    // from sample text in the grid's font, so that three digits and a minutes:seconds time fit.
    grdTracks = new QTableWidget(0, 3, this);
    grdTracks->setObjectName(QStringLiteral("grdTracks"));
    Localizer().ExcludeFromDump(sectionName(), grdTracks->objectName()); // the disc's titles
    grdTracks->verticalHeader()->hide();
    grdTracks->horizontalHeader()->hide();
    grdTracks->setSelectionMode(QAbstractItemView::SingleSelection);
    const QFontMetrics metrics = grdTracks->fontMetrics();
    grdTracks->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral(" 888 ")));
    grdTracks->setColumnWidth(2, metrics.horizontalAdvance(QStringLiteral("55:55    ")));
    grdTracks->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    BtnEinlesen = MakeButton(this, "BtnEinlesen", QStringLiteral("Einlesen"));
    BtnStop = MakeButton(this, "BtnStop", QStringLiteral("Anhalten"));
    // Stop is enabled only while a lookup runs; SetControlsEnabled sets it opposite to the other
    // buttons.
    BtnStop->setEnabled(false);
    BtnOptionen = MakeButton(this, "BtnOptionen", QStringLiteral("Optionen..."));
    BtnHomepage = MakeButton(this, "BtnHomepage", QStringLiteral("gnudb.org"));
    connect(BtnEinlesen, &QPushButton::clicked, this, &TDlgTrackEinlesen::ReadFromServer);
    // The connection is reached through the QPointer, so a click when no lookup runs finds it null
    // and does nothing.
    connect(BtnStop, &QPushButton::clicked, this, [this] {
        if (m_connection)
            m_connection->Stop();
    });
    // The options dialog lives on the stack and writes the settings only on OK; ReadFromServer
    // reads them again through LoadSettings.
    connect(BtnOptionen, &QPushButton::clicked, this, [this] {
        TDlgFreeDBOptionen options(this);
        options.Load(Settings());
        if (options.exec() == QDialog::Accepted)
            options.Save(Settings());
    });
    // When the desktop cannot open the page, a localized message is shown instead.
    connect(BtnHomepage, &QPushButton::clicked, this, [this] {
        if (!QDesktopServices::openUrl(QUrl(HomePage)))
            ShowMessage(GetText(QStringLiteral("IDS_CDDBBROWSER")));
    });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : { BtnEinlesen, BtnStop, BtnOptionen, BtnHomepage })
        buttons->addWidget(button);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdTracks, 1);
    layout->addLayout(buttons);
    layout->addLayout(createOkCancelRow());
    // OK and Cancel are made by createOkCancelRow and found by object name, so that
    // SetControlsEnabled can disable them as well.
    BtnOK = findChild<QPushButton *>(QStringLiteral("BtnOK"));
    BtnCancel = findChild<QPushButton *>(QStringLiteral("BtnCancel"));
    resize(460, 420);
    LoadTracks();
}

TDlgTrackEinlesen::~TDlgTrackEinlesen() = default;

// Each track of m_cd gets a row numbered from 1, a placeholder title "TrackN" and a length as
// minutes and zero-padded seconds, e.g. 3 min 7 s shows as 3:07. Titles from the cache then
// replace the placeholders.
void TDlgTrackEinlesen::LoadTracks()
{
    const int tracks = m_cd.TrackCount();
    grdTracks->setRowCount(tracks);
    for (int row = 0; row < tracks; ++row) {
        const TMSF length = m_cd.TrackLength(row + 1);
        auto *number = Cell(QString::number(row + 1), false);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdTracks->setItem(row, 0, number);
        grdTracks->setItem(row, 1, Cell(QStringLiteral("Track%1").arg(row + 1), true));
        grdTracks->setItem(row, 2,
            Cell(QStringLiteral("%1:%2").arg(length.Minutes).arg(length.Seconds, 2, 10, QLatin1Char('0')), true));
    }
    // With no tracks, or a first track that is not audio, the cache is not consulted and the
    // placeholders stay.
    if (tracks == 0 || !m_cd.FirstTrackIsAudio())
        return;
    try {
        QStringList lines;
        const QString discId = m_cd.DiscIdText();
        // A cache miss leaves the placeholders; no server is asked here.
        if (!FreeDBCache().ReadEntry(discId, lines))
            return;
        TCDDBEntry entry;
        entry.Parse(lines, discId);
        PutTitles(entry.TrackTitles);
        Title = entry.Title;
        Artist = entry.Artist;
    } catch (const LocalizedError &) {
        // The titles stay numbered; "Einlesen" reports what is wrong.
    }
}

// Titles beyond the grid's rows are dropped and rows beyond the titles keep their text; e.g. 12
// titles on a 10-track grid set rows 0 to 9 only.
void TDlgTrackEinlesen::PutTitles(const QStringList &titles)
{
    for (int row = 0; row < titles.size() && row < grdTracks->rowCount(); ++row)
        grdTracks->item(row, 1)->setText(titles[row]);
}

// Title and length come from columns 1 and 2 as the user left them; the number column is not
// copied.
AudioCDContents TDlgTrackEinlesen::Contents() const
{
    AudioCDContents contents;
    contents.title = Title;
    contents.artist = Artist;
    for (int row = 0; row < grdTracks->rowCount(); ++row)
        contents.tracks.append({ grdTracks->item(row, 1)->text(), grdTracks->item(row, 2)->text() });
    return contents;
}

void TDlgTrackEinlesen::SetControlsEnabled(bool enabled)
{
    for (QPushButton *button : { BtnEinlesen, BtnOptionen, BtnHomepage, BtnOK, BtnCancel })
        button->setEnabled(enabled);
    BtnStop->setEnabled(!enabled);
}

void TDlgTrackEinlesen::ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

// A proxy user without a known password: ask for it, kept as the password
// store keeps it (the keyring, or this run only).
bool TDlgTrackEinlesen::AskProxyPassword()
{
    // A throwaway connection reads the stored proxy settings. With no proxy, no proxy user or a
    // password already known, there is nothing to ask and the lookup may go on.
    TCDDBConnect probe;
    probe.LoadSettings(Settings());
    if (probe.ProxyServer.isEmpty() || probe.ProxyUser.isEmpty() || !probe.ProxyPassword.isEmpty())
        return true;
    bool ok = false;
    const QString password = QInputDialog::getText(this, windowTitle(),
        FormatText(QStringLiteral("IDS_CDDBPROXYPWD"), { probe.ProxyUser, probe.ProxyServer }),
        QLineEdit::Password, QString(), &ok);
    // Cancelling the prompt returns false, and ReadFromServer then stops without a lookup.
    if (!ok)
        return false;
    // The password is stored under the account made of user, server and port.
    ProxyPasswords().Write(ProxyAccount(probe.ProxyUser, probe.ProxyServer, probe.ProxyPort), password);
    return true;
}

void TDlgTrackEinlesen::ReadFromServer()
{
    // A second click while a lookup runs is ignored.
    if (m_connection)
        return;
    try {
        {
            // The busy cursor covers only the disc check; its scope ends before any message or
            // prompt can appear.
            BusyCursor busy;
            m_cd.RequireAudioCD();
        }
        if (!AskProxyPassword())
            return;
    } catch (const LocalizedError &error) {
        ShowMessage(error.text());
        return;
    }
    // From here on the controls are disabled and m_connection is set. Both are undone below on
    // every path, because errors are caught into failure instead of leaving the method.
    SetControlsEnabled(false);
    // Title and artist are cleared first, so a lookup that finds nothing leaves them empty while
    // the grid keeps its titles.
    Title.clear();
    Artist.clear();
    auto *connection = new TCDDBConnect(this);
    m_connection = connection;
    QString failure;
    try {
        connection->LoadSettings(Settings());
        connection->TimeoutMs = TimeoutMs;
        // Several matching lines from the server are handed to ChooseFreeDBMatch with this dialog
        // as parent.
        connection->ChooseMatch = [this](const QStringList &lines) { return ChooseFreeDBMatch(this, lines); };
        TCDDBEntry entry;
        // When Lookup returns false, the grid keeps its current titles.
        if (connection->Lookup(entry, m_cd, FreeDBCache())) {
            PutTitles(entry.TrackTitles);
            Title = entry.Title;
            Artist = entry.Artist;
        }
    } catch (const LocalizedError &error) {
        failure = error.text();
    }
    // Clearing m_connection lets done and closeEvent end the dialog again; the connection object
    // itself is deleted later by the event loop.
    m_connection = nullptr;
    connection->deleteLater();
    SetControlsEnabled(true);
    // The error is shown only after the controls are enabled again.
    if (!failure.isEmpty())
        ShowMessage(failure);
}

void TDlgTrackEinlesen::done(int result)
{
    // Escape, the buttons and the window's close all end here.
    if (m_connection)
        return;
    TLocalizerForm::done(result);
}

// The window's close passes here before done; ignoring the event keeps the dialog open while
// m_connection is set.
void TDlgTrackEinlesen::closeEvent(QCloseEvent *event)
{
    if (m_connection) {
        event->ignore();
        return;
    }
    TLocalizerForm::closeEvent(event);
}
