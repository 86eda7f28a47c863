// `tavimo --auto` as the daily timer starts it: its own process, off screen (no display),
// a home, runtime and state folder of its own, a keyring of its own in a private D-Bus session
// (never the runner's), against the demo site with one friend and two check-in users. The
// delays run scaled (TAVIMO_TIME_SCALE, honoured only for a site on this machine), so the
// whole day's run takes seconds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "demo-site/DemoSite.h"
#include "integration/support/LocalHost.h"
#include "support/ClosedPort.h"
#include "text/Gbk.h"

namespace tavimo::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kNoKeyring = 77;  // the private keyring could not be started: skip

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

struct Finished {
    int exitCode = -1;
    std::string output;  // stdout and stderr
    std::chrono::milliseconds took{};
};

// A user of this machine as the tests need one: a program folder with the built program,
// version.ini and config.ini (the site section pointing at the test's demo site), and a home,
// runtime and state folder that belong to no one else.
class User {
public:
    explicit User(const demo::Authorities& hosts)
        : m_root(fs::temp_directory_path() /
                 ("tavimo-auto-" + std::to_string(::getpid()) + "-" + std::to_string(++s_users))) {
        fs::remove_all(m_root);
        for (const char* dir : {"program", "home", "state", "config", "data", "run"})
            fs::create_directories(m_root / dir);
        ::chmod((m_root / "run").c_str(), 0700);
        const fs::path exe(TAVIMO_EXE);
        fs::copy_file(exe, program() / "tavimo");
        fs::copy_file(exe.parent_path() / "version.ini", program() / "version.ini");
        m_site = "[站点]\r\n登录主机=" + hosts.signIn + "\r\n空间主机=" + hosts.space +
                 "\r\n博客主机=" + hosts.blog + "\r\n社区主机=" + hosts.community +
                 "\r\n退出主机=" + hosts.signOut + "\r\n头像主机=" + hosts.avatar +
                 "\r\n作者主机=" + hosts.maker + "\r\n";
        writeConfig("");
    }
    ~User() { fs::remove_all(m_root); }

    fs::path program() const { return m_root / "program"; }
    fs::path log() const { return m_root / "state" / "Tavimo" / "activity.log"; }
    std::string config() const { return readAll(program() / "config.ini"); }
    void writeConfig(const std::string& remembered) {
        std::ofstream(program() / "config.ini", std::ios::binary)
            << utf8ToGbk(m_site + "[相关设置]\r\n" + remembered);
    }

    // The environment a timer gives: no display, this user's own folders; a runtime folder
    // unless told otherwise.
    std::string environment(bool withRuntime = true) const {
        const std::string r = m_root.string();
        return "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS"
               " -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR HOME=" +
               quoted(r + "/home") + " XDG_CONFIG_HOME=" + quoted(r + "/config") +
               " XDG_STATE_HOME=" + quoted(r + "/state") + " XDG_DATA_HOME=" + quoted(r + "/data") +
               (withRuntime ? " XDG_RUNTIME_DIR=" + quoted(r + "/run") : "") +
               " TAVIMO_TIME_SCALE=" + timeScale + " QTWEBENGINE_DISABLE_SANDBOX=1";
    }
    fs::path home() const { return m_root / "home"; }
    // A folder of this user's to start from.
    fs::path folder(const char* name) const {
        fs::create_directories(m_root / name);
        return m_root / name;
    }

    // Runs `tavimo --auto` in a private D-Bus session whose keyring holds `password` for the
    // account demo (none when empty), and waits for it within a bound. With `notifications`,
    // a notification service on that bus writes what it gets there; the program's process id
    // goes into `pidFile` when one is given.
    Finished runAuto(const std::string& password, const fs::path& notifications = {},
                     const fs::path& pidFile = {}) const {
        const std::string seed =
            password.empty() ? "" : "\"$2\" demo " + quoted(password) + " || exit 78; ";
        const std::string notifier = notifications.empty()
                                         ? ""
                                         : "/usr/bin/python3 " + quoted(TAVIMO_FAKE_NOTIFICATIONS) +
                                               " " + quoted(notifications.string()) + " > " +
                                               quoted(notifications.string() + ".ready") +
                                               " 2>&1 & for i in $(seq 100); do grep -q ready " +
                                               quoted(notifications.string() + ".ready") +
                                               " && break; sleep 0.1; done; ";
        const std::string notePid =
            pidFile.empty() ? "" : "echo $$ > \"" + pidFile.string() + "\"; ";
        const std::string script =
            "printf '\\n' | gnome-keyring-daemon --unlock --components=secrets >/dev/null || "
            "exit " +
            std::to_string(kNoKeyring) + "; " + seed + notifier + notePid + "exec \"$1\" --auto";
        return run(environment() + " timeout 120 dbus-run-session -- sh -c " + quoted(script) +
                   " sh " + quoted((program() / "tavimo").string()) + " " +
                   quoted(TAVIMO_SEED_PASSWORD));
    }

    static Finished run(const std::string& command) {
        const auto started = Clock::now();
        Finished f;
        if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
            char buffer[1024];
            while (std::fgets(buffer, sizeof buffer, pipe)) f.output += buffer;
            const int status = ::pclose(pipe);
            f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        f.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        return f;
    }

    std::string timeScale = "0.01";

private:
    static inline int s_users = 0;
    fs::path m_root;
    std::string m_site;
};

demo::DemoSiteOptions aShortDay() {
    demo::DemoSiteOptions options;
    options.ports = demo::Ports{0, 0, 0, 0, 0, 0, 0, 0};
    options.friendCount = 1;
    options.taskUserCount = 2;
    return options;
}

// Where each text stands in `text`, in the order given; -1 for one missing or out of order.
std::vector<long> inOrder(const std::string& text, const std::vector<std::string>& parts) {
    std::vector<long> at;
    std::size_t from = 0;
    for (const auto& part : parts) {
        const std::size_t found = text.find(part, from);
        at.push_back(found == std::string::npos ? -1 : static_cast<long>(found));
        if (found != std::string::npos) from = found + part.size();
    }
    return at;
}

int creditedVisits(const demo::Record& r, int blogId) {
    int n = 0;
    for (const auto& v : r.visits) n += v.blogId == blogId && v.visitor == "demo";
    return n;
}

TEST(AutoRun, ADailyRunLogsInMessagesRoamsChecksInAndSignsOut) {
    demo::DemoSite site(aShortDay());
    ASSERT_TRUE(site.start());
    User user(site.authorities());
    user.writeConfig("帐号=demo\r\n留言内容=早上好 from the timer\r\n留言开始数=0\r\n");

    const fs::path notifications = user.folder("notifications") / "received";
    const Finished f = user.runAuto("demo123", notifications);
    if (f.exitCode == kNoKeyring) GTEST_SKIP() << "no gnome-keyring-daemon:\n" << f.output;
    ASSERT_EQ(f.exitCode, 0) << f.output;

    // The day's summary: the last line on stderr, and the desktop's notification.
    const std::string summary = "今日小结：打开博客 4 个；留言成功 1 条；打卡用户 2 个";
    std::string lastLine = f.output.substr(0, f.output.find_last_not_of('\n') + 1);
    lastLine = lastLine.substr(lastLine.rfind('\n') + 1);
    EXPECT_NE(lastLine.find(summary), std::string::npos) << f.output;
    EXPECT_EQ(readAll(notifications), "Tavimo\tTavimo：今天的自动运行已完成\t" + summary + "\n");

    const demo::Record record = site.status();
    ASSERT_EQ(record.logins.size(), 1u);
    EXPECT_TRUE(record.logins[0].ok);
    ASSERT_EQ(record.friendPages.size(), 1u);
    EXPECT_EQ(record.friendPages[0].account, "demo");
    ASSERT_EQ(record.posts.size(), 1u);
    EXPECT_EQ(record.posts[0].ownerId, 20001);
    EXPECT_EQ(record.posts[0].message, "早上好 from the timer");
    EXPECT_EQ(record.posts[0].outcome, demo::PostResult::Posted);
    ASSERT_EQ(record.taskPages.size(), 1u);
    EXPECT_EQ(record.taskPages[0].account, "demo");
    EXPECT_EQ(creditedVisits(record, 20001), 2) << "messaging, then roaming";
    EXPECT_EQ(creditedVisits(record, 30001), 1);
    EXPECT_EQ(creditedVisits(record, 30002), 1);
    ASSERT_EQ(record.signOuts.size(), 1u);
    EXPECT_EQ(record.signOuts[0].account, "demo");

    const std::string log = user.log().empty() ? "" : readAll(user.log());
    const demo::Authorities hosts = site.authorities();
    const std::vector<std::string> steps = {
        "自动运行开始",
        "登录：网站已接受",
        "保存设置：帐号 = demo",
        "好友页 1：1 个好友",
        "网页：http://" + hosts.blog + "/20001",
        "留言给 20001：留言成功",
        "保存设置：留言开始数 = 1",
        "网页：http://" + hosts.blog + "/20001",
        "提示框：好友漫游完成！你可点击-打卡随机漫游按钮-访问 → 确定",
        "打卡任务页：2 个用户",
        "网页：http://" + hosts.blog + "/30001",
        "网页：http://" + hosts.blog + "/30002",
        "网页：http://" + hosts.signOut + "/quit.aspx",
        "提示框：你已退出登陆！窗口即将关闭 → 确定",
        "自动运行完成"};
    for (const long at : inOrder(log, steps)) EXPECT_NE(at, -1) << log;
    for (const long at : inOrder(f.output, steps)) EXPECT_NE(at, -1) << "stderr:\n" << f.output;
    EXPECT_EQ(f.output.find("qt.webenginecontext"), std::string::npos)
        << "no page engine start-up dump:\n"
        << f.output;
    EXPECT_EQ(log.find("demo123"), std::string::npos) << "never the password";
    EXPECT_EQ(log.find(demo::kSessionCookie), std::string::npos) << "never a cookie";
    EXPECT_EQ(user.config().find("demo123"), std::string::npos);
    EXPECT_NE(user.config().find(utf8ToGbk("留言开始数=1")), std::string::npos);
}

TEST(AutoRun, WithoutASavedPasswordItEndsAtOnceWithStatus2) {
    demo::DemoSite site(aShortDay());
    ASSERT_TRUE(site.start());
    User user(site.authorities());
    user.writeConfig("帐号=demo\r\n");
    const std::string before = user.config();

    const Finished f = user.runAuto("");
    if (f.exitCode == kNoKeyring) GTEST_SKIP() << "no gnome-keyring-daemon:\n" << f.output;
    EXPECT_EQ(f.exitCode, 2) << f.output;
    EXPECT_NE(f.output.find("没有保存的帐号或密码"), std::string::npos) << f.output;
    EXPECT_LT(f.took, 60s);
    EXPECT_TRUE(site.status().logins.empty());
    EXPECT_EQ(user.config(), before) << "nothing saved";
}

// A sign-in host that does not answer, and the front server (nginx) of a site that is down,
// which answers 502 Bad Gateway: neither is a login, nothing is saved, and the run says which.
TEST(AutoRun, WhenTheSignInHostFailsItEndsWithStatus4) {
    test::LocalHost frontServer([](httplib::Server& server) {
        server.set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
            res.status = 502;
            res.set_content("<html><center><h1>502 Bad Gateway</h1></center>nginx</html>",
                            "text/html");
            return httplib::Server::HandlerResponse::Handled;
        });
    });
    const struct {
        const char* what;
        std::string signIn;
        std::vector<std::string> said;  // on stderr
    } cases[] = {
        {"down", "127.0.0.1:" + std::to_string(test::closedPort()), {"网络故障：登录主机没有应答"}},
        {"502 from its front server",
         frontServer.authority(),
         {"错误：登录：网站出错（HTTP 502）", "网络故障：登录主机出错（HTTP 502）"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        demo::DemoSiteOptions options = aShortDay();
        options.authorities.signIn = c.signIn;
        demo::DemoSite site(options);
        ASSERT_TRUE(site.start());
        User user(site.authorities());
        user.writeConfig("帐号=demo\r\n留言内容=hi\r\n");
        const std::string before = user.config();

        const Finished f = user.runAuto("demo123");
        if (f.exitCode == kNoKeyring) GTEST_SKIP() << "no gnome-keyring-daemon:\n" << f.output;
        EXPECT_EQ(f.exitCode, 4) << f.output;
        for (const std::string& line : c.said)
            EXPECT_NE(f.output.find(line), std::string::npos) << line << "\n" << f.output;
        EXPECT_LT(f.took, 60s);
        const std::string log = user.log().empty() ? "" : readAll(user.log());
        EXPECT_EQ(log.find("网站已接受"), std::string::npos) << log;
        EXPECT_EQ(log.find("保存设置"), std::string::npos) << log;
        EXPECT_TRUE(site.status().friendPages.empty());
        EXPECT_TRUE(site.status().posts.empty());
        EXPECT_EQ(user.config(), before) << "nothing saved";
    }
}

// A first Tavimo of the same user, for a person, off screen and without a keyring.
class RunningInstance {
public:
    explicit RunningInstance(const User& user) : RunningInstance(user, user.environment(), ".") {}
    RunningInstance(const User& user, const std::string& environment, const fs::path& from) {
        const std::string command = "cd " + quoted(from.string()) + " && exec " + environment +
                                    " QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=unix:"
                                    "path=/nonexistent-bus " +
                                    quoted((user.program() / "tavimo").string());
        m_pid = ::fork();
        if (m_pid == 0) {
            ::execl("/bin/sh", "sh", "-c", (command + " >/dev/null 2>&1").c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~RunningInstance() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    bool running() { return ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = -1;
};

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return done();
}

// systemd's stop (a log-out, a shut-down) sends SIGTERM: the run ends as a closed window ends
// it, so the post already accepted is in the saved start position and the next run does not
// post to that friend again; the session is signed out; the status says the run was cut short.
TEST(AutoRun, SIGTERMAfterAnAcceptedPostSavesThePositionSignsOutAndEndsWithStatus6) {
    demo::DemoSiteOptions options = aShortDay();
    options.friendCount = 3;
    demo::DemoSite site(options);
    ASSERT_TRUE(site.start());
    User user(site.authorities());
    user.timeScale = "0.1";  // 4 s on each blog: time to signal before the next post
    user.writeConfig("帐号=demo\r\n留言内容=早上好\r\n留言开始数=0\r\n");
    const fs::path pidFile = user.folder("pid") / "tavimo.pid";

    Finished f;
    std::atomic<bool> ended = false;
    std::thread daily([&] {
        f = user.runAuto("demo123", {}, pidFile);
        ended = true;
    });
    const bool posted =
        waitFor([&] { return ended || site.status().posts.size() == 1; }, 120s) && !ended;
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    if (posted && pid > 0) ::kill(pid, SIGTERM);
    daily.join();
    if (f.exitCode == kNoKeyring) GTEST_SKIP() << "no gnome-keyring-daemon:\n" << f.output;
    ASSERT_TRUE(posted) << f.output;
    ASSERT_GT(pid, 0);

    EXPECT_EQ(f.exitCode, 6) << f.output;
    const demo::Record record = site.status();
    EXPECT_EQ(record.posts.size(), 1u) << "no post after the signal";
    EXPECT_TRUE(record.taskPages.empty());
    ASSERT_EQ(record.signOuts.size(), 1u);
    EXPECT_EQ(record.signOuts[0].account, "demo");
    EXPECT_NE(user.config().find(utf8ToGbk("留言开始数=1")), std::string::npos) << user.config();

    const std::string log = user.log().empty() ? "" : readAll(user.log());
    const std::vector<std::string> steps = {
        "留言给 20001：留言成功", "收到信号 SIGTERM，像关闭窗口一样结束",
        "网页：http://" + site.authorities().signOut + "/quit.aspx", "保存设置：留言开始数 = 1",
        "自动运行中止（退出码 6）"};
    for (const long at : inOrder(log, steps)) EXPECT_NE(at, -1) << log;
}

TEST(AutoRun, ASecondStartIsRefusedWhileOneRuns) {
    demo::DemoSite site(aShortDay());
    ASSERT_TRUE(site.start());
    User user(site.authorities());
    RunningInstance first(user);
    ASSERT_TRUE(waitFor([&] { return site.status().updateChecks.size() == 1; }, 60s))
        << "the first instance's start";

    const Finished timer = User::run(user.environment() + " timeout 60 " +
                                     quoted((user.program() / "tavimo").string()) + " --auto");
    EXPECT_EQ(timer.exitCode, 5) << timer.output;
    EXPECT_NE(timer.output.find("Tavimo 已在运行"), std::string::npos) << timer.output;
    EXPECT_LT(timer.took, 30s);

    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        // A person's second start, on the test's display: a box says so, then it ends.
        const std::string person = user.environment() + " DISPLAY=" + quoted(display) +
                                   " timeout 60 " + quoted((user.program() / "tavimo").string());
        pid_t second = ::fork();
        if (second == 0) {
            ::execl("/bin/sh", "sh", "-c", ("exec " + person + " >/dev/null 2>&1").c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::string box =
            "xdotool search --sync --onlyvisible --name '^Tavimo$' 2>/dev/null | head -1";
        const Finished found = User::run("timeout 30 " + box);
        EXPECT_FALSE(found.output.empty()) << "the refusal box";
        if (!found.output.empty()) {
            std::string id = found.output;
            while (!id.empty() && id.back() == '\n') id.pop_back();
            User::run("xdotool windowfocus " + id + " key Return");
        }
        int status = 0;
        EXPECT_TRUE(waitFor([&] { return ::waitpid(second, &status, WNOHANG) == second; }, 30s));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5);
    }
    EXPECT_TRUE(first.running()) << "the first instance goes on";
    EXPECT_EQ(site.status().updateChecks.size(), 1u) << "no second start reached the site";
}

// Without $XDG_RUNTIME_DIR the lock goes to the user's own cache folder, not the working
// folder: a start from elsewhere still meets the running one.
TEST(AutoRun, WithoutARuntimeFolderAStartFromAnotherFolderIsStillRefused) {
    demo::DemoSite site(aShortDay());
    ASSERT_TRUE(site.start());
    User user(site.authorities());
    const std::string environment = user.environment(false);
    RunningInstance first(user, environment, user.folder("here"));
    ASSERT_TRUE(waitFor([&] { return site.status().updateChecks.size() == 1; }, 60s))
        << "the first instance's start";

    const Finished timer =
        User::run("cd " + quoted(user.folder("there").string()) + " && " + environment +
                  " timeout 60 " + quoted((user.program() / "tavimo").string()) + " --auto");
    EXPECT_EQ(timer.exitCode, 5) << timer.output;
    EXPECT_NE(timer.output.find("Tavimo 已在运行"), std::string::npos) << timer.output;
    EXPECT_TRUE(first.running()) << "the first instance goes on";
    EXPECT_EQ(site.status().updateChecks.size(), 1u) << "no second start reached the site";
    EXPECT_TRUE(fs::exists(user.home() / ".cache" / "Tavimo" / "tavimo.lock"));
    EXPECT_FALSE(fs::exists(user.folder("here") / "tavimo.lock"));
}

TEST(AutoRun, ALockThatCannotBeMadeEndsWithStatus7AndSaysWhere) {
    demo::DemoSite site(aShortDay());
    ASSERT_TRUE(site.start());
    User user(site.authorities());
    const fs::path lockFolder = user.home() / ".cache" / "Tavimo";
    fs::create_directories(lockFolder.parent_path());
    fs::create_directory_symlink(user.folder("elsewhere"), lockFolder);

    const Finished f = User::run(user.environment(false) + " timeout 60 " +
                                 quoted((user.program() / "tavimo").string()) + " --auto");
    EXPECT_EQ(f.exitCode, 7) << f.output;
    EXPECT_NE(f.output.find("无法建立防止重复运行的锁，这次不再启动：" + lockFolder.string() +
                            "：是符号链接"),
              std::string::npos)
        << f.output;
    EXPECT_TRUE(site.status().updateChecks.empty()) << "it never started";
    EXPECT_TRUE(site.status().logins.empty());
    EXPECT_FALSE(fs::exists(user.folder("elsewhere") / "tavimo.lock"));
}

}  // namespace
}  // namespace tavimo::e2e
