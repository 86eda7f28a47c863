#pragma once
// Test side of the demo site: starts it in-process on free ports, talks to it with an httplib
// client as the program would (GBK forms, the session cookie by hand) and cuts its pages with
// the program's own markers.
#include <gtest/gtest.h>
#include <httplib.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demo-site/DemoSite.h"
#include "text/ByteText.h"
#include "text/Gbk.h"

namespace tavimo::demo::testing {

inline DemoSiteOptions freePorts(DemoSiteOptions options = {}) {
    options.ports = {0, 0, 0, 0, 0, 0, 0, 0};
    return options;
}

// The program's form encoding: letters, digits and * , - . / @ _ stay, every other byte is %XX.
inline std::string formEncode(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        const bool keep = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                          (b >= '0' && b <= '9') || b == '*' || b == ',' || b == '-' || b == '.' ||
                          b == '/' || b == '@' || b == '_';
        if (keep) {
            out += static_cast<char>(b);
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
}

inline std::string loginBody(std::string_view account, std::string_view password) {
    return "username=" + formEncode(utf8ToGbk(account)) +
           "&password=" + formEncode(utf8ToGbk(password)) + "&gourl=";
}

// The message post body exactly as the program builds it.
inline std::string postBody(int owner, std::string_view messageUtf8,
                            std::string_view spaceAuthority) {
    std::string host;
    for (char c : spaceAuthority) host += c == ':' ? std::string("%3A") : std::string(1, c);
    const std::string id = std::to_string(owner);
    return "iptTxtcontentMSG=" + formEncode(utf8ToGbk(messageUtf8)) + "&ParentUserID=" + id +
           "&goUrl=http%3A%2F%2F" + host + "%2Fmyhome.html%3Fid%3D" + id +
           "&quotetxt=&replysort=0&qUserName=&qUserID=&repPostTime=&hasVistedUserName=&"
           "divEmotionsName="
           "EmotionsDivMSG&iptTxtcontentName=iptTxtcontentMSG";
}

constexpr const char* kForm = "application/x-www-form-urlencoded";

// "BlogSession=<token>" out of a Set-Cookie header, ready for a Cookie header.
inline std::string sessionCookie(const httplib::Result& res) {
    const std::string set = res->get_header_value("Set-Cookie");
    return set.substr(0, set.find(';'));
}

struct Friend {
    std::string name;  // GBK bytes as they stand in the page
    int id;
    bool operator==(const Friend&) const = default;
};

// The friend entries as the program cuts them: the name between ">" and "</a></p><p",
// the id after the last "id=" before that ">", minus the closing quote.
inline std::vector<Friend> cutFriends(const std::string& page) {
    std::vector<Friend> out;
    int entry = 0;
    while ((entry = text::find(page, "</a></p><p", entry + 10)) != -1) {
        const int tag = text::findBackward(page, ">", entry);
        const std::string name = text::substring(page, tag + 1, entry - tag - 1);
        const int idPos = text::findBackward(page, "id=", tag);
        const int id = text::truncateToInt(
            text::readNumber(text::substring(page, idPos + 3, tag - idPos - 4)));
        if (!name.empty()) out.push_back({name, id});
    }
    return out;
}

// The check-in entries as the program cuts them, from each avatar marker "src='http://loca".
inline std::vector<int> cutTaskIds(const std::string& page,
                                   std::string_view marker = "src='http://loca") {
    std::vector<int> ids;
    int entry = 0;
    while ((entry = text::find(page, marker, entry + 17)) != -1) {
        const int tag = text::findBackward(page, "<dd><a href=", entry);
        const int idPos = text::findBackward(page, "id=", tag);
        ids.push_back(text::truncateToInt(
            text::readNumber(text::substring(page, idPos + 3, tag - idPos - 4))));
    }
    return ids;
}

// A demo site on free ports, started for the test and stopped after it.
class SiteTest : public ::testing::Test {
protected:
    explicit SiteTest(DemoSiteOptions options = {}) : site_(freePorts(std::move(options))) {}
    void SetUp() override { ASSERT_TRUE(site_.start()); }

    httplib::Client client(int Ports::*role) {
        return httplib::Client("127.0.0.1", site_.ports().*role);
    }

    // Signs in as the seed account; the Cookie header value of the new session.
    std::string signIn() {
        auto res = client(&Ports::signIn)
                       .Post("/login.aspx?gourl=http://x/myhome.html", loginBody("demo", "demo123"),
                             kForm);
        EXPECT_TRUE(res && res->status == 200);
        return res ? sessionCookie(res) : std::string{};
    }

    std::string get(int Ports::*role, const std::string& path, const std::string& cookie = {}) {
        httplib::Headers headers;
        if (!cookie.empty()) headers.emplace("Cookie", cookie);
        auto res = client(role).Get(path.c_str(), headers);
        EXPECT_TRUE(res && res->status == 200) << path << " -> " << (res ? res->status : -1);
        return res ? res->body : std::string{};
    }

    httplib::Result post(int owner, std::string_view message, const std::string& cookie) {
        httplib::Headers headers;
        if (!cookie.empty()) headers.emplace("Cookie", cookie);
        return client(&Ports::community)
            .Post("/rest/writeMsgJs.aspx?act=add", headers,
                  postBody(owner, message, site_.authorities().space), kForm);
    }

    DemoSite site_;
};

}  // namespace tavimo::demo::testing
