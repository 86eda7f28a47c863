// The preferences over the real window: opened as a person opens them, a bad value that
// cannot be saved, the section OK writes and the next login that uses it, Cancel, the host
// test against live and dead ports, and the note at a start where no site is set.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <fstream>

#include "integration/support/ProgramRig.h"
#include "integration/support/SystemctlStandIn.h"
#include "platform/preferences/PreferencesDialog.h"
#include "platform/system/DailySchedule.h"
#include "platform/window/ActivityLogViewer.h"
#include "settings/ProfileFile.h"
#include "settings/SiteSection.h"
#include "support/TempFolder.h"
#include "text/Gbk.h"

namespace tavimo::test {
namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

PreferencesDialog* openByShortcut(ProgramRig& rig) {
    // A window shortcut works in the active window, as it does for a person.
    rig.window().activateWindow();
    if (!QTest::qWaitForWindowActive(&rig.window())) return nullptr;
    rig.unit("编辑框_帐号")->setFocus();
    QTest::keyClick(rig.unit("编辑框_帐号"), Qt::Key_Comma, Qt::ControlModifier);
    PreferencesDialog* dialog = rig.preferences().dialog();
    if (dialog && !QTest::qWaitForWindowExposed(dialog)) return nullptr;
    return dialog;
}

void typeInto(QLineEdit* field, const char* text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, QString::fromLatin1(text));
}

// A port on 127.0.0.1 where nothing listens any more.
quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The program with the daily run's group in its preferences, on a stand-in systemctl; open()
// starts it (once the test's settings are in place) and opens the preferences.
struct WithDailyGroup {
    explicit WithDailyGroup(int reloadStatus = 0, const char* isEnabled = "disabled")
        : systemctl(reloadStatus, isEnabled) {
        rig.schedule = &schedule;
    }
    PreferencesDialog* open() {
        rig.start();
        return openByShortcut(rig);
    }
    StandIn systemctl;
    DailySchedule schedule = systemctl.schedule();
    ProgramRig rig;
};

TEST(Preferences, CtrlCommaOpensThemOverTheWindow) {
    ProgramRig rig;
    PreferencesDialog* dialog = openByShortcut(rig);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), &rig.window());
    // A second press brings up the same dialog rather than another one.
    QTest::keyClick(rig.unit("编辑框_帐号"), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(rig.window().findChildren<PreferencesDialog*>().size(), 1);
}

TEST(Preferences, ThePanelsContextMenuOpensThem) {
    ProgramRig rig;
    QWidget* panel = rig.unit("分组框1");
    // A right click on the panel's background (between the check box and the lists).
    const QPoint at(120, 270);
    ASSERT_EQ(panel->childAt(at), nullptr) << "the point must be background";
    // The menu runs its own loop: it is answered from inside it, as a person's click.
    QString offered;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            offered += action->text() + QLatin1Char('|');
            if (action->objectName() == QStringLiteral("openPreferences")) chosen = action;
        }
        if (chosen) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        } else {
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, panel->mapToGlobal(at));
    QApplication::sendEvent(panel, &event);
    EXPECT_TRUE(offered.startsWith(q("设置…"))) << offered.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.preferences().dialog() != nullptr; }, 5000));
    EXPECT_TRUE(rig.preferences().dialog()->isVisible());
}

TEST(Preferences, TheDailyRunsGroupStandsUnderTheOthersBeforeOk) {
    WithDailyGroup with;
    ProgramRig& rig = with.rig;
    PreferencesDialog* dialog = with.open();
    ASSERT_NE(dialog, nullptr);
    QGroupBox* daily = nullptr;
    for (QGroupBox* box : dialog->findChildren<QGroupBox*>())
        if (box->title() == q("每天自动运行")) daily = box;
    ASSERT_NE(daily, nullptr);
    // Tab from the folder button reaches the group's fields, then the log's button and OK.
    QWidget* at = dialog->findChild<QWidget*>(QStringLiteral("openFolder"))->nextInFocusChain();
    while (at->focusPolicy() == Qt::NoFocus || !at->isEnabled()) at = at->nextInFocusChain();
    EXPECT_TRUE(daily->isAncestorOf(at)) << at->objectName().toStdString();
    while (daily->isAncestorOf(at) || at->focusPolicy() == Qt::NoFocus || !at->isEnabled())
        at = at->nextInFocusChain();
    EXPECT_EQ(at->objectName(), QStringLiteral("openActivityLog"));
    do at = at->nextInFocusChain();
    while (at->focusPolicy() == Qt::NoFocus || !at->isEnabled());
    EXPECT_EQ(at, dialog->okButton());
}

// OK puts the daily run to work as the group shows it, with nothing else to click: the timer
// is enabled, or, where no user systemd runs, a box gives the cron line. Turned off there, no
// cron advice.
TEST(Preferences, OkAppliesTheDailyRun) {
    const struct {
        const char* what;
        int reloadStatus;  // daemon-reload's: 1 where no user systemd runs
        bool tick;
        const char* lastCall;  // of systemctl
        const char* box;       // a part of the box OK brings, "" for none
    } cases[] = {
        {"turned on", 0, true, "--user enable --now tavimo.timer", ""},
        {"turned on without a user systemd", 1, true, "--user daemon-reload", "crontab -e"},
        {"turned off without a user systemd", 1, false, "--user daemon-reload", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WithDailyGroup with(c.reloadStatus, c.tick ? "disabled" : "enabled");
        ProgramRig& rig = with.rig;
        PreferencesDialog* dialog = with.open();
        ASSERT_NE(dialog, nullptr);
        auto* daily = dialog->findChild<QCheckBox*>(QStringLiteral("daily"));
        ASSERT_NE(daily, nullptr);
        ASSERT_NE(daily->isChecked(), c.tick);
        QTest::mouseClick(daily, Qt::LeftButton, {}, QPoint(4, daily->height() / 2));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.preferences().dialog() == nullptr; }, 5000));
        EXPECT_EQ(with.systemctl.called().value(with.systemctl.called().size() - 1), q(c.lastCall));
        if (*c.box) {
            ASSERT_EQ(rig.boxes.size(), 1u);
            EXPECT_NE(rig.boxes[0].find(c.box), std::string::npos) << rig.boxes[0];
            EXPECT_NE(rig.boxes[0].find(with.schedule.cronLine(QTime(8, 30)).toStdString()),
                      std::string::npos);
        } else {
            EXPECT_TRUE(rig.boxes.empty()) << rig.boxes.front();
        }
        EXPECT_NE(readFile(rig.logPath()).find("每天自动运行："), std::string::npos);
    }
}

// The message the daily run posts is shown where it is set for the run, and OK saves an
// edited one as 开始留言 would: in config.ini, in the window's box, in the activity log.
TEST(Preferences, TheDailyRunsMessageIsShownAndOkSavesIt) {
    WithDailyGroup with;
    ProgramRig& rig = with.rig;
    ProfileFile(rig.configPath()).write("相关设置"_gbk, "留言内容"_gbk, "早上好"_gbk);
    PreferencesDialog* dialog = with.open();
    ASSERT_NE(dialog, nullptr);
    auto* message = dialog->findChild<QPlainTextEdit*>(QStringLiteral("dailyMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->toPlainText(), q("早上好"));
    message->setPlainText(q("第一行\n第二行"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.preferences().dialog() == nullptr; }, 5000));
    EXPECT_EQ(rig.program().context().settings.load().message, "第一行\r\n第二行"_gbk);
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(rig.unit("编辑框_留言内容"))->toPlainText(),
              q("第一行\n第二行"));
    EXPECT_NE(readFile(rig.logPath()).find("保存设置：留言内容"), std::string::npos);
    EXPECT_FALSE(
        with.systemctl.called().contains(QStringLiteral("--user enable --now tavimo.timer")))
        << "the timer is left as it was";
}

TEST(Preferences, ABadValueIsMarkedAndCannotBeSaved) {
    ProgramRig rig;
    const std::string before = readFile(rig.configPath());
    PreferencesDialog* dialog = openByShortcut(rig);
    ASSERT_NE(dialog, nullptr);
    QLineEdit* signIn = dialog->field(Role::SignIn);
    auto* state = dialog->findChild<QLabel*>(q("登录主机状态"));
    ASSERT_NE(state, nullptr);
    const struct {
        const char* typed;
        bool usable;
    } cases[] = {{"ftp://login.example.com", false}, {"https://login.example.com", true},
                 {"login.example.com:8080", true},   {"login.example.com/path", false},
                 {"login example:80", false},        {"", true}};
    for (const auto& c : cases) {
        typeInto(signIn, c.typed);
        EXPECT_EQ(dialog->okButton()->isEnabled(), c.usable) << c.typed;
        EXPECT_EQ(state->text().startsWith(q("✗")), !c.usable) << c.typed;
        EXPECT_EQ(signIn->accessibleDescription(), state->text()) << "a screen reader hears why";
    }
    typeInto(dialog->field(Role::Avatar), "abc:80");
    EXPECT_FALSE(dialog->okButton()->isEnabled()) << "the avatar host needs four letters";
    // Enter, as a person presses it, and accept() straight: the dialog stays, nothing written.
    QTest::keyClick(dialog->field(Role::Avatar), Qt::Key_Return);
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(readFile(rig.configPath()), before);
}

TEST(Preferences, OkWritesTheSectionAndTheNextLoginGoesToTheNewHost) {
    demo::DemoSiteOptions onFreePorts;
    onFreePorts.ports = demo::Ports{0, 0, 0, 0, 0, 0, 0, 0};
    demo::DemoSite other(onFreePorts);
    ASSERT_TRUE(other.start());
    ProgramRig rig;
    const demo::Authorities a = rig.site().authorities();
    // A file written by hand: a comment, the account, the rig's hosts, a section after them.
    writeFile(rig.configPath(),
              utf8ToGbk("; 我的设置\r\n[相关设置]\r\n帐号=张三\r\n[站点]\r\n登录主机=" + a.signIn +
                        "\r\n空间主机=" + a.space + "\r\n博客主机=" + a.blog + "\r\n社区主机=" +
                        a.community + "\r\n退出主机=" + a.signOut + "\r\n头像主机=" + a.avatar +
                        "\r\n作者主机=" + a.maker + "\r\n[其他]\r\nx=1\r\n"));

    PreferencesDialog* dialog = openByShortcut(rig);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field(Role::Blog)->text().toStdString(), a.blog) << "shows the file's value";
    const std::string newSignIn = other.authorities().signIn;
    typeInto(dialog->field(Role::SignIn), ("  " + newSignIn + " ").c_str());  // blanks dropped
    typeInto(dialog->field(Role::Avatar), "");  // back to the built-in default
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.preferences().dialog() == nullptr; }, 5000));

    EXPECT_EQ(readFile(rig.configPath()),
              utf8ToGbk("; 我的设置\r\n[相关设置]\r\n帐号=张三\r\n[站点]\r\n登录主机=" + newSignIn +
                        "\r\n空间主机=" + a.space + "\r\n博客主机=" + a.blog +
                        "\r\n社区主机=" + a.community + "\r\n退出主机=" + a.signOut +
                        "\r\n作者主机=" + a.maker + "\r\n[其他]\r\nx=1\r\n"));

    rig.login();
    EXPECT_EQ(other.status().logins.size(), 1u) << "the login went to the new sign-in host";
    EXPECT_TRUE(rig.site().status().logins.empty());
    other.stop();
}

// The activity log names each request by what it was sent for, so a site moved by the
// preferences is logged as well as the one the program started on.
TEST(Preferences, AfterTheSignInHostMovesTheLogStillNamesTheLoginAndItsVerdict) {
    demo::DemoSiteOptions onFreePorts;
    onFreePorts.ports = demo::Ports{0, 0, 0, 0, 0, 0, 0, 0};
    demo::DemoSite other(onFreePorts);
    ASSERT_TRUE(other.start());
    ProgramRig rig;
    PreferencesDialog* dialog = openByShortcut(rig);
    ASSERT_NE(dialog, nullptr);
    typeInto(dialog->field(Role::SignIn), other.authorities().signIn.c_str());
    QTest::keyClick(dialog->field(Role::SignIn), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.preferences().dialog() == nullptr; }, 5000));

    rig.login();
    ASSERT_EQ(other.status().logins.size(), 1u);
    const std::string log = readFile(rig.logPath());
    EXPECT_NE(log.find("登录：网站已接受"), std::string::npos) << log;
    EXPECT_NE(log.find("好友页 1："), std::string::npos) << log;
    EXPECT_EQ(log.find("login.aspx"), std::string::npos) << "no request left unnamed: " << log;
    other.stop();
}

TEST(Preferences, CancelWritesNothingAndChangesNoHost) {
    ProgramRig rig;
    const std::string before = readFile(rig.configPath());
    PreferencesDialog* dialog = openByShortcut(rig);
    ASSERT_NE(dialog, nullptr);
    typeInto(dialog->field(Role::SignIn), "other.example:80");
    QTest::keyClick(dialog->field(Role::SignIn), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.preferences().dialog() == nullptr; }, 5000));
    EXPECT_EQ(readFile(rig.configPath()), before);
    rig.login();
    EXPECT_EQ(rig.site().status().logins.size(), 1u) << "still the rig's own site";
}

TEST(Preferences, TheTestAsksTheSignInAndMakerHosts) {
    ProgramRig rig;
    // Accepts connections and never says a word: only the deadline ends the ask.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const std::string silentHost = "127.0.0.1:" + std::to_string(silent.serverPort());
    const std::string closedHost = "127.0.0.1:" + std::to_string(closedPort());
    const struct {
        std::string signIn, maker;
        const char* signInSays;
        const char* makerSays;
    } cases[] = {
        {rig.site().authorities().signIn, rig.site().authorities().maker, "有应答（HTTP 200）",
         "有应答（HTTP 200）"},
        {closedHost, rig.site().authorities().maker, "连接被拒绝", "有应答（HTTP 200）"},
        {"ftp://bad", silentHost, "值不对，没有测试", "秒内没有应答"},
    };
    PreferencesDialog* dialog = openByShortcut(rig);
    ASSERT_NE(dialog, nullptr);
    for (const auto& c : cases) {
        typeInto(dialog->field(Role::SignIn), c.signIn.c_str());
        typeInto(dialog->field(Role::Maker), c.maker.c_str());
        QTest::mouseClick(dialog->testButton(), Qt::LeftButton);
        // The window goes on handling events while the hosts are asked; the deadline is
        // ProgramRig::kProbeDeadline, the wait here only a generous bound.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->testButton()->isEnabled(); }, 20000))
            << c.signIn;
        const QStringList lines = dialog->testResult()->text().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << c.signIn;
        EXPECT_TRUE(lines[0].startsWith(q("登录主机"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(q(c.signInSays))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(q("作者主机"))) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(q(c.makerSays))) << lines[1].toStdString();
        QLabel* answer = dialog->testResult();
        EXPECT_GE(answer->height(), answer->heightForWidth(answer->width()))
            << "the answer shows whole, without a resize by hand";
    }
}

TEST(Preferences, ShowWhereTheFileIsAndOpenItsFolderThroughTheDesktop) {
    ProgramRig rig;
    PreferencesDialog* dialog = openByShortcut(rig);
    ASSERT_NE(dialog, nullptr);
    auto* path = dialog->findChild<QLabel*>(QStringLiteral("configPath"));
    auto* reason = dialog->findChild<QLabel*>(QStringLiteral("configReason"));
    ASSERT_TRUE(path && reason);
    EXPECT_TRUE(path->text().contains(QString::fromStdString(rig.configPath().string())));
    EXPECT_TRUE(reason->text().contains(q("便携"))) << "the rig's program folder is writable";
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("openFolder")),
                      Qt::LeftButton);
    ASSERT_EQ(rig.opened.size(), 1u);
    EXPECT_EQ(rig.opened[0], "file://" + rig.folder().string());
}

TEST(Preferences, TheActivityLogOpensFromThem) {
    ProgramRig rig;
    {
        std::ofstream log(rig.folder() / "activity.log");
        log << "2026-12-13 08:30:00  状态：登录成功\n";
    }
    PreferencesDialog* dialog = openByShortcut(rig);
    ASSERT_NE(dialog, nullptr);
    auto* open = dialog->findChild<QPushButton*>(QStringLiteral("openActivityLog"));
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
    auto* viewer = dialog->findChild<ActivityLogViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->shownText().contains(q("状态：登录成功")));
}

TEST(Preferences, KeyboardAndScreenReaderFriendly) {
    ProgramRig rig;
    PreferencesDialog* dialog = openByShortcut(rig);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name), q("设置"));
    // Tab walks the fields in role order, then the test, the folder, the log, OK and Cancel.
    const char* order[] = {"登录主机", "空间主机", "博客主机",  "社区主机",   "退出主机",
                           "头像主机", "作者主机", "testHosts", "openFolder", "openActivityLog"};
    QWidget* at = dialog->field(Role::SignIn);
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(at->objectName(), q(order[i])) << i;
        if (i < 7) {
            auto* field = qobject_cast<QLineEdit*>(at);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name),
                      q(order[i]));
            // The label before it carries the access key and names it as its buddy.
            bool hasBuddy = false;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                hasBuddy = hasBuddy || label->buddy() == field;
            EXPECT_TRUE(hasBuddy) << order[i];
        }
        at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus || !at->isEnabled()) at = at->nextInFocusChain();
    }
    EXPECT_EQ(at, dialog->okButton());
}

// With the keyboard alone: Tab from the first field passes every field, button and group
// once, OK and Cancel included, and comes back to the first field.
TEST(Preferences, TabWalksEveryUnitAndComesBack) {
    WithDailyGroup with;
    ProgramRig& rig = with.rig;
    PreferencesDialog* dialog = with.open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QWidget* first = dialog->field(Role::SignIn);
    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first; }, 2000));
    std::vector<QWidget*> visited;
    for (int presses = 0; presses < 40; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == first) break;
        visited.push_back(now);
    }
    QStringList names;
    for (QWidget* w : visited)
        names << (w->objectName().isEmpty() ? w->accessibleName() : w->objectName());
    ASSERT_EQ(QApplication::focusWidget(), first)
        << "Tab never came back to the first field: " << names.join(u',').toStdString();
    EXPECT_EQ(std::count(visited.begin(), visited.end(), dialog->okButton()), 1)
        << names.join(u',').toStdString();
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
        bool reached = false;
        for (QWidget* w : visited) reached = reached || group->isAncestorOf(w);
        EXPECT_TRUE(reached) << group->title().toStdString() << ": "
                             << names.join(u',').toStdString();
    }
    for (QWidget* w : visited)
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
}

TEST(Preferences, WhileAWorkflowRunsTheDialogSaysTheNewHostsWait) {
    ProgramRig rig;
    rig.program().context().workflowRunning = true;  // as inside a roaming's wait
    PreferencesDialog* dialog = openByShortcut(rig);
    ASSERT_NE(dialog, nullptr);
    auto* note = dialog->findChild<QLabel*>(QStringLiteral("runNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(q("下一个任务")));
    typeInto(dialog->field(Role::SignIn), "later.example:80");
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_NE(rig.program().context().site.signIn.text(), "later.example:80");
    rig.program().context().workflowRunning = false;
    rig.click("按钮_查看网页");  // the next handler that returns with nothing running
    EXPECT_EQ(rig.program().context().site.signIn.text(), "later.example:80");
}

bool listening(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(500);
}

TEST(NoSiteNote, AStartOnTheBuiltInHostsWithNothingThereShowsTheNoteWithoutABox) {
    if (listening(18081) || listening(18087))
        GTEST_SKIP() << "something serves the built-in demo ports on this machine";
    RigOptions noSite;
    noSite.writeSite = false;
    ProgramRig rig(noSite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.noSiteNote().decided(); }, 20000));
    EXPECT_TRUE(rig.noSiteNote().shown());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rig.window().pageView()->title() == q("还没有设置站点"); }, 20000));
    EXPECT_TRUE(rig.boxes.empty()) << "no box holds up the start";
    EXPECT_TRUE(rig.status().find("Brenhold") != std::string::npos) << "the status line stays";
}

TEST(NoSiteNote, AnAnsweringHostOrAPageTheUserWentToGetsNoNote) {
    ProgramRig rig;
    rig.noSiteNote().check();  // the rig's sign-in host answers
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.noSiteNote().decided(); }, 20000));
    EXPECT_FALSE(rig.noSiteNote().shown());

    ProgramRig loggedIn;
    loggedIn.login();  // the page view now shows the personal space
    loggedIn.site().stop();
    loggedIn.noSiteNote().check();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loggedIn.noSiteNote().decided(); }, 20000));
    EXPECT_FALSE(loggedIn.noSiteNote().shown());
    EXPECT_NE(loggedIn.window().pageView()->title(), q("还没有设置站点"));
}

}  // namespace
}  // namespace tavimo::test
