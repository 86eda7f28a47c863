#include "integration/support/ProgramRig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include "platform/SharedCookieJar.h"
#include "platform/SystemProxyRoute.h"
#include "settings/ProfileFile.h"
#include "settings/SiteSection.h"
#include "text/Gbk.h"

namespace tavimo::test {

namespace {

demo::DemoSiteOptions onFreePorts(demo::DemoSiteOptions options) {
    options.ports = demo::Ports{0, 0, 0, 0, 0, 0, 0, 0};
    return options;
}

}  // namespace

ProgramRig::ProgramRig(double timeScale, demo::DemoSiteOptions options)
    : ProgramRig(RigOptions{timeScale, std::move(options), {}, {}, true}) {}

ProgramRig::ProgramRig(RigOptions options)
    : m_site(std::make_unique<demo::DemoSite>(onFreePorts(std::move(options.site)))),
      m_timeScale(options.timeScale),
      m_limits(options.requests) {
    if (!m_site->start()) throw std::runtime_error("the demo site did not start");
    const demo::Authorities a = m_site->authorities();
    std::filesystem::copy_file(TAVIMO_VERSION_INI, m_folder.path() / "version.ini");
    ProfileFile config(m_folder.path() / "config.ini");
    const std::pair<Role, std::string> hosts[] = {
        {Role::SignIn, a.signIn},       {Role::Space, a.space},     {Role::Blog, a.blog},
        {Role::Community, a.community}, {Role::SignOut, a.signOut}, {Role::Avatar, a.avatar},
        {Role::Maker, a.maker}};
    for (const auto& [role, authority] : hosts) {
        const auto other = options.elsewhere.find(role);
        if (options.writeSite) {
            config.write("站点"_gbk, utf8ToGbk(siteKey(role)),
                         other == options.elsewhere.end() ? authority : other->second);
        }
    }
    start();
}

ProgramRig::~ProgramRig() {
    if (m_program) m_program->exit();
    m_noSiteNote.reset();
    m_preferences.reset();
    m_program.reset();
    m_window.reset();
    m_requests.reset();
    m_network.reset();
    m_profile.reset();
    m_site->stop();
}

void ProgramRig::start() {
    if (m_program) m_program->exit();
    m_noSiteNote.reset();
    m_preferences.reset();
    m_program.reset();
    m_window.reset();
    m_requests.reset();
    m_network.reset();
    m_profile = std::make_unique<QWebEngineProfile>();  // off the record, as the program's
    m_network = std::make_unique<QNetworkAccessManager>();
    m_network->setCookieJar(new SharedCookieJar(m_profile->cookieStore(), m_network.get()));
    useSystemProxyRoute(*m_network);
    m_requests = std::make_unique<NetworkRequestFactory>(*m_network, m_limits);
    m_desktop =
        std::make_unique<QtDesktop>([this](const std::string& url) { opened.push_back(url); });
    m_settings = std::make_unique<AppSettings>(m_folder.path(), m_folder.path(), passwords);

    const SiteProfile siteProfile = m_settings->siteProfile();
    m_window = std::make_unique<MainWindow>(m_profile.get());
    m_window->setMaker(siteProfile.maker);
    m_window->setTimeScale(m_timeScale);
    m_window->setMessageBoxAnswerer(
        [this](const std::string& text, int buttons, const std::string&) {
            boxes.push_back(text);
            return buttons == kYesNo ? MainWindow::kAnswerNo : MainWindow::kAnswerOk;
        });
    m_program =
        std::make_unique<Program>(*m_window, *m_desktop, *m_requests, *m_settings, siteProfile);
    // As main composes them: the preferences on a short test deadline, the note when the
    // file sets no site.
    m_preferences = std::make_unique<Preferences>(
        *m_window, *m_program, *m_desktop,
        Preferences::Setup{{m_folder.path(), ConfigReason::ProgramFolder},
                           false,
                           schedule,
                           m_folder.path() / "activity.log",
                           kProbeDeadline});
    m_noSiteNote = std::make_unique<NoSiteNote>(*m_window, siteProfile, kProbeDeadline);
    const bool noSiteSet = usesBuiltInSite(ProfileFile(configPath()));
    m_window->setPreferencesHandler([this] { m_preferences->open(); });
    m_created = false;
    m_window->setHandlers({[this, noSiteSet] {
                               m_program->windowCreated();
                               if (noSiteSet) m_noSiteNote->check();
                               m_created = true;
                           },
                           [this](Unit u) { m_program->clicked(u); },
                           [this](Unit u) { m_program->leftButtonDown(u); },
                           [this](const std::string& url) { opened.push_back(url); }});
    m_window->show();
    if (!QTest::qWaitFor([this] { return m_created; }, 20000))
        throw std::runtime_error("the window-created sequence did not run");
}

QWidget* ProgramRig::unit(const char* unitName) {
    auto* widget = m_window->findChild<QWidget*>(QString::fromUtf8(unitName));
    if (!widget) throw std::runtime_error(std::string("no unit ") + unitName);
    return widget;
}

void ProgramRig::type(const char* unitName, const std::string& utf8) {
    QWidget* box = unit(unitName);
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->clear();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->clear();
    if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->clear();
    box->setFocus();
    // Chinese arrives from the input method as committed text; the rest as key presses.
    const QString text = QString::fromUtf8(utf8);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(box, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(box, &commit);
        }
    }
}

void ProgramRig::click(const char* unitName) { QTest::mouseClick(unit(unitName), Qt::LeftButton); }

void ProgramRig::tick(const char* unitName) {
    auto* box = qobject_cast<QAbstractButton*>(unit(unitName));
    if (box && !box->isChecked()) QTest::mouseClick(box, Qt::LeftButton);
}

std::string ProgramRig::status() {
    return qobject_cast<QLabel*>(unit("标签_显示状态"))->text().toStdString();
}

void ProgramRig::login(const std::string& account, const std::string& password) {
    type("编辑框_帐号", account);
    type("编辑框_密码", password);
    click("按钮_登陆");
}

std::string ProgramRig::saved(const std::string& keyUtf8) const {
    return gbkToUtf8(
        ProfileFile(m_folder.path() / "config.ini").read("相关设置"_gbk, utf8ToGbk(keyUtf8)));
}

}  // namespace tavimo::test
