// The built program as a person uses it: its own process on the test's display, real mouse
// clicks and key presses (xdotool), the shipped 40-second pacing, against the demo site with
// two friends. What the site recorded tells whether the program did its job.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "demo-site/DemoSite.h"
#include "text/Gbk.h"

namespace tavimo::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Polls until `done` holds or `limit` passes; the program's own pacing is real time here.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(200ms);
    }
    return done();
}

void shot(const std::string& name) {
    fs::create_directories(TAVIMO_SHOTS);
    run("import -window root '" + std::string(TAVIMO_SHOTS) + "/" + name + ".png' 2>/dev/null");
}

// Centres of the units a person uses, in the window's client coordinates (the left panel's
// group box stands at 5, -1).
struct Point {
    int x, y;
};
constexpr Point k帐号{145, 27}, k密码{145, 61}, k登陆{278, 28}, k停止漫游{368, 60},
    k博客留言{30, 91}, k开始留言{278, 92}, k停止留言{368, 92}, k留言内容{116, 191};

class Tavimo {
public:
    explicit Tavimo(const fs::path& folder) {
        m_pid = ::fork();
        if (m_pid == 0) {
            // No keyring on this bus: the program must say so and store nothing in clear.
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent-bus", 1);
            ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
            const std::string exe = (folder / "tavimo").string();
            ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Tavimo() {
        if (m_pid > 0 && !m_exited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // The exit code once the process has ended within `limit`; -1 if it has not.
    int exitCode(std::chrono::milliseconds limit) {
        int status = 0;
        const bool ended =
            waitFor([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, limit);
        if (!ended) return -1;
        m_exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t m_pid = -1;
    bool m_exited = false;
};

class Person {
public:
    bool findWindow() {
        m_window =
            run("timeout 60 xdotool search --sync --onlyvisible --name '^Tavimo1\\.292' | head -1");
        return !m_window.empty();
    }
    void click(Point p) {
        run("xdotool mousemove --window " + m_window + " " + std::to_string(p.x) + " " +
            std::to_string(p.y) + " click 1");
    }
    void typeInto(Point p, const std::string& ascii) {
        click(p);
        run("xdotool type --delay 40 '" + ascii + "'");
    }
    // Waits for a message box (titled "Tavimo"), runs `whenShown` and presses Enter on it.
    bool dismissBox(std::chrono::milliseconds limit, const std::function<void()>& whenShown = {}) {
        std::string box;
        if (!waitFor(
                [&] {
                    return !(box = run("xdotool search --onlyvisible --name '^Tavimo$' | head -1"))
                                .empty();
                },
                limit))
            return false;
        shot("box-" + std::to_string(++m_boxes));
        if (whenShown) whenShown();
        run("xdotool windowfocus " + box + " key Return");
        return waitFor(
            [&] { return run("xdotool search --onlyvisible --name '^Tavimo$'").empty(); }, 5s);
    }

private:
    std::string m_window;
    int m_boxes = 0;
};

demo::DemoSiteOptions twoFriendsOnFreePorts() {
    demo::DemoSiteOptions options;
    options.ports = demo::Ports{0, 0, 0, 0, 0, 0, 0, 0};
    options.friendCount = 2;
    return options;
}

void writeProgramFolder(const fs::path& folder, const demo::Authorities& a) {
    fs::create_directories(folder);
    const fs::path exe(TAVIMO_EXE);
    fs::copy_file(exe, folder / "tavimo", fs::copy_options::overwrite_existing);
    fs::copy_file(exe.parent_path() / "version.ini", folder / "version.ini",
                  fs::copy_options::overwrite_existing);
    std::ofstream(folder / "config.ini", std::ios::binary)
        << utf8ToGbk("[站点]\r\n登录主机=" + a.signIn + "\r\n空间主机=" + a.space +
                     "\r\n博客主机=" + a.blog + "\r\n社区主机=" + a.community + "\r\n退出主机=" +
                     a.signOut + "\r\n头像主机=" + a.avatar + "\r\n作者主机=" + a.maker + "\r\n");
}

int creditedVisits(const demo::Record& r, int blogId) {
    int n = 0;
    for (const auto& v : r.visits) n += v.blogId == blogId && v.visitor == "demo";
    return n;
}

TEST(EndToEnd, APersonLogsInMessagesAFriendStopsBothPhasesAndLogsOut) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (./test.sh provides Xvfb)";
    demo::DemoSite site(twoFriendsOnFreePorts());
    ASSERT_TRUE(site.start());
    const fs::path folder =
        fs::temp_directory_path() / ("tavimo-e2e-" + std::to_string(::getpid()));
    writeProgramFolder(folder, site.authorities());

    Tavimo program(folder);
    Person person;
    ASSERT_TRUE(person.findWindow());
    ASSERT_TRUE(waitFor([&] { return site.status().updateChecks.size() == 1; }, 30s))
        << "the update check at start";
    shot("started");

    person.typeInto(k帐号, "demo");
    person.typeInto(k密码, "demo123");
    person.click(k登陆);
    // The note that the password cannot be remembered comes once the harvest has ended.
    EXPECT_TRUE(person.dismissBox(40s, [&] {
        EXPECT_EQ(site.status().friendPages.size(), 1u) << "the note held up the harvest";
    })) << "the note that the password cannot be remembered";
    ASSERT_TRUE(waitFor([&] { return site.status().friendPages.size() == 1; }, 30s));
    std::this_thread::sleep_for(2s);  // let the list and status paint for the picture
    shot("harvested");

    person.click(k博客留言);
    person.typeInto(k留言内容, "hello from tavimo");
    person.click(k开始留言);
    std::this_thread::sleep_for(10s);  // into the first friend's 40 s on the blog
    person.click(k停止留言);
    EXPECT_TRUE(person.dismissBox(10s)) << "正在停止留言";
    ASSERT_TRUE(waitFor([&] { return site.status().posts.size() == 1; }, 60s))
        << "the first friend is still posted";
    shot("posted");
    EXPECT_TRUE(person.dismissBox(20s)) << "已停止好友留言，好友漫游继续";

    std::this_thread::sleep_for(10s);  // into the roaming phase's first 40 s
    shot("roaming");
    person.click(k停止漫游);
    EXPECT_TRUE(person.dismissBox(10s)) << "正在停止漫游";
    EXPECT_TRUE(person.dismissBox(60s)) << "好友漫游完成";

    person.click(k登陆);  // now 注销
    EXPECT_TRUE(person.dismissBox(20s)) << "你已退出登陆！窗口即将关闭";
    EXPECT_EQ(program.exitCode(30s), 0);

    const demo::Record record = site.status();
    ASSERT_EQ(record.logins.size(), 1u);
    EXPECT_TRUE(record.logins[0].ok);
    ASSERT_EQ(record.posts.size(), 1u);
    EXPECT_EQ(record.posts[0].account, "demo");
    EXPECT_EQ(record.posts[0].ownerId, 20001);
    EXPECT_EQ(record.posts[0].message, "hello from tavimo");
    EXPECT_EQ(record.posts[0].outcome, demo::PostResult::Posted);
    // Shown in the page view twice (messaging, then roaming), each time as the account.
    EXPECT_EQ(creditedVisits(record, 20001), 2);
    EXPECT_EQ(creditedVisits(record, 20002), 0)
        << "both stops took effect before the second friend";
    EXPECT_EQ(record.signOuts.size(), 1u);

    std::ifstream config(folder / "config.ini", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(config)),
                            std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find(utf8ToGbk("留言开始数=1")), std::string::npos);
    EXPECT_EQ(saved.find("demo123"), std::string::npos) << "the password never lands in the file";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tavimo::e2e
