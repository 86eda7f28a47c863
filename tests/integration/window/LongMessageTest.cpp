// A message of one very long line, from config.ini or pasted: the window comes up and answers,
// and the box keeps every byte. Qt lays out a run of text with no place to break a line in
// time that grows with the square of its length (a 600 KiB message held the start for half a
// minute, 10 MB never came up); ctest's TIMEOUT for this program is the guard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

#include "integration/support/ProgramRig.h"
#include "platform/window/widgets/MultiLineEditBox.h"
#include "settings/ProfileFile.h"
#include "text/Gbk.h"

namespace tavimo::test {
namespace {

// Letters only: not one place to break a line.
std::string letters(std::size_t size) {
    std::string text(size, 'a');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST(LongMessage, TenMegabytesOnOneLineLoadWholeAndTheWindowAnswers) {
    ProgramRig rig;
    const std::string message = "留言："_gbk + letters(10 << 20);
    ASSERT_TRUE(ProfileFile(rig.configPath()).write("相关设置"_gbk, "留言内容"_gbk, message));
    rig.start();
    // Not EXPECT_EQ: a failure would print ten megabytes.
    EXPECT_TRUE(rig.window().editText(Unit::编辑框_留言内容) == message);
    rig.login();
    EXPECT_EQ(rig.status(), "提取完毕,共提取到25个好友.");
    EXPECT_TRUE(rig.saved("留言内容") == gbkToUtf8(message)) << "nothing was written back";

    // Another text in its place: the long line must not be laid out again on its way out.
    rig.window().setEditText(Unit::编辑框_留言内容, "你好\r\n再见"_gbk);
    EXPECT_EQ(rig.window().editText(Unit::编辑框_留言内容), "你好\r\n再见"_gbk);
}

TEST(LongMessage, APastedRunWithoutBreaksIsLaidOutAtOnce) {
    ProgramRig rig;
    auto* box = qobject_cast<QPlainTextEdit*>(rig.unit("编辑框_留言内容"));
    ASSERT_NE(box, nullptr);
    const QString pasted = QString::fromStdString(letters(2 << 20));
    QApplication::clipboard()->setText(pasted);
    box->setFocus();
    box->paste();
    EXPECT_TRUE(box->toPlainText() == pasted);
}

TEST(LongMessage, OnlyTextWithALongRunWrapsAnywhere) {
    const struct {
        const char* name;
        QString text;
        QTextOption::WrapMode wrap;
    } cases[] = {
        {"empty", QString(), QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"Chinese on one line", QString::fromUtf8("你好，世界。").repeated(20000),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"words on one line", QStringLiteral("hello world ").repeated(20000),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"long words", (QString(200, u'a') + u' ').repeated(100),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"a link of 2000 characters",
         QStringLiteral("见 http://example.com/") + QString(2000, u'x') + QStringLiteral(" 谢谢"),
         QTextOption::WrapAnywhere},
        {"letters after many lines", QStringLiteral("hi\n").repeated(1000) + QString(5000, u'a'),
         QTextOption::WrapAnywhere},
    };
    for (const auto& c : cases) EXPECT_EQ(wrapModeFor(c.text), c.wrap) << c.name;
}

}  // namespace
}  // namespace tavimo::test
