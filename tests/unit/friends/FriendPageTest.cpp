/*
 * Tests cutFriendEntries, which extracts (name, id) pairs from a friend-list page, against table
 * cases and against cutFriendsNaively, a plain reference form of the same rule. Each entry ends at
 * a "</a></p><p" marker. Its name is the bytes between the last ">" before the marker and the
 * marker itself. Its id is the number read from after the last "id=" before that ">", up to but
 * not including the byte just before the ">". The table pins odd results, the generated-page test
 * compares both functions over thousands of random pages, and the last test covers one "id="
 * shared by many markers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "friends/FriendPage.h"
#include "support/NaiveCutting.h"
#include "text/ByteText.h"
#include "text/Gbk.h"

namespace tavimo {

// Lets gtest print a failing FriendEntry as its text and id. It must sit in FriendEntry's own
// namespace so that argument-dependent lookup finds it.
void PrintTo(const FriendEntry& entry, std::ostream* os) {
    *os << "{\"" << entry.text << "\", " << entry.id << "}";
}

namespace {

using test::cutFriendsNaively;

// Builds one entry as the site marks it up. The id sits inside a quoted href, so the byte dropped
// before ">" is the closing quote, and the entry ends with the "</a></p><p" marker that closes the
// name.
std::string link(const std::string& id, const std::string& name) {
    return "<li><p><a href=\"http://blog.example/?id=" + id + "\">" + name + "</a></p><p>";
}

struct CutCase {
    const char* what;
    std::string page;
    std::vector<FriendEntry> expected;
};

TEST(FriendPage, CutsNamesAndIdsAsTheSiteMarksThemUp) {
    // Every row runs through both the one-pass cutter and the reference, so each odd result binds
    // both to the same rule. These include a non-numeric id reading as 0, an id too large for 32
    // bits held at 2147483647, names kept as raw bytes with entities undecoded, and a marker that
    // starts within the first nine bytes going unseen.
    const CutCase cases[] = {
        {"one link", link("678", "Alice"), {{"Alice", 678}}},
        {"two links, in page order",
         link("678", "Alice") + link("9", "Bob"),
         {{"Alice", 678}, {"Bob", 9}}},
        {"an empty name adds nothing", link("5", "") + link("6", "Carol"), {{"Carol", 6}}},
        {"duplicates stay", link("7", "Dan") + link("7", "Dan"), {{"Dan", 7}, {"Dan", 7}}},
        {"a marker at byte 9 is not seen", "id=7\">Ab</a></p><p", {}},
        {"a marker at byte 10 is seen", "id=7\">Abc</a></p><p", {{"Abc", 7}}},
        {"junk after the id", "<p><a href=\"?id=678abc\">Eve</a></p><p", {{"Eve", 678}}},
        {"an id text that is no number", link("abc", "Fay"), {{"Fay", 0}}},
        {"the byte before the \">\" is dropped, even a digit",
         "<p><a href=?id=678>Gus</a></p><p",
         {{"Gus", 67}}},
        {"the last id= before the \">\" counts",
         "<p><a href=\"?uid=1&id=23\">Hal</a></p><p",
         {{"Hal", 23}}},
        {"a negative id", link("-5", "Ian"), {{"Ian", -5}}},
        {"an id beyond 32 bits is held at the top",
         link("99999999999", "Joe"),
         {{"Joe", 2147483647}}},
        {"a GBK name, byte for byte", link("8", "张三"_gbk), {{"张三"_gbk, 8}}},
        {"a GBK trail byte 0x5C stays", link("8", "\x81\x5C!"), {{"\x81\x5C!", 8}}},
        {"entities are kept as they stand", link("9", "Tom &amp; Jerry"), {{"Tom &amp; Jerry", 9}}},
        {"a page without markers", "<html><title>" + "我的好友"_gbk + "</title></html>", {}},
        // With no ">" before the marker the name runs from the first byte and the id text is empty.
        {"no \">\" before the first marker", "0123456789abc</a></p><p", {{"0123456789abc", 0}}},
        // With no "id=" the id text runs from the page's second byte to two bytes before the ">".
        {"no id= before the \">\"", "x42 and more\">Name</a></p><p", {{"Name", 42}}},
        // A marker right after another: its name is the "<p" between the last ">" and it.
        {"two markers in a row",
         "<p><a href=\"?id=3\">Kim</a></p><p</a></p><p",
         {{"Kim", 3}, {"<p", 3}}},
    };
    for (const auto& c : cases) {
        // The what label is attached to both checks, so a failure names both the row and which
        // function disagreed.
        EXPECT_EQ(cutFriendEntries(c.page), c.expected) << c.what;
        EXPECT_EQ(cutFriendsNaively(c.page), c.expected) << c.what << " (reference)";
    }
}

// Concatenates between 0 and maxPieces pieces, each chosen uniformly. pieces must not be empty,
// because the pick range runs from 0 to size minus one.
std::string randomPage(std::mt19937& rng, const std::vector<std::string>& pieces, int maxPieces) {
    std::uniform_int_distribution<int> count(0, maxPieces);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string page;
    for (int n = count(rng); n > 0; --n) page += pieces[pick(rng)];
    return page;
}

TEST(FriendPage, OnePassCutEqualsThePlainRuleOnGeneratedPages) {
    // The pieces are fragments of the marker and id syntax, repeated to weight the commonest ones.
    // They also include digits, signs, blanks, GBK bytes, and 40-byte runs that push ids past 32
    // bits and names far from their ">".
    const std::vector<std::string> pieces = {"</a></p><p",
                                             "</a></p><p",
                                             "</a></p>",
                                             "<p",
                                             "</a>",
                                             ">",
                                             ">",
                                             "id=",
                                             "id=",
                                             "id",
                                             "d=",
                                             "=",
                                             "\"",
                                             "678",
                                             "9",
                                             "-",
                                             "+",
                                             ".",
                                             "e",
                                             " ",
                                             "\t",
                                             "x",
                                             "Alice",
                                             "名字"_gbk,
                                             "\x81\x5C",
                                             "&amp;",
                                             "\n",
                                             std::string(40, ' '),
                                             std::string(40, '1')};
    // A fixed seed makes every run generate the same pages, so any failure reproduces.
    std::mt19937 rng(20240613);
    std::size_t entries = 0;
    for (int round = 0; round < 6000; ++round) {
        // Every tenth round builds pages of up to 400 pieces instead of 40, to reach long spans
        // between markers.
        const std::string page = randomPage(rng, pieces, round % 10 == 0 ? 400 : 40);
        const auto expected = cutFriendsNaively(page);
        entries += expected.size();
        // ASSERT stops at the first mismatch and prints the page that caused it.
        ASSERT_EQ(cutFriendEntries(page), expected) << "page: " << page;
    }
    // Guards against a piece list that seldom forms markers, which would let the comparison pass
    // with almost nothing compared.
    EXPECT_GT(entries, 10000u);  // the pages do hold entries to compare
}

TEST(FriendPage, ManyMarkersSharingOneIdReadTheSameNumber) {
    // One "id=" far behind many markers, its number after a long run of blanks.
    std::string page = "<a href=\"?id=" + std::string(5000, ' ') + "12\">";
    // Each later entry's ">" is the one that closes the previous "<p>", and the last "id=" before
    // it is still the single one at the start. Every entry therefore skips the 5000 blanks and
    // reads 12.
    for (int i = 0; i < 50; ++i) page += "n</a></p><p>";
    EXPECT_EQ(cutFriendEntries(page), std::vector<FriendEntry>(50, {"n", 12}));
    EXPECT_EQ(cutFriendsNaively(page), std::vector<FriendEntry>(50, {"n", 12}));
}

}  // namespace
}  // namespace tavimo
