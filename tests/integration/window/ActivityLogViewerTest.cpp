// "活动记录…" in the main window's context menu opens the log for reading, newest at the end.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/window/ActivityLogViewer.h"

namespace tavimo {
namespace {

TEST(ActivityLogViewer, TheContextMenuEntryOpensTheLog) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("activity.log"));
    QWidget window;
    addActivityLogEntry(window, path.toStdString());
    auto* entry = window.findChild<QAction*>(QStringLiteral("activityLogEntry"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QString::fromUtf8("活动记录…"));
    EXPECT_EQ(window.contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(window.actions().contains(entry));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2024-05-01 08:30:00  状态：登录成功,开始获取好友列表！\n");
    file.close();
    entry->trigger();
    auto* viewer = window.findChild<ActivityLogViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->shownText().contains(QString::fromUtf8("登录成功")));

    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("2024-05-01 08:31:00  留言给 20001：留言成功\n");
    file.close();
    viewer->reload();
    EXPECT_TRUE(viewer->shownText().endsWith(QString::fromUtf8("留言给 20001：留言成功\n")));
}

TEST(ActivityLogViewer, AMissingLogSaysSo) {
    QTemporaryDir dir;
    ActivityLogViewer viewer(dir.filePath(QStringLiteral("none.log")).toStdString());
    EXPECT_TRUE(viewer.shownText().isEmpty());
    EXPECT_TRUE(viewer.findChild<QLabel*>() != nullptr);
}

}  // namespace
}  // namespace tavimo
