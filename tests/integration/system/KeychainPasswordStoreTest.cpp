// The keyring store against real Secret Services, never the one of the person running the
// tests: the private keyring of scripts/private-session.sh (test.sh runs everything inside
// it; run alone, the test starts one for itself), a session without any D-Bus, and a
// keyring that never answers. Cases that need another session run this program again as a
// child process in it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "platform/system/KeychainPasswordStore.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

using namespace std::chrono_literals;

constexpr const char* kChildMode = "TAVIMO_KEYCHAIN_CHILD";
constexpr int kBoundMs = 30000;  // far beyond any answer; only a hang reaches it

QByteArray childMode() { return qgetenv(kChildMode); }

// True only inside scripts/private-session.sh: its marker names the bus this process uses.
bool inPrivateKeyring() {
    const QByteArray marker = qgetenv("TAVIMO_PRIVATE_KEYRING");
    return !marker.isEmpty() && marker == qgetenv("DBUS_SESSION_BUS_ADDRESS");
}

QString currentTestFilter() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("--gtest_filter=%1.%2")
        .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()));
}

struct ChildRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
};

// Bounded: a child that hangs is killed and reported as unfinished.
ChildRun runChild(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    ChildRun run;
    run.finished =
        child.waitForFinished(2 * kBoundMs) && child.exitStatus() == QProcess::NormalExit;
    if (!run.finished) {
        child.kill();
        child.waitForFinished(5000);
    }
    run.exitCode = child.exitCode();
    run.output = child.readAll();
    return run;
}

// A home and runtime folder of the child's own: no keyring file touches the real ones.
QProcessEnvironment isolatedEnvironment(const QTemporaryDir& home, const char* mode) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildMode), QString::fromLatin1(mode));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "TAVIMO_PRIVATE_KEYRING"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// Passes when the child passed; skips when it skipped.
void expectChildPassed(const ChildRun& run) {
    ASSERT_TRUE(run.finished) << "the child hung:\n" << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    if (run.exitCode == 0 && run.output.contains("[  SKIPPED ]"))
        GTEST_SKIP() << run.output.toStdString();
}

// Whether the keyring kept the password; nothing when no answer came within `boundMs`.
std::optional<bool> saveAndWait(PasswordStore& store, const std::string& account,
                                const std::string& password, int boundMs = kBoundMs) {
    std::optional<bool> kept;
    store.save(account, password, [&](bool k) { kept = k; });
    (void)QTest::qWaitFor([&] { return kept.has_value(); }, boundMs);
    return kept;
}

// The answer, or "(no answer)" when none came within `boundMs`.
std::optional<std::string> loadAndWait(PasswordStore& store, const std::string& account,
                                       int boundMs = kBoundMs) {
    std::optional<std::optional<std::string>> answer;
    store.load(account, [&](std::optional<std::string> password) { answer = password; });
    (void)QTest::qWaitFor([&] { return answer.has_value(); }, boundMs);
    return answer ? *answer : std::optional<std::string>("(no answer)");
}

TEST(KeychainPasswordStore, RoundTripsGbkBytesThroughAPrivateSecretService) {
    if (!inPrivateKeyring()) {
        if (!childMode().isEmpty()) GTEST_SKIP() << "the private session has no keyring";
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        expectChildPassed(runChild(QStringLiteral(TAVIMO_PRIVATE_SESSION),
                                   {QCoreApplication::applicationFilePath(), currentTestFilter()},
                                   isolatedEnvironment(home, "private")));
        return;
    }
    KeychainPasswordStore store;
    const std::string account = "张三 & co"_gbk;
    const std::string password = "密 码\\\"\x01\xFF"_gbk;

    std::optional<bool> kept;
    store.save(account, password, [&](bool k) { kept = k; });
    EXPECT_FALSE(kept.has_value()) << "the store answered before the keyring could";
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, kBoundMs));
    ASSERT_TRUE(*kept);

    EXPECT_EQ(loadAndWait(store, account), password);
    EXPECT_EQ(loadAndWait(store, "李四"_gbk), std::nullopt) << "an account never saved";
    ASSERT_EQ(saveAndWait(store, account, "second"), true);
    EXPECT_EQ(loadAndWait(store, account), "second") << "a save replaces the entry";
}

TEST(KeychainPasswordStore, AnswersAtOnceWithoutAnyDBusSession) {
    if (childMode() == "nobus") {
        // Patience far beyond the parent's bound: only the keyring's own failure answers.
        KeychainPasswordStore store(200ms);
        EXPECT_EQ(saveAndWait(store, "me", "secret"), false);
        EXPECT_EQ(loadAndWait(store, "me"), std::nullopt);
        return;
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = isolatedEnvironment(home, "nobus");
    // No session bus address, no X display to autolaunch one from, no bus socket in the
    // runtime folder.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    expectChildPassed(
        runChild(QCoreApplication::applicationFilePath(), {currentTestFilter()}, environment));
}

// Owns the Secret Service's name and never answers a call, like a keyring stuck behind a
// prompt nobody can see.
class SilentService : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
    QString introspect(const QString&) const override { return {}; }
};

TEST(KeychainPasswordStore, AKeyringThatNeverAnswersCountsAsAbsentAfterThePatience) {
    if (childMode() == "silent") {
        SilentService silent;
        QDBusConnection bus = QDBusConnection::sessionBus();
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.secrets")));
        ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &silent,
                                              QDBusConnection::SubPath));
        // The bound stays below D-Bus's own call time-out (25 s): only the patience answers.
        KeychainPasswordStore store(200ms);
        EXPECT_EQ(saveAndWait(store, "me", "secret", 10000), false);
        EXPECT_EQ(loadAndWait(store, "me", 10000), std::nullopt);
        return;
    }
    const QString dbusRunSession =
        QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (dbusRunSession.isEmpty()) GTEST_SKIP() << "needs dbus-run-session for a bus of its own";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    expectChildPassed(runChild(
        dbusRunSession,
        {QStringLiteral("--"), QCoreApplication::applicationFilePath(), currentTestFilter()},
        isolatedEnvironment(home, "silent")));
}

}  // namespace
}  // namespace tavimo
