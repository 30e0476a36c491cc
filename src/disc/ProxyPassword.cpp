/*
 * Keeps CDDB proxy passwords in memory or in the user's keyring through QtKeychain, and keeps each
 * password it reads or writes in the run store as well. Keyring jobs run synchronously in a local
 * event loop that a timer ends after KeyringWaitMs. ProxyPasswords() answers the store of the
 * newest living ProxyPasswordInstallation, or else a keyring store made on first use.
 */
#include "disc/ProxyPassword.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

const QString KeyringService = QStringLiteral("Rondisc CDDB proxy");
// A keyring that does not answer within this time counts as missing.
constexpr int KeyringWaitMs = 5000;

// Runs a keychain job to its end; false when it failed or did not finish.
bool RunJob(QKeychain::Job &job)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(KeyringWaitMs, &loop, &QEventLoop::quit);
    job.start();
    // When finished arrived during start(), the loop is never entered, so no wait for the timer
    // follows.
    if (!finished)
        loop.exec();
    return finished && job.error() == QKeychain::NoError;
}

// Returned by reference so that an installation can swap the pointer in place; null means no store
// is installed.
ProxyPasswordStore *&InstalledStore()
{
    static ProxyPasswordStore *store = nullptr;
    return store;
}

} // namespace

QString ProxyAccount(const QString &user, const QString &host, int port)
{
    // For example, user u, host h and port 3128 give "u@h:3128".
    return QStringLiteral("%1@%2:%3").arg(user, host).arg(port);
}

std::optional<QString> RunPasswordStore::Read(const QString &account)
{
    const auto found = m_passwords.constFind(account);
    if (found == m_passwords.cend())
        return std::nullopt;
    return *found;
}

bool RunPasswordStore::Write(const QString &account, const QString &password)
{
    m_passwords.insert(account, password);
    // False tells the caller that the password lasts only for this run.
    return false;
}

std::optional<QString> KeyringPasswordStore::Read(const QString &account)
{
    if (auto known = m_run.Read(account))
        return known;
    QKeychain::ReadPasswordJob job(KeyringService);
    job.setKey(account);
    if (!RunJob(job))
        return std::nullopt;
    // The password is cached, so later reads of the same account skip the keyring.
    m_run.Write(account, job.textData());
    return job.textData();
}

bool KeyringPasswordStore::Write(const QString &account, const QString &password)
{
    m_run.Write(account, password);
    // An empty password removes the keyring entry, and the answer is true whether or not the
    // removal succeeded.
    if (password.isEmpty()) {
        QKeychain::DeletePasswordJob job(KeyringService);
        job.setKey(account);
        RunJob(job);
        return true;
    }
    QKeychain::WritePasswordJob job(KeyringService);
    job.setKey(account);
    job.setTextData(password);
    return RunJob(job);
}

ProxyPasswordStore &ProxyPasswords()
{
    if (ProxyPasswordStore *store = InstalledStore())
        return *store;
    static KeyringPasswordStore keyring;
    return keyring;
}

// Saves the store installed before and puts |store| in its place; nested installations restore in
// reverse order as they are destroyed.
ProxyPasswordInstallation::ProxyPasswordInstallation(ProxyPasswordStore &store)
    : m_previous(std::exchange(InstalledStore(), &store))
{
}

ProxyPasswordInstallation::~ProxyPasswordInstallation()
{
    InstalledStore() = m_previous;
}
