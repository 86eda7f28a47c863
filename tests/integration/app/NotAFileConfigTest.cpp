// config.ini as a FIFO: the window used to wait for ever on its first read. Now it opens with
// the defaults, a login works, and the refused save of the account is told once, naming the
// file. The site comes from a demo run, whose addresses do not depend on config.ini (the rig's
// do); its config.ini is made a FIFO after the run wrote it. ctest's TIMEOUT for this program
// is the guard against the old wait.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "app/DemoRun.h"
#include "settings/ActivityLogFile.h"
#include "support/SystemSeams.h"
#include "support/TempFolder.h"

namespace tavimo::test {
namespace {

template <class T>
T* unit(MainWindow& window, const char* name) {
    auto* widget = window.findChild<T*>(QString::fromUtf8(name));
    if (!widget) throw std::runtime_error(std::string("no unit ") + name);
    return widget;
}

TEST(NotAFileConfig, AFifoInPlaceOfConfigIniOpensTheWindowAndALoginWorks) {
    DemoRun demo;
    ASSERT_TRUE(demo.start());
    const std::filesystem::path config = demo.settingsFolder() / "config.ini";
    std::filesystem::remove(config);
    if (!makeNamedPipe(config)) GTEST_SKIP() << "this system has no FIFOs in its folders";

    const TempFolder programFolder{"tavimo-fifo-program"};
    ActivityLogFile log(programFolder.path() / "activity.log");
    std::vector<std::string> boxes;
    CompositionSetup setup;
    setup.location = {demo.settingsFolder(), ConfigReason::ProgramFolder};
    setup.programDir = programFolder.path();
    setup.demo = &demo;
    setup.seams.timeScale = 0.001;
    setup.seams.answerBoxes = [&](const std::string& text, int buttons, const std::string&) {
        boxes.push_back(text);
        return buttons == kYesNo ? kAnswerNo : kAnswerOk;
    };
    setup.seams.launchBrowser = [](const std::string&) {};
    Composition program(setup, log);
    program.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.created(); }, 20000));

    MainWindow& window = program.window();
    EXPECT_EQ(unit<QLineEdit>(window, "编辑框_帐号")->text(), QString()) << "nothing was read";
    unit<QLineEdit>(window, "编辑框_帐号")->setText(QString::fromUtf8(DemoRun::kAccount));
    unit<QLineEdit>(window, "编辑框_密码")->setText(QString::fromUtf8(DemoRun::kPassword));
    QTest::mouseClick(unit<QPushButton>(window, "按钮_登陆"), Qt::LeftButton);

    // The refused save is told once the click has ended.
    const auto notSaved = [&] {
        std::vector<std::string> found;
        for (const auto& box : boxes)
            if (box.find("设置未能保存到") != std::string::npos) found.push_back(box);
        return found;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notSaved().empty(); }, 20000));
    EXPECT_EQ(unit<QLabel>(window, "标签_显示状态")->text().toStdString(),
              "提取完毕,共提取到25个好友.");
    ASSERT_EQ(notSaved().size(), 1u);
    EXPECT_NE(notSaved()[0].find(config.string()), std::string::npos) << notSaved()[0];
    EXPECT_NE(notSaved()[0].find("该位置不是一个普通文件"), std::string::npos) << notSaved()[0];
    EXPECT_FALSE(std::filesystem::is_regular_file(config)) << "the FIFO stays as it was";
    program.finish();
}

}  // namespace
}  // namespace tavimo::test
