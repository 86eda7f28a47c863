#include "platform/KeychainPasswordStore.h"

#include <qt6keychain/keychain.h>

#include <QByteArray>
#include <QEventLoop>
#include <QString>
#include <QTimer>

namespace tavimo {

namespace {

// The entry's key is the account's GBK bytes in hex: any byte sequence makes a valid key.
QString entryKey(const std::string& account) {
    return QString::fromLatin1(
        QByteArray(account.data(), static_cast<qsizetype>(account.size())).toHex());
}

// Runs the job to its end in a local loop that takes no user input, so no handler of the
// window runs meanwhile. False when it failed or did not finish in time; an unfinished job
// is left to delete itself once the keyring answers.
bool runToEnd(QKeychain::Job* job, std::chrono::milliseconds patience) {
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    job->start();
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        job->setAutoDelete(true);
        return false;
    }
    return job->error() == QKeychain::NoError;
}

}  // namespace

KeychainPasswordStore::KeychainPasswordStore(std::chrono::milliseconds patience)
    : m_patience(patience) {}

bool KeychainPasswordStore::save(const std::string& account, const std::string& password) {
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService));
    job->setKey(entryKey(account));
    job->setBinaryData(QByteArray(password.data(), static_cast<qsizetype>(password.size())));
    const bool ok = runToEnd(job, m_patience);
    if (!job->autoDelete()) delete job;
    return ok;
}

std::optional<std::string> KeychainPasswordStore::load(const std::string& account) {
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kService));
    job->setKey(entryKey(account));
    std::optional<std::string> password;
    if (runToEnd(job, m_patience)) {
        const QByteArray data = job->binaryData();
        password = std::string(data.constData(), static_cast<std::size_t>(data.size()));
    }
    if (!job->autoDelete()) delete job;
    return password;
}

}  // namespace tavimo
