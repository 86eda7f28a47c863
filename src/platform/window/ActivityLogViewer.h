#pragma once
// The activity log for a person to read: a window with the newest part of the log, scrolled to
// its end, and the file's place. Opened from the main window's context menu ("活动记录…").
#include <QDialog>
#include <filesystem>

class QLabel;
class QPlainTextEdit;

namespace tavimo {

class ActivityLogViewer : public QDialog {
    Q_OBJECT
public:
    ActivityLogViewer(std::filesystem::path log, QWidget* parent = nullptr);

    // Reads the file again (the program goes on writing while the window is open).
    void reload();
    QString shownText() const;

private:
    std::filesystem::path m_log;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_where = nullptr;
};

// Adds "活动记录…" to the window's context menu; it opens the viewer on `log`.
void addActivityLogEntry(QWidget& window, const std::filesystem::path& log);

}  // namespace tavimo
