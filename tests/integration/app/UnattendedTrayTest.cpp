// The daily run's tray icon over the real window: its tooltip follows the progress bar, its
// menu shows the window and stops only a run that is running.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QSystemTrayIcon>
#include <QTest>

#include "app/UnattendedTray.h"
#include "integration/support/ProgramRig.h"
#include "support/MemoryLog.h"

namespace tavimo::test {
namespace {

QAction* action(const UnattendedTray& tray, const char* name) {
    return tray.icon()->contextMenu()->findChild<QAction*>(QString::fromLatin1(name));
}

TEST(UnattendedTray, FollowsTheProgressShowsTheWindowAndStopsOnlyARun) {
    ProgramRig rig;
    UnattendedWindow seen(rig.window());
    MemoryLog log;
    AutoRun run(rig.program(), seen, log);
    UnattendedTray tray(rig.window(), run);

    rig.window().showProgress(Phase::Roaming, 2, 5, 160);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return tray.icon()->toolTip().startsWith(QString::fromUtf8("Tavimo 每天自动运行："));
        },
        5000));
    EXPECT_TRUE(tray.icon()->toolTip().endsWith(rig.window().progressBar()->text()))
        << tray.icon()->toolTip().toStdString();

    rig.window().showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.window().isMinimized(); }, 5000));
    action(tray, "trayShowWindow")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.window().isMinimized(); }, 5000));

    action(tray, "trayStop")->trigger();
    EXPECT_EQ(rig.program().context().state.roamStopRequested, 0) << "no run, nothing to stop";
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace tavimo::test
