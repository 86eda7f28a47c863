// A config.ini an earlier build wrote: its two-line message, stored in one pair of double
// quotes with C escapes, comes up in the box as two lines, and the next save writes it in
// today's form.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <fstream>

#include "integration/support/ProgramRig.h"
#include "text/Gbk.h"

namespace tavimo::test {
namespace {

TEST(EarlierBuildSettings, ItsTwoLineMessageShowsAsTwoLines) {
    ProgramRig rig;
    std::ofstream(rig.configPath(), std::ios::binary | std::ios::app)
        << "[相关设置]\r\n留言内容=\"你好\\r\\n再见 \\\"朋友\\\"\"\r\n"_gbk;
    rig.start();
    auto* box = qobject_cast<QPlainTextEdit*>(rig.unit("编辑框_留言内容"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toPlainText().toStdString(), "你好\n再见 \"朋友\"");
    EXPECT_EQ(box->blockCount(), 2);

    rig.login();
    rig.click("按钮_开始留言");  // saves the message first, even unticked
    EXPECT_EQ(rig.saved("留言内容"), "你好\r\n再见 \"朋友\"");
}

}  // namespace
}  // namespace tavimo::test
