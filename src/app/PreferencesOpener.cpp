/*
 * Opens the preferences dialog and applies what it accepts. open reads the stored site values from
 * config.ini and builds the dialog with save and open-folder callbacks. It adds the daily-run and
 * activity-log groups when set up, then shows the dialog window-modal without blocking. On accept,
 * the daily run and message are applied first; then, outside a demo run, the new site goes to the
 * program and the window's maker links. m_dialog is a QPointer, so it clears when the dialog
 * deletes itself on close, and the next open builds a fresh one.
 */
#include "app/PreferencesOpener.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>

#include "core/Desktop.h"
#include "platform/preferences/DailyScheduleBox.h"
#include "platform/preferences/PreferencesDialog.h"
#include "platform/window/ActivityLogViewer.h"
#include "platform/window/MainWindow.h"
#include "shell/Program.h"
#include "text/Gbk.h"

namespace tavimo {

PreferencesOpener::PreferencesOpener(MainWindow& window, Program& program, Desktop& desktop,
                                     Setup setup)
    : m_window(window), m_program(program), m_desktop(desktop), m_setup(std::move(setup)) {}

PreferencesDialog* PreferencesOpener::dialog() const { return m_dialog; }

void PreferencesOpener::open() {
    // A dialog already up is brought forward instead of opening a second one.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    const ProfileFile file(m_setup.location.file());
    PreferencesDialog::Setup setup;
    setup.stored = storedSiteValues(file);
    setup.location = m_setup.location;
    setup.workflowRunning = m_program.isWorkflowRunning();
    setup.demoRun = m_setup.demoRun;
    setup.network = m_setup.network;
    setup.probeDeadline = m_setup.probeDeadline;
    // file is captured by value, so OK saves to the location read when the dialog opened. Every
    // save attempt is logged, failed or not.
    setup.save = [this, file](const SiteValues& values) {
        const bool saved = saveSiteValues(file, values);
        logSiteSaved(file, values, saved);
        return saved;
    };
    setup.openFolder = [this](const std::filesystem::path& dir) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(dir.string()));
        m_desktop.openUrl(url.toEncoded().toStdString());
    };

    m_dialog = new PreferencesDialog(std::move(setup), &m_window);
    DailyScheduleBox* daily = nullptr;
    if (m_setup.schedule) {
        // The daily group starts with the saved message in the form the window shows it.
        daily = new DailyScheduleBox(*m_setup.schedule, savedMessage(), m_dialog);
        m_dialog->addGroup(daily);
    }
    if (!m_setup.activityLog.empty()) m_dialog->addGroup(activityLogGroup(m_dialog));
    // Delete-on-close plus the QPointer is what lets open tell whether a dialog still exists.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setWindowModality(Qt::WindowModal);
    PreferencesDialog* dialog = m_dialog;
    connect(dialog, &QDialog::accepted, this, [this, dialog, daily] {
        if (daily) applyDailyRun(*daily);
        // A demo run keeps working the demo site; the saved hosts wait for the next start.
        if (m_setup.demoRun) return;
        const SiteProfile site = siteProfileOf(dialog->values());
        m_program.changeSite(site);
        m_window.setMaker(site.maker);
    });
    m_dialog->open();
}

// The message as the window shows it: the settings' line breaks are the edit box's "\r\n".
QString PreferencesOpener::savedMessage() const {
    // The stored text converts from GBK to UTF-8, then "a\r\nb" becomes "a\nb" for the box.
    QString shown = QString::fromStdString(gbkToUtf8(m_program.context().settings.load().message));
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// OK puts the daily run to work as the box shows it, with nothing else to click. Where that
// needs the person (the cron line to add, a failure), a box says so.
void PreferencesOpener::applyDailyRun(DailyScheduleBox& daily) {
    if (daily.messageChanged()) {
        QString message = daily.message();
        // The reverse of savedMessage: "\n" back to "\r\n", then GBK. The same text goes to
        // settings and to the window's edit box so the two agree.
        const std::string gbk =
            utf8ToGbk(message.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString());
        m_program.context().settings.saveMessage(gbk);
        m_window.setEditText(Unit::编辑框_留言内容, gbk);
    }
    // An unchanged schedule leaves the timer untouched, even when only the message changed.
    if (!daily.scheduleChanged()) return;
    const DailySchedule::Outcome outcome = daily.applySchedule();
    if (m_setup.log) m_setup.log->line("每天自动运行：" + outcome.message.toStdString());
    try {
        // Only an outcome that is not done gets a box. messageBox throws WindowClosed when the
        // window goes away under it.
        if (!outcome.done) m_window.messageBox(utf8ToGbk(outcome.message.toStdString()));
    } catch (const WindowClosed&) {
        // The window closed while the box was up: nothing is left to tell.
    }
}

void PreferencesOpener::logSiteSaved(const ProfileFile& file, const SiteValues& values,
                                     bool saved) const {
    if (!m_setup.log) return;
    if (!saved) {
        m_setup.log->line("错误：站点设置未能保存到 " + file.path().string());
        return;
    }
    // One log line per site role, in kSiteRoles order, with an empty value logged as the built-in
    // default.
    for (std::size_t i = 0; i < kSiteRoles.size(); ++i) {
        const std::string& value = values[i];
        m_setup.log->line("保存设置：站点 " + std::string(siteKey(kSiteRoles[i])) + " = " +
                          (value.empty() ? std::string("（内置的默认值）") : value));
    }
}

// What the program did, for a look before or after changing the daily run.
QGroupBox* PreferencesOpener::activityLogGroup(QWidget* parent) const {
    auto* group = new QGroupBox(QString::fromUtf8("活动记录"), parent);
    auto* open = new QPushButton(QString::fromUtf8("活动记录…"), group);
    open->setObjectName(QStringLiteral("openActivityLog"));
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(open);
    layout->addStretch();
    // Each click makes a new viewer, parented to the dialog's top-level window, so it goes when
    // the dialog does.
    connect(open, &QPushButton::clicked, group, [group, log = m_setup.activityLog] {
        (new ActivityLogViewer(log, group->window()))->show();
    });
    return group;
}

}  // namespace tavimo
