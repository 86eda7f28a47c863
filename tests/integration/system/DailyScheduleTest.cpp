// "每天自动运行" against a stand-in systemctl (a script that notes its arguments): the timer's
// drop-in, the commands in their order, the way back to the time written, and the cron line
// where no user systemd runs, quoted so that cron's shell runs exactly the program. Nothing
// reaches the runner's own systemd or config folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include "integration/support/SystemctlStandIn.h"
#include "platform/preferences/DailyScheduleBox.h"
#include "support/SystemSeams.h"

namespace tavimo {
namespace {

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(DailySchedule, EnablingWritesTheTimeAndEnablesTheTimer) {
    StandIn systemctl(0, "enabled");
    DailySchedule schedule = systemctl.schedule();

    const DailySchedule::Outcome outcome = schedule.apply(true, QTime(7, 5));

    EXPECT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QString::fromUtf8("已设置：每天 07:05 自动运行"));
    EXPECT_EQ(readText(systemctl.dir.filePath(
                  QStringLiteral("config/systemd/user/tavimo.timer.d/schedule.conf"))),
              QString::fromUtf8("# Written by Tavimo's preferences (每天自动运行).\n[Timer]\n"
                                "OnCalendar=\nOnCalendar=*-*-* 07:05:00\nPersistent=true\n"));
    EXPECT_EQ(systemctl.called(),
              (QStringList{QStringLiteral("--user daemon-reload"),
                           QStringLiteral("--user enable --now tavimo.timer")}));

    const DailySchedule::State now = schedule.current();
    EXPECT_TRUE(now.enabled);
    EXPECT_EQ(now.time, QTime(7, 5)) << "read back from the drop-in";
}

TEST(DailySchedule, DisablingKeepsTheTimeAndDisablesTheTimer) {
    StandIn systemctl;
    DailySchedule schedule = systemctl.schedule();
    const DailySchedule::Outcome outcome = schedule.apply(false, QTime(21, 45));
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(systemctl.called().last(), QStringLiteral("--user disable --now tavimo.timer"));
    EXPECT_FALSE(schedule.current().enabled);
    EXPECT_EQ(schedule.current().time, QTime(21, 45));
}

TEST(DailySchedule, WithoutAUserSystemdItShowsTheCronLineAndEnablesNothing) {
    StandIn systemctl(1);
    DailySchedule schedule = systemctl.schedule();
    const DailySchedule::Outcome outcome = schedule.apply(true, QTime(6, 30));
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("No medium found")));
    EXPECT_TRUE(outcome.message.contains(schedule.cronLine(QTime(6, 30))));
    EXPECT_TRUE(schedule.cronLine(QTime(6, 30)).startsWith(QStringLiteral("30 6 * * * ")));
    EXPECT_TRUE(schedule.cronLine(QTime(6, 30))
                    .endsWith(QStringLiteral("'/usr/lib/tavimo/tavimo' --auto")));
    EXPECT_EQ(systemctl.called(), QStringList{QStringLiteral("--user daemon-reload")});
}

// Sets an environment variable of this process for one test and puts the old state back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name), m_was(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(m_name, value);
    }
    ~ScopedVariable() {
        if (m_was) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    bool m_was;
    QByteArray m_old;
};

TEST(DailySchedule, TheCronLineQuotesEachWord) {
    StandIn systemctl;
    const DailySchedule schedule = systemctl.schedule();
    {
        const ScopedVariable runtime("XDG_RUNTIME_DIR", "/run/user/1000");
        EXPECT_EQ(schedule.cronLine(QTime(6, 30)),
                  QStringLiteral("30 6 * * * XDG_RUNTIME_DIR='/run/user/1000' "
                                 "DBUS_SESSION_BUS_ADDRESS='unix:path=/run/user/1000/bus' "
                                 "'/usr/lib/tavimo/tavimo' --auto"));
    }
    const ScopedVariable runtime("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(schedule.cronLine(QTime(23, 5)),
              QStringLiteral("5 23 * * * '/usr/lib/tavimo/tavimo' --auto"));
}

// The command cron runs for a crontab line: after the five time fields, up to the first bare %
// (what follows would go to its standard input), each \% read as % (cron's own rule; a
// backslash before any other character stays, with that character).
struct CronCommand {
    QString command;
    bool cut = false;  // a bare % ended it
};
CronCommand asCronReadsIt(const QString& line) {
    const auto blank = [&](qsizetype i) {
        return i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t'));
    };
    qsizetype i = 0;
    for (int field = 0; field < 5; ++field) {
        while (blank(i)) ++i;
        while (i < line.size() && !blank(i)) ++i;
    }
    while (blank(i)) ++i;
    CronCommand cron;
    bool escaped = false;
    for (; i < line.size(); ++i) {
        const QChar c = line[i];
        if (escaped) {
            if (c == QLatin1Char('%')) cron.command.chop(1);  // the backslash goes
            cron.command += c;
            escaped = false;
        } else if (c == QLatin1Char('\\')) {
            cron.command += c;
            escaped = true;
        } else if (c == QLatin1Char('%')) {
            cron.cut = true;
            break;
        } else {
            cron.command += c;
        }
    }
    return cron;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// %XX back to its byte, as D-Bus reads an address value.
QByteArray busUnescaped(const QByteArray& value) {
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            bytes += QByteArray::fromHex(value.mid(i + 1, 2));
            i += 2;
        } else {
            bytes += value[i];
        }
    }
    return bytes;
}

// Makes the program and the runtime folder under these names, runs the cron line as cron
// would and checks what the program was given.
void runsExactlyTheProgram(const QString& programFolderName, const QString& programName,
                           const QString& runtimeName) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString programFolder = base.filePath(programFolderName);
    const QString launcher = programFolder + QLatin1Char('/') + programName;
    const QString runtime = base.filePath(runtimeName);
    const QString records = base.filePath(QStringLiteral("records"));
    const QString workFolder = base.filePath(QStringLiteral("cwd"));
    for (const QString& folder : {programFolder, runtime, records, workFolder})
        ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();

    // The stand-in program writes down its arguments (each ended by a zero byte) and the two
    // variables the line gives it.
    QFile script(launcher);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        "#!/bin/sh\n"
        "printf '%s\\0' \"$@\" > \"$RECORDS/arguments\"\n"
        "printf '%s' \"$XDG_RUNTIME_DIR\" > \"$RECORDS/runtime\"\n"
        "printf '%s' \"$DBUS_SESSION_BUS_ADDRESS\" > \"$RECORDS/bus\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    StandIn systemctl;
    const DailySchedule schedule({systemctl.dir.filePath(QStringLiteral("systemctl")),
                                  systemctl.dir.filePath(QStringLiteral("units")), launcher});
    const QString line = schedule.cronLine(QTime(6, 30));
    ASSERT_TRUE(line.startsWith(QStringLiteral("30 6 * * * "))) << line.toStdString();
    ASSERT_FALSE(line.contains(QLatin1Char('\n'))) << "a crontab entry is one line";

    const CronCommand cron = asCronReadsIt(line);
    EXPECT_FALSE(cron.cut) << "a bare % in: " << line.toStdString();

    // cron's environment is bare: the runtime folder reaches the program through the line.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("HOME"), workFolder);
    environment.insert(QStringLiteral("RECORDS"), records);
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(workFolder);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), cron.command});
    ASSERT_TRUE(shell.waitForFinished(15000));
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
    const QByteArray complaints = shell.readAllStandardError();
    EXPECT_EQ(shell.exitCode(), 0) << complaints.toStdString();
    EXPECT_EQ(complaints, QByteArray());
    QDirIterator files(base.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file = files.nextFileInfo();
        if (file.fileName() == QStringLiteral("pwned"))
            ADD_FAILURE() << "the line ran a command of a folder's name: " << line.toStdString();
    }

    EXPECT_EQ(readBytes(records + QStringLiteral("/arguments")), QByteArray("--auto\0", 7))
        << line.toStdString();
    EXPECT_EQ(readBytes(records + QStringLiteral("/runtime")), QFile::encodeName(runtime));
    const QByteArray bus = readBytes(records + QStringLiteral("/bus"));
    ASSERT_TRUE(bus.startsWith("unix:path=")) << bus.toStdString();
    EXPECT_FALSE(bus.contains(' ')) << "libdbus refuses a bare blank in an address";
    EXPECT_EQ(busUnescaped(bus.mid(10)), QFile::encodeName(runtime + QStringLiteral("/bus")));

    // libdbus itself reads the address back to the socket in the runtime folder.
    const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (!dbusSend.isEmpty()) {
        QProcess send;
        send.start(dbusSend,
                   {QStringLiteral("--bus=") + QString::fromLocal8Bit(bus),
                    QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                    QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer.Ping")});
        ASSERT_TRUE(send.waitForFinished(15000));
        const QByteArray said = send.readAllStandardError();
        EXPECT_TRUE(said.contains("Failed to connect to socket " +
                                  QFile::encodeName(runtime + QStringLiteral("/bus"))))
            << said.toStdString();
    }
}

// The line of `crontab -e`, as cron reads it and its /bin/sh runs it, starts the program at
// its path and nothing else, however the program's and the runtime folder are named: blanks,
// %, a quote, a backslash before %, $(…) and `…` are plain text. (The names without % and
// quote are those where an unquoted line would run the `touch`.)
TEST(DailySchedule, TheCronLineRunsExactlyTheProgramWhateverItsFoldersAreCalled) {
    const struct {
        const char* programFolder;
        const char* program;
        const char* runtime;
    } cases[] = {
        {"用户 it's 100% 5\\%d $(touch pwned) `touch pwned`; touch pwned",
         "tavimo %1 %s $(touch pwned)", "run time 50%1 it's $(touch pwned)"},
        {"my programs $(touch pwned) `touch pwned`; touch pwned", "tavimo;touch pwned",
         "run time $(touch pwned)"},
    };
    for (const auto& names : cases) {
        SCOPED_TRACE(names.programFolder);
        runsExactlyTheProgram(QString::fromUtf8(names.programFolder),
                              QString::fromUtf8(names.program), QString::fromUtf8(names.runtime));
    }
}

// A pipe where the timer's time file should be: reading the state does not wait for a writer,
// the default time stands, and OK's write puts a file in its place.
TEST(DailySchedule, APipeInPlaceOfTheTimeFileHoldsNothing) {
    StandIn systemctl;
    DailySchedule schedule = systemctl.schedule();
    QDir().mkpath(QFileInfo(schedule.dropInPath()).path());
    ASSERT_TRUE(test::makeNamedPipe(schedule.dropInPath().toStdString()));
    EXPECT_EQ(schedule.current().time, QTime(8, 30));
    EXPECT_TRUE(schedule.apply(true, QTime(7, 0)).done);
    EXPECT_TRUE(QFileInfo(schedule.dropInPath()).isFile());
    EXPECT_EQ(schedule.current().time, QTime(7, 0));
}

TEST(DailySchedule, AMissingSystemctlIsSaidAndTheDefaultTimeStands) {
    QTemporaryDir dir;
    DailySchedule schedule({dir.filePath(QStringLiteral("no-such-systemctl")),
                            dir.filePath(QStringLiteral("units")), QStringLiteral("/bin/tavimo")});
    EXPECT_EQ(schedule.current().time, QTime(8, 30));
    EXPECT_FALSE(schedule.current().enabled);
    const DailySchedule::Outcome outcome = schedule.apply(true, QTime(8, 0));
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("0 8 * * *")));
}

TEST(DailyScheduleBox, ShowsTheStateAndAppliesWhatThePersonSet) {
    StandIn systemctl(0, "enabled");
    DailySchedule schedule = systemctl.schedule();
    schedule.apply(true, QTime(9, 15));
    DailyScheduleBox box(schedule, QString::fromUtf8("早上好"));
    auto* daily = box.findChild<QCheckBox*>(QStringLiteral("daily"));
    auto* time = box.findChild<QTimeEdit*>(QStringLiteral("time"));
    ASSERT_TRUE(daily && time);
    EXPECT_TRUE(daily->isChecked());
    EXPECT_EQ(time->time(), QTime(9, 15));
    EXPECT_EQ(box.message(), QString::fromUtf8("早上好"));
    EXPECT_FALSE(box.scheduleChanged());
    EXPECT_FALSE(box.messageChanged());

    daily->setChecked(false);
    time->setTime(QTime(10, 0));
    EXPECT_TRUE(box.scheduleChanged());
    const DailySchedule::Outcome outcome = box.applySchedule();
    EXPECT_EQ(systemctl.called().last(), QStringLiteral("--user disable --now tavimo.timer"));
    EXPECT_EQ(outcome.message, QString::fromUtf8("已关闭每天自动运行"));
}

TEST(DailySchedule, TurnedOffWithoutAUserSystemdGivesNoCronAdvice) {
    StandIn systemctl(1);
    DailySchedule schedule = systemctl.schedule();
    const DailySchedule::Outcome outcome = schedule.apply(false, QTime(6, 30));
    EXPECT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.message.contains(schedule.cronLine(QTime(6, 30))));
    EXPECT_FALSE(systemctl.called().contains(QStringLiteral("--user disable --now tavimo.timer")));
}

}  // namespace
}  // namespace tavimo
