// "每天自动运行" against a stand-in systemctl (a script that notes its arguments): the timer's
// drop-in, the commands in their order, the way back to the time written, and the cron line
// where no user systemd runs. Nothing reaches the runner's own systemd or config folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include "platform/preferences/DailyScheduleBox.h"

namespace tavimo {
namespace {

struct StandIn {
    QTemporaryDir dir;
    // `reloadStatus`: daemon-reload's exit status (1 and a bus error: no user systemd).
    explicit StandIn(int reloadStatus = 0, const char* isEnabled = "disabled") {
        QFile script(dir.filePath(QStringLiteral("systemctl")));
        script.open(QIODevice::WriteOnly);
        script.write(
            QStringLiteral("#!/bin/sh\n"
                           "echo \"$*\" >> '%1'\n"
                           "case \"$*\" in\n"
                           "  '--user daemon-reload')\n"
                           "    [ %2 -eq 0 ] || echo 'Failed to connect to bus: No medium found'\n"
                           "    exit %2 ;;\n"
                           "  '--user is-enabled tavimo.timer') echo %3 ;;\n"
                           "esac\n")
                .arg(calls(), QString::number(reloadStatus), QString::fromUtf8(isEnabled))
                .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    QString calls() const { return dir.filePath(QStringLiteral("calls")); }
    QStringList called() const {
        QFile file(calls());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    DailySchedule schedule() const {
        return DailySchedule({dir.filePath(QStringLiteral("systemctl")),
                              dir.filePath(QStringLiteral("config/systemd/user")),
                              QStringLiteral("/usr/lib/tavimo/tavimo")});
    }
};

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
    EXPECT_TRUE(
        schedule.cronLine(QTime(6, 30)).endsWith(QStringLiteral("/usr/lib/tavimo/tavimo --auto")));
    EXPECT_EQ(systemctl.called(), QStringList{QStringLiteral("--user daemon-reload")});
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
    DailyScheduleBox box(schedule);
    auto* daily = box.findChild<QCheckBox*>(QStringLiteral("daily"));
    auto* time = box.findChild<QTimeEdit*>(QStringLiteral("time"));
    ASSERT_TRUE(daily && time);
    EXPECT_TRUE(daily->isChecked());
    EXPECT_EQ(time->time(), QTime(9, 15));

    daily->setChecked(false);
    time->setTime(QTime(10, 0));
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("apply")), Qt::LeftButton);
    EXPECT_EQ(systemctl.called().last(), QStringLiteral("--user disable --now tavimo.timer"));
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("said"))->text(),
              QString::fromUtf8("已关闭每天自动运行"));
}

}  // namespace
}  // namespace tavimo
