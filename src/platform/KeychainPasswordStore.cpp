#include "platform/KeychainPasswordStore.h"

#include <qt6keychain/keychain.h>

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

namespace tavimo {

namespace {

// The entry's key is the account's GBK bytes in hex: any byte sequence makes a valid key.
QString entryKey(const std::string& account) {
    return QString::fromLatin1(
        QByteArray(account.data(), static_cast<qsizetype>(account.size())).toHex());
}

// Starts the job and hands `answer` either the finished job or, once `patience` has passed
// without an answer, nothing; whichever comes first, once. The job deletes itself when the
// keyring answers, however late.
void startJob(QKeychain::Job* job, std::chrono::milliseconds patience, QObject* context,
              std::function<void(const QKeychain::Job*)> answer) {
    auto pending = std::make_shared<std::function<void(const QKeychain::Job*)>>(std::move(answer));
    const auto answerOnce = [pending](const QKeychain::Job* finished) {
        if (!*pending) return;
        const auto call = std::exchange(*pending, nullptr);
        call(finished);
    };
    QObject::connect(job, &QKeychain::Job::finished, context, answerOnce);
    QTimer::singleShot(patience, context, [answerOnce] { answerOnce(nullptr); });
    job->start();
}

}  // namespace

KeychainPasswordStore::KeychainPasswordStore(std::chrono::milliseconds patience)
    : m_patience(patience) {}

void KeychainPasswordStore::save(const std::string& account, const std::string& password,
                                 Stored done) {
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService));
    job->setKey(entryKey(account));
    job->setBinaryData(QByteArray(password.data(), static_cast<qsizetype>(password.size())));
    startJob(job, m_patience, &m_answers, [done = std::move(done)](const QKeychain::Job* finished) {
        done(finished != nullptr && finished->error() == QKeychain::NoError);
    });
}

void KeychainPasswordStore::load(const std::string& account, Loaded done) {
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kService));
    job->setKey(entryKey(account));
    startJob(job, m_patience, &m_answers, [done = std::move(done)](const QKeychain::Job* finished) {
        if (finished == nullptr || finished->error() != QKeychain::NoError) {
            done(std::nullopt);
            return;
        }
        const QByteArray data =
            static_cast<const QKeychain::ReadPasswordJob*>(finished)->binaryData();
        done(std::string(data.constData(), static_cast<std::size_t>(data.size())));
    });
}

}  // namespace tavimo
