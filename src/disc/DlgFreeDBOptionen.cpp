/*
 * The options dialog for the CD database connection, covering the server list and the proxy. Load
 * fills the controls from settings and the password store, and Save writes them back in the same
 * keys. FetchSites fetches a new server list through a TCDDBConnect. While it runs, OK, Cancel and
 * the fetch button are disabled, and done() refuses to close the dialog. The built-in site line
 * always occupies the first row.
 */
#include "disc/DlgFreeDBOptionen.h"

#include "core/localisation/Localizer.h"
#include "disc/CDDBConnect.h"
#include "disc/CDDBEntry.h"
#include "disc/ProxyPassword.h"
#include "platform/LocalizedError.h"
#include "platform/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString FreeDBSection = QStringLiteral("freedb");
// Save writes one key per site line, numbered from 101.
const QString SitesSection = QStringLiteral("freedb\\Sites");
// A function, not a constant: the site line is a static of another source,
// which need not be initialised before this one's statics.
QString BuiltInHost()
{
    // The host is word 1 of the built-in site line, as CDDBWord counts words. SetSites uses it to
    // keep out fetched duplicates of the built-in site.
    return CDDBWord(TCDDBConnect::BuiltInSiteLine, 1);
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

QLineEdit *MakeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Word 2 is compared case-insensitively. FetchSites keeps only lines for which this is "http" or
// "https".
bool IsWebSite(const QString &line)
{
    const QString protocol = CDDBWord(line, 2).toLower();
    return protocol == QLatin1String("http") || protocol == QLatin1String("https");
}

} // namespace

TDlgFreeDBOptionen::TDlgFreeDBOptionen(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
    , SitesServerLine(TCDDBConnect::BuiltInSiteLine)
    , TimeoutMs(TCDDBConnect::DefaultTimeoutMs)
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("DlgFreeDBOptionen"));
    setWindowTitle(QStringLiteral("Optionen"));

    auto *servers = new QGroupBox(QStringLiteral("FreeDB-Server"), this);
    servers->setObjectName(QStringLiteral("gbServer"));
    lbServer = new QListWidget(servers);
    lbServer->setObjectName(QStringLiteral("lbServer"));
    Localizer().ExcludeFromDump(sectionName(), lbServer->objectName()); // site lines, not texts
    BtnSites = new QPushButton(QStringLiteral("Serverliste neu übertragen"), servers);
    BtnSites->setObjectName(QStringLiteral("BtnSites"));
    // Without autoDefault, Enter does not start a fetch or a stop.
    BtnSites->setAutoDefault(false);
    BtnStop = new QPushButton(QStringLiteral("Anhalten"), servers);
    BtnStop->setObjectName(QStringLiteral("BtnStop"));
    BtnStop->setAutoDefault(false);
    BtnStop->setEnabled(false);
    auto *serverButtons = new QHBoxLayout;
    serverButtons->addWidget(BtnSites);
    serverButtons->addWidget(BtnStop);
    serverButtons->addStretch();
    auto *serverLayout = new QVBoxLayout(servers);
    serverLayout->addWidget(lbServer, 1);
    serverLayout->addLayout(serverButtons);

    auto *proxy = new QGroupBox(QStringLiteral("Proxy"), this);
    proxy->setObjectName(QStringLiteral("gbProxy"));
    cbProxy = new QCheckBox(QStringLiteral("ProxyServer verwenden"), proxy);
    cbProxy->setObjectName(QStringLiteral("cbProxy"));
    edProxyServer = MakeEdit(proxy, "edProxyServer");
    edProxyPort = MakeEdit(proxy, "edProxyPort");
    // Port numbers are limited to 1 through 65535.
    edProxyPort->setValidator(new QIntValidator(1, 65535, edProxyPort));
    edProxyUser = MakeEdit(proxy, "edProxyUser");
    edProxyPassword = MakeEdit(proxy, "edProxyPassword");
    edProxyPassword->setEchoMode(QLineEdit::Password);
    auto *grid = new QGridLayout(proxy);
    grid->addWidget(cbProxy, 0, 0, 1, 4);
    grid->addWidget(MakeLabel(proxy, "lblProxyServer", QStringLiteral("Server:"), edProxyServer), 1, 0);
    grid->addWidget(edProxyServer, 1, 1);
    grid->addWidget(MakeLabel(proxy, "lblProxyPort", QStringLiteral("Port:"), edProxyPort), 1, 2);
    grid->addWidget(edProxyPort, 1, 3);
    grid->addWidget(MakeLabel(proxy, "lblProxyUser", QStringLiteral("Benutzer:"), edProxyUser), 2, 0);
    grid->addWidget(edProxyUser, 2, 1);
    grid->addWidget(MakeLabel(proxy, "lblProxyPassword", QStringLiteral("Passwort:"), edProxyPassword), 2, 2);
    grid->addWidget(edProxyPassword, 2, 3);
    auto *note = new QLabel(QStringLiteral("Das Passwort wird im Schlüsselbund des Benutzers gespeichert, ohne "
                                           "Schlüsselbund nur bis zum Programmende."),
        proxy);
    note->setObjectName(QStringLiteral("lblPasswordNote"));
    note->setWordWrap(true);
    grid->addWidget(note, 3, 0, 1, 4);

    connect(cbProxy, &QCheckBox::toggled, this, [this] { UpdateProxyControls(); });
    connect(BtnSites, &QPushButton::clicked, this, &TDlgFreeDBOptionen::FetchSites);
    connect(BtnStop, &QPushButton::clicked, this, [this] {
        if (m_connection)
            m_connection->Stop();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(servers, 1);
    layout->addWidget(proxy);
    layout->addLayout(createOkCancelRow());
    // These buttons come from createOkCancelRow and are found by object name. FetchSites disables
    // them while it runs.
    BtnOK = findChild<QPushButton *>(QStringLiteral("BtnOK"));
    BtnCancel = findChild<QPushButton *>(QStringLiteral("BtnCancel"));
    // With no lines, the list holds just the built-in site, selected.
    SetSites({}, QString());
    UpdateProxyControls();
    resize(520, 460);
}

// Lines of fewer than 7 space-separated words are shown whole. Otherwise the caption is word 0
// plus words 6 onwards. For example, "h p 80 /x a b Some place" becomes "h Some place".
QString TDlgFreeDBOptionen::SiteCaption(const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.size() < 7)
        return line;
    return words[0] + QLatin1Char(' ') + words.mid(6).join(QLatin1Char(' '));
}

// Blank lines and lines containing the built-in host are dropped, and other duplicates are kept.
// The row whose full line equals |selected| becomes current, or the last such row if several
// match. With no match, row 0 is current.
void TDlgFreeDBOptionen::SetSites(const QStringList &lines, const QString &selected)
{
    lbServer->clear();
    QStringList all { TCDDBConnect::BuiltInSiteLine };
    for (const QString &line : lines) {
        if (!line.contains(BuiltInHost()) && !line.trimmed().isEmpty())
            all.append(line);
    }
    int current = 0;
    for (const QString &line : all) {
        auto *item = new QListWidgetItem(SiteCaption(line), lbServer);
        item->setData(Qt::UserRole, line);
        if (line == selected)
            current = lbServer->count() - 1;
    }
    lbServer->setCurrentRow(current);
}

// Returns the full stored lines, not the captions, starting with the built-in one.
QStringList TDlgFreeDBOptionen::SiteLines() const
{
    QStringList lines;
    for (int row = 0; row < lbServer->count(); ++row)
        lines.append(lbServer->item(row)->data(Qt::UserRole).toString());
    return lines;
}

void TDlgFreeDBOptionen::UpdateProxyControls()
{
    const bool on = cbProxy->isChecked();
    for (QLineEdit *edit : { edProxyServer, edProxyPort, edProxyUser, edProxyPassword })
        edit->setEnabled(on);
}

// Defaults are proxy off and port "80". The password is looked up only when both user and server
// are filled in. Its account uses port 80 when the port text is not a number, and a missing entry
// gives an empty box.
void TDlgFreeDBOptionen::Load(const TNZRegIniFile &settings)
{
    cbProxy->setChecked(settings.ReadBool(FreeDBSection, QStringLiteral("UseProxy"), false));
    edProxyServer->setText(settings.ReadString(FreeDBSection, QStringLiteral("Proxyserver"), QString()));
    edProxyPort->setText(settings.ReadString(FreeDBSection, QStringLiteral("Proxyport"), QStringLiteral("80")));
    edProxyUser->setText(settings.ReadString(FreeDBSection, QStringLiteral("ProxyUser"), QString()));
    if (!edProxyUser->text().isEmpty() && !edProxyServer->text().isEmpty()) {
        bool ok = false;
        const int port = edProxyPort->text().toInt(&ok);
        const QString account = ProxyAccount(edProxyUser->text(), edProxyServer->text(), ok ? port : 80);
        edProxyPassword->setText(ProxyPasswords().Read(account).value_or(QString()));
    }
    QStringList sites;
    for (const QString &name : settings.ReadSection(SitesSection))
        sites.append(settings.ReadString(SitesSection, name, QString()));
    SetSites(sites, settings.ReadString(FreeDBSection, QStringLiteral("Server"), TCDDBConnect::BuiltInSiteLine));
    // setChecked emits toggled only on a change, so the edit boxes are updated here explicitly.
    UpdateProxyControls();
}

void TDlgFreeDBOptionen::Save(TNZRegIniFile &settings) const
{
    bool ok = false;
    const int port = edProxyPort->text().toInt(&ok);
    settings.WriteBool(FreeDBSection, QStringLiteral("UseProxy"), cbProxy->isChecked());
    settings.WriteString(FreeDBSection, QStringLiteral("Proxyserver"), edProxyServer->text().trimmed());
    settings.WriteString(FreeDBSection, QStringLiteral("Proxyport"), edProxyPort->text().trimmed());
    settings.WriteString(FreeDBSection, QStringLiteral("ProxyUser"), edProxyUser->text());
    // Older versions kept the password here, scrambled: no more.
    settings.DeleteKey(FreeDBSection, QStringLiteral("ProxyPWD"));
    // Written under the same user, server and port account that Load reads from. Nothing is
    // written without a user and a server.
    if (!edProxyUser->text().isEmpty() && !edProxyServer->text().trimmed().isEmpty()) {
        ProxyPasswords().Write(
            ProxyAccount(edProxyUser->text(), edProxyServer->text().trimmed(), ok ? port : 80),
            edProxyPassword->text());
    }
    // Without a current row, the built-in line is stored as the chosen server.
    const QListWidgetItem *current = lbServer->currentItem();
    settings.WriteString(FreeDBSection, QStringLiteral("Server"),
        current ? current->data(Qt::UserRole).toString() : TCDDBConnect::BuiltInSiteLine);
    // Erasing first means rows no longer in the list do not linger. Three lines, for example, are
    // written as keys 101, 102 and 103.
    settings.EraseSection(SitesSection);
    const QStringList lines = SiteLines();
    for (int i = 0; i < lines.size(); ++i)
        settings.WriteString(SitesSection, QString::number(101 + i), lines[i]);
}

// A second call during a fetch is ignored. m_connection being set lets the Stop button reach the
// fetch and makes done() refuse to close the dialog.
void TDlgFreeDBOptionen::FetchSites()
{
    if (m_connection)
        return;
    for (QPushButton *button : { BtnSites, BtnOK, BtnCancel })
        button->setEnabled(false);
    BtnStop->setEnabled(true);
    auto *connection = new TCDDBConnect(this);
    m_connection = connection;
    QString failure;
    QStringList sites;
    try {
        // The proxy comes from the saved settings. Server and CGI path are reset to the built-in
        // ones before the site line is applied.
        connection->LoadSettings(Settings()); // for the proxy
        connection->Server = TCDDBConnect::BuiltInServer;
        connection->CGIPath = TCDDBConnect::DefaultCGIPath;
        connection->ApplySiteLine(SitesServerLine);
        connection->TimeoutMs = TimeoutMs;
        QStringList lines = connection->GetSites();
        // Only status 210 replaces the list. The status line and a trailing "." are stripped, and
        // then only web sites are kept. Any other status leaves the list as it was, with no
        // message.
        if (connection->StatusCode() == 210) {
            lines.removeFirst();
            if (!lines.isEmpty() && lines.last() == QLatin1String("."))
                lines.removeLast();
            for (const QString &line : std::as_const(lines)) {
                if (IsWebSite(line))
                    sites.append(line);
            }
        }
    } catch (const LocalizedError &error) {
        // A LocalizedError leaves the list unchanged and shows its text in a warning.
        failure = error.text();
    }
    // m_connection is cleared before the buttons come back, so done() accepts closing again.
    m_connection = nullptr;
    connection->deleteLater();
    for (QPushButton *button : { BtnSites, BtnOK, BtnCancel })
        button->setEnabled(true);
    BtnStop->setEnabled(false);
    if (!failure.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), failure, QMessageBox::Ok, this);
        box.exec();
        return;
    }
    if (!sites.isEmpty()) {
        SetSites(sites, QString());
        lbServer->setCurrentRow(0);
    }
}

// While a fetch is running, OK, Cancel and Escape cannot close the dialog.
void TDlgFreeDBOptionen::done(int result)
{
    if (m_connection)
        return;
    TLocalizerForm::done(result);
}
