// The keyring store against a real Secret Service (gnome-keyring in a D-Bus session of its own)
// and against a desktop without any D-Bus session. Each case runs this program again as a
// child process, so the child's D-Bus environment is exactly the one the case sets up.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/KeychainPasswordStore.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

constexpr const char* kChildMode = "TAVIMO_KEYCHAIN_CHILD";
constexpr int kSkipped = 77;  // the child's script could not start a keyring

QByteArray childMode() { return qgetenv(kChildMode); }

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
                  const QProcessEnvironment& environment, int boundMs) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    ChildRun run;
    run.finished = child.waitForFinished(boundMs) && child.exitStatus() == QProcess::NormalExit;
    if (!run.finished) {
        child.kill();
        child.waitForFinished(5000);
    }
    run.exitCode = child.exitCode();
    run.output = child.readAll();
    return run;
}

// A home and runtime folder of the child's own: the keyring files never touch the real ones.
QProcessEnvironment isolatedEnvironment(const QTemporaryDir& home, const char* mode) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildMode), QString::fromLatin1(mode));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    if (!environment.contains(QStringLiteral("DISPLAY"))) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    return environment;
}

TEST(KeychainPasswordStore, RoundTripsGbkBytesThroughASecretService) {
    if (childMode() == "keyring") {
        KeychainPasswordStore store;
        const std::string account = "张三 & co"_gbk;
        const std::string password = "密 码\\\"\x01\xFF"_gbk;
        ASSERT_TRUE(store.save(account, password));
        EXPECT_EQ(store.load(account), password);
        EXPECT_EQ(store.load("李四"_gbk), std::nullopt) << "an account never saved";
        ASSERT_TRUE(store.save(account, "second"));
        EXPECT_EQ(store.load(account), "second") << "a save replaces the entry";
        return;
    }
    const QString dbusRunSession =
        QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString keyringDaemon =
        QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (dbusRunSession.isEmpty() || keyringDaemon.isEmpty()) {
        GTEST_SKIP() << "needs dbus-run-session and gnome-keyring-daemon for a Secret Service";
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // An empty password line on stdin creates and unlocks the login keyring: no prompt needed.
    const QString script =
        QStringLiteral(
            "printf '\\n' | \"$1\" --unlock --components=secrets >/dev/null || exit %1\n"
            "exec \"$2\" \"$3\"")
            .arg(kSkipped);
    const ChildRun run = runChild(dbusRunSession,
                                  {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                                   script, QStringLiteral("sh"), keyringDaemon,
                                   QCoreApplication::applicationFilePath(), currentTestFilter()},
                                  isolatedEnvironment(home, "keyring"), 60000);
    ASSERT_TRUE(run.finished) << "the keyring child hung:\n" << run.output.toStdString();
    if (run.exitCode == kSkipped) {
        GTEST_SKIP() << "gnome-keyring-daemon did not start:\n" << run.output.toStdString();
    }
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

TEST(KeychainPasswordStore, FailsAtOnceWithoutAnyDBusSession) {
    if (childMode() == "nobus") {
        // Patience far beyond the parent's bound: a call that waits for an answer shows as a hang.
        KeychainPasswordStore store(std::chrono::minutes(5));
        EXPECT_FALSE(store.save("me", "secret"));
        EXPECT_EQ(store.load("me"), std::nullopt);
        return;
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = isolatedEnvironment(home, "nobus");
    // No session bus address, no X display to autolaunch one from, no bus socket in the
    // runtime folder.
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ChildRun run = runChild(QCoreApplication::applicationFilePath(), {currentTestFilter()},
                                  environment, 30000);
    ASSERT_TRUE(run.finished) << "the keyring call hung without D-Bus:\n"
                              << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

}  // namespace
}  // namespace tavimo
