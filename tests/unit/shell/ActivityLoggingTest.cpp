// What the logging decorators write: one line per request outcome, status, box and settings
// write; never a body, a header or a password.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "access/Recipes.h"
#include "shell/LoggingRequests.h"
#include "shell/LoggingSettings.h"
#include "shell/LoggingWindow.h"
#include "support/FakeSite.h"
#include "support/FakeWindow.h"
#include "support/MemoryLog.h"
#include "support/Pages.h"

namespace tavimo::test {
namespace {

using ::testing::ElementsAre;

// One row of the request-logging table: the recipe sent, the body the fake site returns for it,
// and the single log line expected. The name feeds SCOPED_TRACE so a failing row can be
// identified.
struct Reply {
    const char* name;
    Recipe recipe;
    std::optional<std::string> body;  // nothing: no answer
    const char* line;
};

// Each row gets its own fake site, log and decorator, so lines from one row cannot show up in the
// next. The log must hold exactly one line for the one recipe sent.
TEST(ActivityLogging, EachRequestsOutcomeIsOneLine) {
    const SiteProfile site;
    // A profile whose schemes, hosts and ports all differ from the default one; the last three
    // rows use it to show that the lines do not depend on the address.
    SiteProfile moved;
    moved.signIn = {Scheme::Https, "login.example.net", 8443};
    moved.space = {Scheme::Http, "space.example.net", 80};
    moved.community = {Scheme::Http, "bbs.example.net", 80};
    // The bodies cover the verdicts a reply can carry at HTTP 200 (accepted, refused, empty, not a
    // friend page). std::nullopt stands for a site that does not answer, which logs as an error
    // with no status.
    const Reply cases[] = {
        {"accepted login", loginRecipe(site, "demo", "pw"), "welcome",
         "登录：网站已接受（HTTP 200）"},
        {"refused login", loginRecipe(site, "demo", "pw"), "登录名或密码错误！"_gbk,
         "登录：用户名或密码错误（HTTP 200）"},
        {"silent sign-in host", loginRecipe(site, "demo", "pw"), std::nullopt,
         "错误：登录：网站无应答"},
        {"friend page", friendPageRecipe(site, 2), friendPage({{"a", 1}, {"b", 2}}, true),
         "好友页 2：2 个好友（HTTP 200）"},
        {"not a friend page", friendPageRecipe(site, 1), "<html>login</html>",
         "好友页 1：不是好友页面（HTTP 200）"},
        {"accepted post", messagePostRecipe(site, 20001, "hi"), "留言成功了"_gbk,
         "留言给 20001：留言成功（HTTP 200）"},
        {"daily limit", messagePostRecipe(site, 20002, "hi"),
         "一天最多留言100条，请歇一歇，明天再发"_gbk,
         "留言给 20002：网站说今天已满100条留言（HTTP 200）"},
        {"unconfirmed post", messagePostRecipe(site, 20003, "hi"), "",
         "留言给 20003：网站没有确认（HTTP 200）"},
        {"task page", checkinPageRecipe(site), taskPage({301, 302, 303}),
         "打卡任务页：3 个用户（HTTP 200）"},
        {"silent task page", checkinPageRecipe(site), std::nullopt, "错误：打卡任务页：网站无应答"},
        // A request is named by what the workflow sent it for, not by its address: on hosts
        // other than the ones the program started with, the lines read the same.
        {"login on moved hosts", loginRecipe(moved, "demo", "pw"), "welcome",
         "登录：网站已接受（HTTP 200）"},
        {"friend page on moved hosts", friendPageRecipe(moved, 4), friendPage({{"a", 1}}, false),
         "好友页 4：1 个好友（HTTP 200）"},
        {"post on moved hosts", messagePostRecipe(moved, 20001, "hi"), "留言成功了"_gbk,
         "留言给 20001：留言成功（HTTP 200）"},
    };
    for (const Reply& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRequests fake;
        // The lambda holds c by reference; that is sound because it is only called inside this
        // iteration, while c is alive.
        fake.respond = [&](const SentRequest&) { return c.body; };
        MemoryLog log;
        LoggingRequestFactory requests(fake, log);
        ProgramState state;
        // The decorated request goes into the state, so sendRecipe sends through it and every
        // outcome passes the logger.
        state.request = requests.create();
        sendRecipe(state, c.recipe);
        EXPECT_THAT(log.lines, ElementsAre(c.line));
        // For the silent rows, value_or("") expects an empty response text, not a missing one.
        EXPECT_EQ(state.responseText, c.body.value_or("")) << "the reply passes through unchanged";
    }
}

// A reply that came but could not be read says why, apart from a site that stayed silent.
TEST(ActivityLogging, AnUnreadableReplyNamesItsReason) {
    const SiteProfile site;
    // Both outcomes are replies that arrived but were not read. Each must log its own reason,
    // distinct from the silent-site line.
    const std::pair<ReplyOutcome, const char*> cases[] = {
        {ReplyOutcome::TooLarge, "错误：好友页 3：网站回复过大，未读取"},
        {ReplyOutcome::TimedOut, "错误：好友页 3：网站应答超时"},
    };
    for (const auto& [outcome, line] : cases) {
        FakeRequests fake;
        // "page=3" is part of the address that friendPageRecipe(site, 3) requests, so that request
        // gets the unreadable outcome.
        fake.unreadable["page=3"] = outcome;
        MemoryLog log;
        LoggingRequestFactory requests(fake, log);
        ProgramState state;
        state.request = requests.create();
        sendRecipe(state, friendPageRecipe(site, 3));
        EXPECT_THAT(log.lines, ElementsAre(line));
        EXPECT_EQ(state.request->outcome(), outcome) << "the outcome passes through unchanged";
    }
}

// An error status is the site's failure whatever the body says: the line is an error that
// names the status, never the verdict the body would give.
TEST(ActivityLogging, AReplyWithAnErrorStatusIsAnErrorThatNamesIt) {
    const SiteProfile site;
    const struct {
        Recipe recipe;
        const char* urlPart;
        int status;
        const char* line;
    } cases[] = {
        {loginRecipe(site, "demo", "pw"), "/login.aspx", 502, "错误：登录：网站出错（HTTP 502）"},
        {friendPageRecipe(site, 2), "page=2", 503, "错误：好友页 2：网站出错（HTTP 503）"},
        {messagePostRecipe(site, 20001, "hi"), "writeMsgJs", 404,
         "错误：留言给 20001：网站出错（HTTP 404）"},
        {checkinPageRecipe(site), "task_detail", 500, "错误：打卡任务页：网站出错（HTTP 500）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        FakeRequests fake;
        // Every body holds both the post-success text and the friend-page title. Without the
        // status check, the login, the post and the friend page would each log a success verdict,
        // so the expected error lines show that the status wins.
        fake.respond = [](const SentRequest&) {
            return std::optional<std::string>("留言成功了 <title>我的好友</title>"_gbk);
        };
        // Each row pairs its recipe with a fragment of the address that recipe sends to, so only
        // that request gets the error status.
        fake.statuses[c.urlPart] = c.status;
        MemoryLog log;
        LoggingRequestFactory requests(fake, log);
        ProgramState state;
        state.request = requests.create();
        sendRecipe(state, c.recipe);
        EXPECT_THAT(log.lines, ElementsAre(c.line));
        EXPECT_EQ(state.request->status(), c.status) << "the status passes through unchanged";
    }
}

// The check searches for "pa" rather than the whole password. Any encoded form of "pa ss&word"
// (space or ampersand escaped) still begins with those letters, so it would be caught too.
TEST(ActivityLogging, TheLoginsPasswordAndTheSitesCookiesNeverReachTheLog) {
    const SiteProfile site;
    FakeRequests fake;
    fake.respond = [](const SentRequest&) {
        return std::optional<std::string>("Set-Cookie: BlogSession=abc123");
    };
    MemoryLog log;
    LoggingRequestFactory requests(fake, log);
    ProgramState state;
    state.request = requests.create();
    sendRecipe(state, loginRecipe(site, "demo", "pa ss&word"));
    // A raw request not built from a recipe, carrying the session cookie in a header. The last
    // expected line shows such a request is named by its method and URL, since there is no
    // workflow name to use.
    state.request->open("GET", site.url(Role::Space, "/x"), false);
    state.request->setRequestHeader("Cookie", "BlogSession=abc123");
    state.request->send("");
    // Every line is checked, both the login's and the raw request's.
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("pa"), std::string::npos) << line;
        EXPECT_EQ(line.find("abc123"), std::string::npos) << line;
    }
    EXPECT_EQ(log.lines.back(), "请求 GET http://127.0.0.1:18082/x：已应答（HTTP 200）");
}

TEST(ActivityLogging, StatusesBoxesAndPagesAreLoggedAsShown) {
    FakeWindow window;
    MemoryLog log;
    LoggingWindow logged(window, log);
    // The answer is queued before the box is shown. The log appends it after an arrow: 是 for the
    // yes/no box, 确定 for the OK-only box.
    window.answerNextBox(kAnswerYes);
    logged.setStatus("正在漫游"_gbk);
    logged.navigate("http://127.0.0.1:18083/101");
    logged.messageBox("程序已经有新版本了，是否更新版本。"_gbk, kYesNo, "已有新程序："_gbk);
    logged.messageBox("请勾选博客留言"_gbk, kOkOnly, {});
    EXPECT_THAT(log.lines, ElementsAre("状态：正在漫游", "网页：http://127.0.0.1:18083/101",
                                       "提示框：程序已经有新版本了，是否更新版本。 → 是",
                                       "提示框：请勾选博客留言 → 确定"));
    EXPECT_EQ(window.status(), "正在漫游") << "the window still shows it";
}

// Settings in memory whose keyring answers when the test says so.
struct Store : SettingsStore {
    // Holds the callback from the last savePassword, so the test decides when the keyring answers
    // and with what.
    PasswordStore::Stored answer;
    bool configExists() const override { return false; }
    Saved load() const override { return {}; }
    void loadPassword(const std::string&, PasswordStore::Loaded) override {}
    std::string localVersion() const override { return {}; }
    void saveAccount(const std::string&) override {}
    void savePassword(const std::string&, const std::string&, PasswordStore::Stored done) override {
        answer = std::move(done);
    }
    void saveMessage(const std::string&) override {}
    void saveStartPosition(const std::string&) override {}
    std::vector<WriteProblem> problems;
    // std::exchange returns the queued problems and leaves the list empty, so a second take yields
    // nothing; AFailedSettingsWriteIsAnErrorLoggedOnce relies on this.
    std::vector<WriteProblem> takeWriteProblems() override { return std::exchange(problems, {}); }
};

TEST(ActivityLogging, SettingsWritesNameTheirValuesButNotThePassword) {
    Store store;
    MemoryLog log;
    LoggingSettings settings(store, log);
    std::vector<bool> answers;
    const auto note = [&](bool kept) { answers.push_back(kept); };
    settings.saveAccount("小明"_gbk);
    settings.savePassword("小明"_gbk, "hunter2", note);
    // After the first savePassword only the account line exists; the password line waits until the
    // stored callback runs.
    EXPECT_EQ(log.lines.size(), 1u) << "nothing is known before the keyring answers";
    // Calling the callback with true logs the keyring line and passes true on to note. The second
    // savePassword replaces answer, and calling that one with false logs the error line and passes
    // false.
    store.answer(true);
    settings.savePassword("小明"_gbk, "hunter2", note);
    store.answer(false);
    settings.saveMessage("你好"_gbk);
    settings.saveStartPosition("3.7");
    EXPECT_THAT(log.lines, ElementsAre("保存设置：帐号 = 小明", "保存设置：密码已存入系统密钥环",
                                       "错误：没有可用的系统密钥环，密码没有保存",
                                       "保存设置：留言内容 = 你好", "保存设置：留言开始数 = 3.7"));
    EXPECT_EQ(answers, (std::vector<bool>{true, false})) << "the answers reach the caller";
}

TEST(ActivityLogging, AFailedSettingsWriteIsAnErrorLoggedOnce) {
    Store store;
    // Path, reason, and a flag that the expected line renders as "文件中仍有明文密码", meaning the plain
    // password is still in the file.
    store.problems = {{"/ro/config.ini", "没有写入权限"_gbk, true}};
    MemoryLog log;
    LoggingSettings settings(store, log);
    // Two takes produce one log line: the first take returns the problem and logs it, and the
    // second finds the store's list already emptied.
    EXPECT_EQ(settings.takeWriteProblems().size(), 1u) << "the caller still learns of it";
    EXPECT_TRUE(settings.takeWriteProblems().empty());
    EXPECT_THAT(
        log.lines,
        ElementsAre("错误：设置没有写入 /ro/config.ini：没有写入权限（文件中仍有明文密码）"));
}

}  // namespace
}  // namespace tavimo::test
