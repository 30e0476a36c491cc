#pragma once

#include "core/localisation/LocalizerForm.h"
#include "disc/CDDBConnect.h"

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TNZRegIniFile;

// "Optionen": the FreeDB server from the site list and the proxy. The proxy
// password goes to ProxyPasswords() (the user's keyring), never into the
// settings file.
class TDlgFreeDBOptionen : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgFreeDBOptionen";

    explicit TDlgFreeDBOptionen(QWidget *parent = nullptr);

    void Load(const TNZRegIniFile &settings);
    // What OK keeps: the proxy values, the chosen site line and the list.
    void Save(TNZRegIniFile &settings) const;

    // The site lines of the list, in order.
    QStringList SiteLines() const;
    // How a site line is shown: host and description.
    static QString SiteCaption(const QString &line);

    // "Serverliste neu übertragen": asks the server of this site line for
    // its list (the built-in server; tests use their own).
    QString SitesServerLine;
    int TimeoutMs;
    void FetchSites();
    bool FetchRunning() const { return bool(m_connection); }

    QCheckBox *cbProxy = nullptr;
    QLineEdit *edProxyServer = nullptr;
    QLineEdit *edProxyPort = nullptr;
    QLineEdit *edProxyUser = nullptr;
    QLineEdit *edProxyPassword = nullptr;
    QListWidget *lbServer = nullptr;
    QPushButton *BtnSites = nullptr;
    QPushButton *BtnStop = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnCancel = nullptr;

public slots:
    void done(int result) override;

private:
    void SetSites(const QStringList &lines, const QString &selected);
    void UpdateProxyControls();

    QPointer<TCDDBConnect> m_connection;
};
