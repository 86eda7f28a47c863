// "活动记录…" in the main window's context menu opens the log for reading, newest at the end; a
// pipe or a link in the log's place is not read.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "platform/window/ActivityLogViewer.h"
#include "support/SystemSeams.h"
#include "support/TempFolder.h"

namespace tavimo {
namespace {

// addActivityLogEntry adds one QAction, found here by its object name, and switches the window to
// Qt::ActionsContextMenu, so the entry appears on a right-click with no menu code; triggering it
// creates the viewer as a child of the window.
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

    // The log is written after the entry exists but before the trigger: its text is read when the
    // viewer opens, not when the entry is added.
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
    // The appended line shows only after reload(), and it shows at the end of the text, which is
    // how newest-at-the-end is checked.
    viewer->reload();
    EXPECT_TRUE(viewer->shownText().endsWith(QString::fromUtf8("留言给 20001：留言成功\n")));
}

// With no file, no log text is shown and a QLabel child carries the explanation instead.
TEST(ActivityLogViewer, AMissingLogSaysSo) {
    QTemporaryDir dir;
    ActivityLogViewer viewer(dir.filePath(QStringLiteral("none.log")).toStdString());
    EXPECT_TRUE(viewer.shownText().isEmpty());
    EXPECT_TRUE(viewer.findChild<QLabel*>() != nullptr);
}

// Opening a pipe to read waits for a writer: the window would hang on the menu entry.
TEST(ActivityLogViewer, SomethingElseInTheLogsPlaceIsNotRead) {
    struct Case {
        const char* name;
        std::function<bool(const std::filesystem::path& log, const std::filesystem::path& other)>
            arrange;  // false: cannot be arranged here
    };
    const Case cases[] = {
        {"a named pipe", [](const auto& log, const auto&) { return test::makeNamedPipe(log); }},
        {"a link to another file",
         [](const auto& log, const auto& other) {
             std::error_code error;
             // The error_code overload turns a failure to create the link into false instead of an
             // exception, so that case is skipped rather than failed.
             std::filesystem::create_symlink(other, log, error);
             return !error;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::filesystem::path log =
            dir.filePath(QStringLiteral("activity.log")).toStdString();
        const std::filesystem::path other = dir.filePath(QStringLiteral("other.txt")).toStdString();
        // other.txt holds a line the viewer must never show: an empty text proves the link was not
        // followed.
        test::writeFile(other, "2024-05-01 08:30:00  someone else's line\n");
        if (!c.arrange(log, other)) continue;
        const ActivityLogViewer viewer(log);
        EXPECT_EQ(viewer.shownText(), QString());
        EXPECT_TRUE(
            viewer.findChild<QLabel*>()->text().contains(QString::fromUtf8("不是普通文件")));
    }
}

}  // namespace
}  // namespace tavimo
