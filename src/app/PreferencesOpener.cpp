#include "app/PreferencesOpener.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>

#include "core/Desktop.h"
#include "platform/window/ActivityLogViewer.h"
#include "platform/preferences/DailyScheduleBox.h"
#include "platform/window/MainWindow.h"
#include "platform/preferences/PreferencesDialog.h"
#include "shell/Program.h"

namespace tavimo {

PreferencesOpener::PreferencesOpener(MainWindow& window, Program& program, Desktop& desktop, Setup setup)
    : m_window(window), m_program(program), m_desktop(desktop), m_setup(std::move(setup)) {}

PreferencesDialog* PreferencesOpener::dialog() const { return m_dialog; }

void PreferencesOpener::open() {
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
    setup.save = [file](const SiteValues& values) { return saveSiteValues(file, values); };
    setup.openFolder = [this](const std::filesystem::path& dir) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(dir.string()));
        m_desktop.openUrl(url.toEncoded().toStdString());
    };

    m_dialog = new PreferencesDialog(std::move(setup), &m_window);
    if (m_setup.schedule) m_dialog->addGroup(new DailyScheduleBox(*m_setup.schedule, m_dialog));
    if (!m_setup.activityLog.empty()) m_dialog->addGroup(activityLogGroup(m_dialog));
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setWindowModality(Qt::WindowModal);
    PreferencesDialog* dialog = m_dialog;
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (m_setup.demoRun) return;
        const SiteProfile site = siteProfileOf(dialog->values());
        m_program.changeSite(site);
        m_window.setMaker(site.maker);
    });
    m_dialog->open();
}

// What the program did, for a look before or after changing the daily run.
QGroupBox* PreferencesOpener::activityLogGroup(QWidget* parent) const {
    auto* group = new QGroupBox(QString::fromUtf8("活动记录"), parent);
    auto* open = new QPushButton(QString::fromUtf8("活动记录…"), group);
    open->setObjectName(QStringLiteral("openActivityLog"));
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(open);
    layout->addStretch();
    connect(open, &QPushButton::clicked, group, [group, log = m_setup.activityLog] {
        (new ActivityLogViewer(log, group->window()))->show();
    });
    return group;
}

}  // namespace tavimo
