// A demo run (--demo) as main builds it: it works its own site and its own files, and leaves
// the user's config folder as it found it, whatever is done in the preferences.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/Composition.h"
#include "app/DemoRun.h"
#include "platform/preferences/PreferencesDialog.h"
#include "support/TempFolder.h"

namespace tavimo::test {
namespace {

TEST(DemoRun, ItsPreferencesNeverWriteTheUsersFiles) {
    TempFolder user{"tavimo-user-config"};
    TempFolder state{"tavimo-state"};
    ActivityLogFile log(state.path() / "activity.log");
    DemoRun demo;
    ASSERT_TRUE(demo.start());
    CompositionSetup setup;
    setup.location = {user.path(), ConfigReason::InstalledCopy};
    setup.programDir = user.path();
    setup.demo = &demo;
    setup.seams.timeScale = 0.001;
    setup.seams.answerBoxes = [](const std::string&, int, const std::string&) { return kAnswerOk; };
    setup.seams.launchBrowser = [](const std::string&) {};
    setup.seams.probeDeadline = std::chrono::milliseconds(1500);
    Composition program(setup, log);
    program.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.created(); }, 20000));

    program.preferences().open();
    PreferencesDialog* dialog = program.preferences().dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QObject*>(QStringLiteral("dailySchedule")), nullptr)
        << "a demo run leaves the user's timer alone";
    dialog->field(Role::Maker)->setText(QStringLiteral("127.0.0.1:1"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.preferences().dialog() == nullptr; }, 5000));
    program.finish();

    EXPECT_TRUE(std::filesystem::is_empty(user.path())) << "nothing in the user's config folder";
    EXPECT_TRUE(std::filesystem::exists(demo.settingsFolder() / "config.ini"));
}

}  // namespace
}  // namespace tavimo::test
