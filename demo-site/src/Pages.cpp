/*
 * Builds each page of the demo site as UTF-8 HTML and hands it to document, which wraps a title
 * and body in a head that declares gbk and converts the whole text to GBK. Every cross-host link
 * goes through http, so links follow whatever authorities the Authorities struct holds. navigation
 * and whoIsIn supply the shared top bar and the signed-in line. The user-listing pages write one
 * fixed fragment per entry. makerPage picks from a fixed table by exact path and returns an empty
 * string for anything else.
 */
#include "Pages.h"

#include <algorithm>
#include <array>

#include "WireText.h"
#include "demo-site/Seed.h"
#include "text/Gbk.h"

namespace tavimo::demo {

namespace {

// An address on a role's host, in the role's scheme.
std::string http(std::string_view authority, std::string_view path) {
    return origin(authority) + std::string(path);
}

// Builds in UTF-8 and hands out the GBK bytes the site serves.
std::string document(std::string_view title, std::string_view body) {
    std::string html =
        "<!DOCTYPE html>\n<html>\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">\n<title>";
    html += title;
    html += "</title>\n</head>\n<body>\n";
    html += body;
    html += "</body>\n</html>\n";
    // The conversion runs once over the finished markup, so every title and body passed in must be
    // UTF-8, and the meta tag matches the bytes actually sent.
    return utf8ToGbk(html);
}

std::string navigation(const Authorities& hosts) {
    return "<div class=\"nav\"><a href=\"" + http(hosts.space, "/") +
           "\">个人空间</a> | <a href=\"" + http(hosts.maker, "/") + "\">博客社区</a></div>\n";
}

std::string whoIsIn(std::string_view account) {
    // Only the account is escaped here; owner and seed names on the other pages go in as they are.
    return account.empty() ? std::string("未登录") : "当前用户：" + htmlEscape(account);
}

}  // namespace

std::string spaceRootPage(const Authorities& hosts, std::string_view account) {
    std::string body = navigation(hosts) + "<h1>个人空间</h1>\n<div class=\"who\">" +
                       whoIsIn(account) +
                       "</div>\n<ul>\n<li><a href=\"/myhome.html\">我的主页</a></li>\n"
                       "<li><a href=\"/task/task_detail.aspx?tid=1\">打卡任务</a></li>\n"
                       "<li><a href=\"" +
                       http(hosts.signOut, "/quit.aspx") + "\">退出</a></li>\n</ul>\n";
    if (account.empty()) {
        // The sign-in link is added only when nobody is signed in, while the sign-out link above
        // is shown either way.
        body += "<div><a href=\"" + http(hosts.signIn, "/login.aspx") + "\">登录</a></div>\n";
    }
    return document("个人空间", body);
}

std::string homePage(const Authorities& hosts, int ownerId, std::string_view ownerName,
                     std::string_view viewer) {
    const std::string id = std::to_string(ownerId);
    const std::string body = navigation(hosts) + "<h1>" + std::string(ownerName) + "的主页</h1>\n" +
                             "<div class=\"who\">" + whoIsIn(viewer) + "</div>\n" +
                             "<div><a href=\"" + http(hosts.blog, "/" + id) +
                             "\">进入博客</a></div>\n";
    return document(std::string(ownerName) + "的主页", body);
}

std::string loginPage(const Authorities& hosts) {
    // The form posts to the sign-in host with gourl in the action's query, pointing at the
    // personal space's home page; the hidden field of the same name stays empty.
    const std::string action =
        http(hosts.signIn, "/login.aspx?gourl=" + http(hosts.space, "/myhome.html"));
    const std::string body =
        "<h1>用户登录</h1>\n<div>请先登录。</div>\n<form method=\"post\" action=\"" + action +
        "\">\n<input type=\"text\" name=\"username\">\n"
        "<input type=\"password\" name=\"password\">\n"
        "<input type=\"hidden\" name=\"gourl\" value=\"\">\n"
        "<input type=\"submit\" value=\"登录\">\n</form>\n";
    return document("用户登录", body);
}

std::string wrongPasswordPage(const Authorities& hosts) {
    const std::string body =
        "<h1>用户登录</h1>\n<div class=\"error\">登录名或密码错误！</div>\n<div><a href=\"" +
        http(hosts.signIn, "/login.aspx") + "\">重新登录</a></div>\n";
    return document("用户登录", body);
}

std::string friendPage(const Authorities& hosts, int page, std::span<const SeedUser> friends) {
    // The count rounds up and is at least 1. If kFriendsPerPage were 10, 25 friends would give (25
    // + 9) / 10 = 3 pages, and an empty list would still give 1.
    const int pages = std::max<int>(
        1, (static_cast<int>(friends.size()) + kFriendsPerPage - 1) / kFriendsPerPage);
    std::string body = navigation(hosts) + "<h1>我的好友</h1>\n<div class=\"friends\">\n";
    // Page 0, a negative page or one past the end lists no entries but still renders the page
    // shell.
    if (page >= 1 && page <= pages) {
        // first is the zero-based index of the page's first entry; the loop also stops at the
        // list's end, so a short last page lists only what remains.
        const std::size_t first = static_cast<std::size_t>(page - 1) * kFriendsPerPage;
        for (std::size_t i = first; i < friends.size() && i < first + kFriendsPerPage; ++i) {
            // The program cuts the name between ">" and "</a></p><p", the id after the last "id=".
            body += "<p><a href=\"" +
                    http(hosts.space, "/myhome.html?id=" + std::to_string(friends[i].id)) + "\">" +
                    std::string(friends[i].name) + "</a></p><p>\n";
        }
    }
    body += "</div>\n";
    // The next-page link appears on every page except the last. Its href is relative, so it
    // resolves against the friend page's own directory.
    if (page >= 1 && page < pages) {
        body += "<div class=\"paging\">第" + std::to_string(page) +
                "页 <a href=\"myfriend.html?page=" + std::to_string(page + 1) +
                "\">下一页</a></div>\n";
    }
    return document("我的好友", body);
}

std::string taskPage(const Authorities& hosts, std::string_view account, int accountId,
                     std::span<const SeedUser> users) {
    // The owner's badge uses double quotes: only the listed users' avatars open with src='.
    std::string body = navigation(hosts) + "<h1>每日打卡</h1>\n<div class=\"who\">" +
                       whoIsIn(account) + " <img src=\"" +
                       http(hosts.avatar, "/avatar/" + std::to_string(accountId) + ".png") +
                       "\" alt=\"\"></div>\n<h2>今日打卡用户</h2>\n<dl class=\"checkin\">\n";
    // Repeated users in the list give repeated entries; nothing is deduplicated.
    for (const auto& user : users) {
        const std::string id = std::to_string(user.id);
        body += "<dt><a href=\"" + http(hosts.space, "/myhome.html?id=" + id) +
                "\" target=\"_blank\">" + std::string(user.name) + "</a></dt><dd><a href=\"" +
                http(hosts.blog, "/" + id) + "\"><img src='" +
                http(hosts.avatar, "/avatar/" + id + ".png") + "' /></a></dd>\n";
    }
    body += "</dl>\n";
    return document("打卡任务", body);
}

std::string blogPage(const Authorities& hosts, int ownerId, std::string_view ownerName, long visits,
                     std::string_view viewer) {
    const std::string id = std::to_string(ownerId);
    const std::string body = navigation(hosts) + "<h1>" + std::string(ownerName) + "的博客</h1>\n" +
                             "<div><img src=\"" + http(hosts.avatar, "/avatar/" + id + ".png") +
                             "\" alt=\"\"></div>\n<div class=\"visits\">访问量：" +
                             std::to_string(visits) + "</div>\n<div class=\"who\">" +
                             whoIsIn(viewer) +
                             "</div>\n<div class=\"post\">欢迎来到我的博客。</div>\n";
    return document(std::string(ownerName) + "的博客", body);
}

std::string signedOutPage(const Authorities& hosts) {
    const std::string body = "<h1>你已退出</h1>\n<div><a href=\"" +
                             http(hosts.signIn, "/login.aspx") + "\">重新登录</a></div>\n";
    return document("你已退出", body);
}

std::string makerPage(const Authorities& hosts, std::string_view path, std::string_view version) {
    struct Page {
        std::string_view path;
        std::string_view title;
        std::string_view text;
    };
    // The table is searched linearly by exact path, so a trailing slash such as /soft/ matches
    // nothing.
    static constexpr std::array<Page, 7> kPages{{
        {"/", "作者主页", "欢迎使用博客漫游助手。"},
        {"/soft", "软件下载", "博客漫游助手下载页。"},
        {"/job", "招聘", "暂无招聘信息。"},
        {"/post/98.html", "使用说明", "登录后程序会读取好友列表并漫游好友博客。"},
        {"/ad.html", "广告合作", "广告位招租。"},
        {"/docs.html", "文档", "使用文档。"},
        {"/donate.html", "捐助", "感谢支持。"},
    }};
    for (const auto& page : kPages) {
        if (page.path != path) continue;
        std::string body =
            "<h1>" + std::string(page.title) + "</h1>\n<div>" + std::string(page.text) + "</div>\n";
        // Only the download page shows the version. The stored update-file bytes are decoded from
        // GBK, escaped, and then converted back to GBK along with the rest of the page.
        if (path == "/soft") {
            body += "<div>最新版本：" + htmlEscape(gbkToUtf8(version)) + " <a href=\"" +
                    http(hosts.maker, "/soft/updata.txt") + "\">版本文件</a></div>\n";
        }
        return document(page.title, body);
    }
    // The empty string is the not-found signal that the maker route turns into a 404.
    return {};
}

std::string postReply(std::string_view alertText) {
    // This is a bare script fragment rather than a full document, but it is still converted to GBK
    // like the pages.
    return utf8ToGbk("<script type=\"text/javascript\">alert('" + std::string(alertText) +
                     "');</script>\n");
}

std::string errorPage(int status, std::string_view reason) {
    // The status number is used as the title as well.
    return document(std::to_string(status),
                    "<h1>" + std::to_string(status) + " " + std::string(reason) + "</h1>\n");
}

}  // namespace tavimo::demo
