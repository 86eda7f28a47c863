#pragma once
// The preferences: the site's hosts by role, a test of the sign-in and maker hosts, and where
// config.ini is read from. The groups stand one under the other in one column, so another
// group (the daily run) fits in without a new layout.
#include <QDialog>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>

#include "settings/ConfigLocation.h"
#include "settings/SiteSection.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class QNetworkAccessManager;

namespace tavimo {

class HostProbe;

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        SiteValues stored;  // as the file holds them
        ConfigLocation location;
        bool workflowRunning = false;  // a running workflow keeps its hosts
        bool demoRun = false;          // this run works the built-in demo site, its files its own
        // The host test asks through the program's one network, within this deadline.
        QNetworkAccessManager* network = nullptr;
        std::chrono::milliseconds probeDeadline = std::chrono::seconds(4);
        // Writes the section; false when the file could not be written.
        std::function<bool(const SiteValues&)> save;
        std::function<void(const std::filesystem::path&)> openFolder;
    };

    explicit PreferencesDialog(Setup setup, QWidget* parent = nullptr);
    ~PreferencesDialog() override;

    // The values as typed, blanks around them dropped.
    SiteValues values() const;
    QLineEdit* field(Role role) const;
    QPushButton* testButton() const { return m_test; }
    QLabel* testResult() const { return m_testResult; }
    QPushButton* okButton() const;
    // One more group under the others (the daily run's), its fields before OK in the tab order.
    void addGroup(QWidget* group);

    // Saves and closes; with a bad value, or when the file cannot be written, it stays open.
    void accept() override;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* siteGroup();
    QWidget* fileGroup();
    void showState(std::size_t index);
    void refreshOk();
    void testHosts();

    Setup m_setup;
    std::array<QLineEdit*, kSiteRoles.size()> m_fields{};
    std::array<QLabel*, kSiteRoles.size()> m_states{};
    QPushButton* m_test = nullptr;
    QPushButton* m_openFolder = nullptr;
    QWidget* m_lastInGroups = nullptr;  // the last field of the groups added so far
    QLabel* m_testResult = nullptr;
    QLabel* m_saveError = nullptr;
    QVBoxLayout* m_groups = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    HostProbe* m_probe = nullptr;
};

}  // namespace tavimo
