#pragma once
// Small pages in the site's markup, for workflow tests (GBK bytes).
#include <string>
#include <utility>
#include <vector>

#include "text/Gbk.h"

namespace tavimo::test {

struct Friend {
    std::string nameUtf8;
    int id;
};

// A friend page with the given friends; `more` adds the paging link to the next page.
inline std::string friendPage(const std::vector<Friend>& friends, bool more) {
    std::string page = "<html><head><title>我的好友</title></head><body><div class=\"list\">"_gbk;
    for (const auto& f : friends) {
        page += "<p><a href=\"http://space/myhome.html?id=" + std::to_string(f.id) + "\">" +
                utf8ToGbk(f.nameUtf8) + "</a></p><p>";
    }
    page += "</div>";
    if (more) page += "<a href=\"myfriend.html?page=2\">next</a>";
    return page + "</body></html>";
}

// A check-in task page listing the users with the avatar host "localhost".
inline std::string taskPage(const std::vector<int>& ids) {
    std::string page = "<html><body><img src=\"http://127.0.0.1/logo.png\"><dl>";
    for (int id : ids) {
        const std::string n = std::to_string(id);
        page += "<dt><a href=\"http://space/myhome.html?id=" + n +
                "\">u</a></dt><dd><a href=\"http://blog/" + n +
                "\"><img src='http://localhost:18086/avatar/" + n + ".png' /></a></dd>";
    }
    return page + "</dl></body></html>";
}

}  // namespace tavimo::test
