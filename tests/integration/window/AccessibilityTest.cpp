// The main window as a screen reader and a keyboard meet it, on the program as it ships:
// every unit a person reaches has a name, and Enter in the login boxes logs in.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "integration/support/ProgramRig.h"
#include "platform/window/widgets/PictureBox.h"

namespace tavimo::test {
namespace {

QString nameOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

TEST(Accessibility, EveryUnitAPersonReachesHasAName) {
    ProgramRig rig;
    std::vector<QWidget*> reached;
    for (QWidget* w : rig.window().findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const bool input = qobject_cast<QLineEdit*>(w) || w->focusPolicy() != Qt::NoFocus;
        if (input || qobject_cast<QListView*>(w) || qobject_cast<PictureBox*>(w)) reached.push_back(w);
    }
    ASSERT_GE(reached.size(), 8u + 4u);
    for (QWidget* w : reached) {
        // Every unit has an object name; the unnamed are inner parts (the page view's drawing
        // surface, a scroll bar) and the unit speaks for them.
        if (w->objectName().isEmpty()) continue;
        EXPECT_FALSE(nameOf(w).isEmpty()) << w->metaObject()->className() << " "
                                          << w->objectName().toStdString();
    }
    const struct {
        const char* unit;
        const char* name;
    } labelled[] = {{"编辑框_帐号", "帐号"},
                    {"编辑框_密码", "密码"},
                    {"编辑框_留言内容", "留言内容"},
                    {"列表框_好友列表", "好友列表"},
                    {"图片框7", "软件下载"}};
    for (const auto& l : labelled) EXPECT_EQ(nameOf(rig.unit(l.unit)), QString::fromUtf8(l.name));
}

TEST(Accessibility, EnterInTheLoginBoxesLogsInAndNeverOut) {
    for (const char* box : {"编辑框_帐号", "编辑框_密码"}) {
        SCOPED_TRACE(box);
        ProgramRig rig;
        rig.type("编辑框_帐号", "demo");
        rig.type("编辑框_密码", "demo123");
        QTest::keyClick(rig.unit(box), Qt::Key_Return);
        EXPECT_EQ(rig.site().status().logins.size(), 1u);
        EXPECT_EQ(rig.status(), "提取完毕,共提取到25个好友.");
        // Logged in, the button says 注销: Enter does not sign out and close the window.
        QTest::keyClick(rig.unit(box), Qt::Key_Return);
        EXPECT_TRUE(rig.window().isVisible());
        EXPECT_TRUE(rig.site().status().signOuts.empty());
    }
}

}  // namespace
}  // namespace tavimo::test
