#include "platform/system/KeychainPasswordStore.h"

#include <qt6keychain/keychain.h>

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tavimo {

namespace {

// The entry's key is the account's GBK bytes in hex: any byte sequence makes a valid key.
QString entryKey(const std::string& account) {
    return QString::fromLatin1(
        QByteArray(account.data(), static_cast<qsizetype>(account.size())).toHex());
}

// Starts the job and hands `answer` what `read` takes from the finished job or, once
// `patience` has passed without an answer, `missing`; whichever comes first, once. The
// answer runs from the event loop on its own, not inside the library's signal, so whatever
// it starts (a note, an unattended run) never holds up the library's next job. The job
// deletes itself when the keyring answers, however late.
template <typename Result>
void startJob(QKeychain::Job* job, std::chrono::milliseconds patience, QObject* context,
              Result (*read)(const QKeychain::Job&), Result missing,
              std::function<void(Result)> answer) {
    auto pending = std::make_shared<std::function<void(Result)>>(std::move(answer));
    const auto answerOnce = [pending](Result result) {
        if (!*pending) return;
        const auto call = std::exchange(*pending, nullptr);
        call(std::move(result));
    };
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [context, read, answerOnce](QKeychain::Job* finished) {
                         QMetaObject::invokeMethod(
                             context,
                             [answerOnce, result = read(*finished)] { answerOnce(result); },
                             Qt::QueuedConnection);
                     });
    QTimer::singleShot(patience, context, [answerOnce, missing] { answerOnce(missing); });
    job->start();
}

bool wasKept(const QKeychain::Job& job) { return job.error() == QKeychain::NoError; }

struct PasswordAnswer {
    std::optional<std::string> password;
    bool keyringAbsent = false;
};

PasswordAnswer passwordRead(const QKeychain::Job& job) {
    switch (job.error()) {
        case QKeychain::NoError: {
            const QByteArray data =
                static_cast<const QKeychain::ReadPasswordJob&>(job).binaryData();
            return {std::string(data.constData(), static_cast<std::size_t>(data.size())), false};
        }
        case QKeychain::EntryNotFound:
            return {std::nullopt, false};
        default:
            // No Secret Service on the bus, a keyring that stayed locked, any other failure of
            // the keyring itself.
            return {std::nullopt, true};
    }
}

}  // namespace

KeychainPasswordStore::KeychainPasswordStore(std::chrono::milliseconds patience)
    : m_patience(patience) {}

void KeychainPasswordStore::save(const std::string& account, const std::string& password,
                                 Stored done) {
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService));
    job->setKey(entryKey(account));
    job->setBinaryData(QByteArray(password.data(), static_cast<qsizetype>(password.size())));
    startJob<bool>(job, m_patience, &m_answers, wasKept, false, std::move(done));
}

void KeychainPasswordStore::load(const std::string& account, Loaded done) {
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kService));
    job->setKey(entryKey(account));
    startJob<PasswordAnswer>(job, m_patience, &m_answers, passwordRead, {std::nullopt, true},
                             [this, done = std::move(done)](PasswordAnswer answer) {
                                 m_keyringAbsent = answer.keyringAbsent;
                                 done(std::move(answer.password));
                             });
}

}  // namespace tavimo
