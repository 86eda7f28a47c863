/*
 * Builds the whole program against a demo site on free ports and drives its window the way a
 * person would. The constructor starts the site first, then writes each role's host from that site
 * into config.ini's [站点] section. start() then builds the composition with seams that record
 * message boxes and browser URLs, and waits until the window exists. The helpers find widgets by
 * object name to type, click and tick, and saved() reads settings back from the file.
 */
#include "integration/support/ProgramRig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include "settings/ProfileFile.h"
#include "settings/SiteSection.h"
#include "text/Gbk.h"

namespace tavimo::test {

namespace {

// With every port zero, the demo site starts on free ports, so rigs never collide with each other.
demo::DemoSiteOptions onFreePorts(demo::DemoSiteOptions options) {
    options.ports = demo::Ports{0, 0, 0, 0, 0, 0, 0, 0};
    return options;
}

}  // namespace

// Forwards to the RigOptions constructor with no hosts elsewhere, default request limits and
// writeSite set to true.
ProgramRig::ProgramRig(double timeScale, demo::DemoSiteOptions options)
    : ProgramRig(RigOptions{timeScale, std::move(options), {}, {}, true}) {}

ProgramRig::ProgramRig(RigOptions options)
    : m_site(std::make_unique<demo::DemoSite>(onFreePorts(std::move(options.site)))),
      m_timeScale(options.timeScale),
      m_limits(options.requests) {
    // The authorities are read only after a successful start, and a failed start throws before any
    // file is written.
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

// The program finishes before the site stops, so it never runs against a site that is gone.
ProgramRig::~ProgramRig() {
    if (m_program) m_program->finish();
    m_program.reset();
    m_site->stop();
}

// Any earlier composition is finished and destroyed first, so a restart reads the current config
// files and the current `schedule`.
void ProgramRig::start() {
    if (m_program) m_program->finish();
    m_program.reset();
    CompositionSetup setup;
    setup.location = {m_folder.path(), ConfigReason::ProgramFolder};
    setup.programDir = m_folder.path();
    setup.seams.timeScale = m_timeScale;
    // Yes/No boxes are answered No and all others OK; each text is recorded in order.
    setup.seams.answerBoxes = [this](const std::string& text, int buttons, const std::string&) {
        boxes.push_back(text);
        return buttons == kYesNo ? kAnswerNo : kAnswerOk;
    };
    setup.seams.launchBrowser = [this](const std::string& url) { opened.push_back(url); };
    setup.seams.passwords = &passwords;
    setup.seams.requests = m_limits;
    setup.seams.probeDeadline = kProbeDeadline;
    setup.seams.offerDailyRun = schedule != nullptr;
    setup.seams.schedule = schedule;
    m_program = std::make_unique<Composition>(setup, m_log);
    m_program->show();
    if (!QTest::qWaitFor([this] { return m_program->created(); }, 20000))
        throw std::runtime_error("the window-created sequence did not run");
}

QWidget* ProgramRig::unit(const char* unitName) {
    auto* widget = window().findChild<QWidget*>(QString::fromUtf8(unitName));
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
        // For "ab张", this sends two key clicks and one input-method commit.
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

// Clicks only when the box is unchecked, so ticking twice leaves it checked; a unit that is not a
// button is left alone.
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

// Reads the file again on each call, so it shows what is on disk, not what the program holds.
std::string ProgramRig::saved(const std::string& keyUtf8) const {
    return gbkToUtf8(
        ProfileFile(m_folder.path() / "config.ini").read("相关设置"_gbk, utf8ToGbk(keyUtf8)));
}

}  // namespace tavimo::test
