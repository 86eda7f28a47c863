#pragma once
// Opens the preferences over the main window, one at a time, and puts what OK saved to work:
// the program's next workflow and the window's maker links use the new hosts.
#include <QObject>
#include <QPointer>
#include <chrono>
#include <filesystem>

#include "core/ActivityLog.h"
#include "settings/ConfigLocation.h"
#include "settings/ProfileFile.h"
#include "settings/SiteSection.h"

class QGroupBox;
class QNetworkAccessManager;

namespace tavimo {

class DailySchedule;
class DailyScheduleBox;
class Desktop;
class MainWindow;
class PreferencesDialog;
class Program;

class PreferencesOpener : public QObject {
    Q_OBJECT
public:
    struct Setup {
        ConfigLocation location;
        // A demo run keeps working the demo site; what OK saves is for the next start.
        bool demoRun = false;
        // The daily run's group ("每天自动运行"), when this start offers it.
        DailySchedule* schedule = nullptr;
        // The activity log the dialog's "活动记录…" button opens; none: no button.
        std::filesystem::path activityLog;
        QNetworkAccessManager* network = nullptr;  // the program's one network, for the host test
        std::chrono::milliseconds probeDeadline = std::chrono::seconds(4);
        // Every write of the preferences is written down here too.
        ActivityLog* log = nullptr;
    };

    PreferencesOpener(MainWindow& window, Program& program, Desktop& desktop, Setup setup);

    // Shows the dialog without blocking: a workflow waiting in a delay goes on meanwhile.
    void open();
    PreferencesDialog* dialog() const;

private:
    MainWindow& m_window;
    Program& m_program;
    Desktop& m_desktop;
    QGroupBox* activityLogGroup(QWidget* parent) const;
    QString savedMessage() const;
    void applyDailyRun(DailyScheduleBox& daily);
    void logSiteSaved(const ProfileFile& file, const SiteValues& values, bool saved) const;

    Setup m_setup;
    QPointer<PreferencesDialog> m_dialog;
};

}  // namespace tavimo
