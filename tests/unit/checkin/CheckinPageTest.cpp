/*
 * Tests how avatarMarker builds the prefix that marks an avatar image, and how cutCheckinEntries
 * cuts a task page into entries: one per marker, with the id read from the user link before it.
 * Fixed cases pin each edge. A seeded random run then compares the one-pass cut with the reference
 * cutCheckinsNaively on thousands of generated pages, using markers of 15, 16 and 17 bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "checkin/CheckinPage.h"
#include "support/NaiveCutting.h"
#include "text/ByteText.h"
#include "text/Gbk.h"

namespace tavimo {

// Lets gtest print a FriendEntry as {"text", id} when an expectation fails; it sits in namespace
// tavimo so argument-dependent lookup finds it.
void PrintTo(const FriendEntry& entry, std::ostream* os) {
    *os << "{\"" << entry.text << "\", " << entry.id << "}";
}

namespace {

// This is the marker avatarMarker gives for an http host starting with loca; user() continues it
// with lhost:18086 into a full image URL.
const std::string kMarker = "src='http://loca";

using test::cutCheckinsNaively;

// One listed user as the task page shows it: name link, then the avatar in a link of its own.
std::string user(const std::string& id) {
    // The name link's href ends in uid=<id>, and its trailing id= is what the cut finds before the
    // avatar's <dd><a href= link.
    return "<dl><dt><a href=\"http://space.example/?uid=" + id + "\" target=\"_blank\">" +
           "名"_gbk + "</a></dt><dd><a href=\"http://blog.example/" + id + "\"><img " + kMarker +
           "lhost:18086/a/" + id + ".jpg'/></a></dd></dl>";
}

TEST(AvatarMarker, IsSrcTheSchemeAndTheFirstFourBytesOfTheHostName) {
    const std::pair<SiteAddress, const char*> cases[] = {
        {{Scheme::Http, "localhost", 18086}, "src='http://loca"},
        {{Scheme::Http, "127.0.0.1", 18086}, "src='http://127."},
        {{Scheme::Http, "img.example.com", 0}, "src='http://img."},
        {{Scheme::Http, "abc", 1}, "src='http://abc"},  // a short host name is taken whole
        {{Scheme::Http, "ab", 0}, "src='http://ab"},
        {{Scheme::Http, "[::1]", 18086}, "src='http://[::1"},
        {{Scheme::Http, "", 0}, "src='http://"},
        {{Scheme::Https, "localhost", 443}, "src='https://loca"},
        {{Scheme::Https, "img.example.com", 0}, "src='https://img."},
    };
    for (const auto& [avatar, expected] : cases) {
        EXPECT_EQ(avatarMarker(avatar), expected) << avatar.text();
    }
    EXPECT_EQ(avatarMarker(SiteProfile{}.avatar).size(), 16u);
}

// One named page with the entries the cut must return, in page order.
struct CutCase {
    const char* what;
    std::string page;
    std::vector<FriendEntry> expected;
};

TEST(CheckinPage, CutsOneEntryPerAvatarWithTheIdBeforeItsUserLink) {
    const std::string head = "<html><body>";
    const std::string avatarOnly = "<dl><dt><a href=\"?id=42\">x</a></dt><dd><a href=\"/42\"><img ";
    // Non-numeric id text gives 0, and 4294967296 is held at 2147483647; the byte-16 and byte-17
    // cases set where a marker can first be found, and the adjacent-marker cases set the step past
    // each marker found.
    const CutCase cases[] = {
        {"no avatar", head + "没有人"_gbk, {}},
        {"three users in page order",
         head + user("30001") + user("30002") + user("7"),
         {{"30001", 30001}, {"30002", 30002}, {"7", 7}}},
        {"the same user twice", head + user("5") + user("5"), {{"5", 5}, {"5", 5}}},
        {"an id followed by markup",
         "<dl><dt><a href=\"?id=30001\" target=\"_blank\">" + "名"_gbk +
             "</a></dt><dd><a href=" + kMarker,
         {{"30001", 30001}}},
        {"an id text that is no number", head + user("abc"), {{"0", 0}}},
        {"an id beyond 32 bits is held at the top",
         head + user("4294967296"),
         {{"2147483647", 2147483647}}},
        {"a marker at byte 16 is not seen", "id=<dd><a href=" + kMarker, {}},
        // At byte 17 the id text (between "id=" and the byte before the link) is empty.
        {"a marker at byte 17 is seen", "id=<dd><a href=x" + kMarker, {{"0", 0}}},
        {"a marker right after another is skipped", avatarOnly + kMarker + kMarker, {{"42", 42}}},
        {"one byte between two markers",
         avatarOnly + kMarker + "x" + kMarker,
         {{"42", 42}, {"42", 42}}},
        {"nothing before the marker", head + "<p><img " + kMarker + "lhost/a.jpg'>", {}},
        {"a user link without an id", head + "<dd><a href=\"/u/5\"><img " + kMarker, {}},
        {"an id only inside the user link", head + "<dd><a href=\"?id=5\"><img " + kMarker, {}},
        {"an id without a user link", head + "<a href=\"?id=5\"><img " + kMarker, {}},
        {"another host's avatar",
         head + "<dd><a href=\"?id=5\"><img src='http://img." + user("6"),
         {{"6", 6}}},
    };
    // Each case is checked against the cut under test and against the reference, so the reference
    // is held to the same rule the fixed cases state.
    for (const auto& c : cases) {
        EXPECT_EQ(cutCheckinEntries(c.page, kMarker), c.expected) << c.what;
        EXPECT_EQ(cutCheckinsNaively(c.page, kMarker), c.expected) << c.what << " (reference)";
    }
}

TEST(CheckinPage, OnePassCutEqualsThePlainRuleOnGeneratedPages) {
    // A 15-byte and an https 17-byte marker too: the step past a marker stays 17 bytes
    // whatever its length.
    const std::string markers[] = {kMarker, avatarMarker({Scheme::Http, "abc", 1}),
                                   avatarMarker({Scheme::Https, "localhost", 0})};
    // The fixed seed makes every run generate the same pages, so a failing page can be reproduced.
    std::mt19937 rng(20240614);
    std::size_t entries = 0;
    for (int round = 0; round < 6000; ++round) {
        // Markers rotate by round: 16-byte http, 15-byte short host, 17-byte https.
        const std::string& marker = markers[round % 3];
        // The pieces are fragments of markers, links and ids, so near misses, overlapping markers
        // and long digit runs all occur; the full marker, the link opening and id= are listed
        // twice to make them more frequent.
        const std::vector<std::string> pieces = {marker,
                                                 marker,
                                                 "src='http://",
                                                 "src='https://",
                                                 "src='",
                                                 "<dd><a href=",
                                                 "<dd><a href=",
                                                 "<dd><a",
                                                 "<dd>",
                                                 "id=",
                                                 "id=",
                                                 "id",
                                                 "=",
                                                 "\"",
                                                 "30001",
                                                 "7",
                                                 "-",
                                                 ".",
                                                 "e",
                                                 " ",
                                                 "x",
                                                 ">",
                                                 "<",
                                                 "名"_gbk,
                                                 "'",
                                                 std::string(40, ' '),
                                                 std::string(40, '3')};
        // Every tenth round allows up to 400 pieces instead of 40, for longer pages.
        std::uniform_int_distribution<int> count(0, round % 10 == 0 ? 400 : 40);
        std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
        std::string page;
        for (int n = count(rng); n > 0; --n) page += pieces[pick(rng)];
        const auto expected = cutCheckinsNaively(page, marker);
        entries += expected.size();
        // ASSERT stops at the first page that differs and prints it.
        ASSERT_EQ(cutCheckinEntries(page, marker), expected) << "page: " << page;
    }
    EXPECT_GT(entries, 5000u);  // the pages do hold entries to compare
}

}  // namespace
}  // namespace tavimo
