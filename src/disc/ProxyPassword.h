#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Where the password of the CDDB proxy is kept: never in the settings file.
class ProxyPasswordStore
{
public:
    virtual ~ProxyPasswordStore() = default;
    // The password of |account| (see ProxyAccount), or nothing when none is
    // known.
    virtual std::optional<QString> Read(const QString &account) = 0;
    // Keeps the password; answers false when it is kept for this run only.
    virtual bool Write(const QString &account, const QString &password) = 0;
};

// "user@host:port", the name the password is kept under.
QString ProxyAccount(const QString &user, const QString &host, int port);

// Passwords in memory, for this run only.
class RunPasswordStore : public ProxyPasswordStore
{
public:
    std::optional<QString> Read(const QString &account) override;
    bool Write(const QString &account, const QString &password) override;

private:
    QHash<QString, QString> m_passwords;
};

// The user's keyring (the Secret Service through QtKeychain); a password it
// cannot keep, or that was given during this run, stays in memory until the
// program ends.
class KeyringPasswordStore : public ProxyPasswordStore
{
public:
    std::optional<QString> Read(const QString &account) override;
    bool Write(const QString &account, const QString &password) override;

private:
    RunPasswordStore m_run;
};

// The process-wide store: the installed one, else the keyring.
ProxyPasswordStore &ProxyPasswords();
// Makes |store| the one ProxyPasswords() answers while this object lives.
class ProxyPasswordInstallation
{
public:
    explicit ProxyPasswordInstallation(ProxyPasswordStore &store);
    ~ProxyPasswordInstallation();
    ProxyPasswordInstallation(const ProxyPasswordInstallation &) = delete;
    ProxyPasswordInstallation &operator=(const ProxyPasswordInstallation &) = delete;

private:
    ProxyPasswordStore *m_previous;
};
