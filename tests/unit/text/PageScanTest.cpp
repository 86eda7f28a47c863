#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/PageScan.h"
#include "text/ByteText.h"

namespace tavimo {
namespace {

std::string randomText(std::mt19937& rng, std::string_view alphabet, int maxLength) {
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string s;
    for (int n = length(rng); n > 0; --n) s += alphabet[pick(rng)];
    return s;
}

TEST(FindForward, AnswersLikeThePlainSearch) {
    // Needles whose first and last bytes repeat inside them and in the text, texts long enough
    // for whole blocks of sixteen and a tail after them, starts before, inside and past the text.
    const std::string needles[] = {
        "a", "ab", "aa", "aba", "abab", "baab", "</a></p><p", "abaabaabaabaabaabaab", ""};
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> from(-2, 80);
    for (int round = 0; round < 20000; ++round) {
        const std::string hay = randomText(rng, round % 2 ? "aab" : "ab</p>", 75);
        const std::string& needle = needles[round % std::size(needles)];
        const int start = from(rng);
        ASSERT_EQ(findForward(hay, needle, start), text::find(hay, needle, start))
            << "hay " << hay << ", needle " << needle << ", from " << start;
    }
}

TEST(FindForward, FindsAMarkerThatEndsOnTheLastByte) {
    std::string page(100, 'x');
    page += "</a></p><p";
    EXPECT_EQ(findForward(page, "</a></p><p", 1), 101);
    EXPECT_EQ(findForward(page, "</a></p><p", 102), -1);
    page.pop_back();
    EXPECT_EQ(findForward(page, "</a></p><p", 1), -1);
}

TEST(BackwardFinder, AnswersLikeThePlainBackwardSearchForRisingStarts) {
    // Needles that overlap themselves, so an occurrence can straddle the previous start.
    const std::string needles[] = {"a", "ab", "aa", "aba", "abab", "baa", "c", ""};
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> firstStart(-3, 3), step(0, 4);
    for (int round = 0; round < 4000; ++round) {
        const std::string hay = randomText(rng, "aab", 40);
        const std::string& needle = needles[round % std::size(needles)];
        BackwardFinder finder(hay, needle);
        for (int from = firstStart(rng); from < static_cast<int>(hay.size()) + 6;
             from += step(rng)) {
            ASSERT_EQ(finder.at(from), text::findBackward(hay, needle, from))
                << "hay " << hay << ", needle " << needle << ", from " << from;
        }
    }
}

TEST(BackwardFinder, AnswersLikeThePlainBackwardSearchOverLongGaps) {
    // Gaps of up to 90 bytes between starts, so whole blocks of sixteen starts are screened
    // at once, with the needle's first and last bytes common on their own.
    const std::string needles[] = {"ab", "aba", "<dd><a href=", "id=", ">", "abaabaabaabaabaabaab"};
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> step(0, 90);
    for (int round = 0; round < 4000; ++round) {
        const std::string hay = randomText(rng, round % 2 ? "aab" : "<dd><a href=\"id>", 300);
        const std::string& needle = needles[round % std::size(needles)];
        BackwardFinder finder(hay, needle);
        for (int from = step(rng) - 3; from < static_cast<int>(hay.size()) + 20;
             from += step(rng)) {
            ASSERT_EQ(finder.at(from), text::findBackward(hay, needle, from))
                << "hay " << hay << ", needle " << needle << ", from " << from;
        }
    }
}

TEST(BackwardFinder, AnEarlierStartStillGetsTheRightAnswer) {
    BackwardFinder finder("abcabcabc", "bc");
    EXPECT_EQ(finder.at(9), 8);
    EXPECT_EQ(finder.at(4), 2);
    EXPECT_EQ(finder.at(6), 5);
    EXPECT_EQ(finder.at(9), 8);
    EXPECT_EQ(finder.at(0), -1);
}

TEST(ClippedView, CutsLikeSubstring) {
    const std::string s = "hello";
    for (int start = -6; start <= 8; ++start) {
        for (int length = -2; length <= 8; ++length) {
            EXPECT_EQ(clippedView(s, start, length), text::substring(s, start, length))
                << start << "/" << length;
        }
    }
}

TEST(IdNumberReader, ReadsLikeReadNumberOnTheCutText) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> anyLength(-2, 12), delta(-1, 3);
    for (int round = 0; round < 3000; ++round) {
        const std::string page = randomText(rng, "0123456789  \t+-.eEx\"><", 30);
        IdNumberReader reader(page);
        // Runs of reads from one start with growing texts, as entries sharing an "id=" make them,
        // mixed with jumps to other starts.
        int start = delta(rng) - 1;
        int length = anyLength(rng);
        for (int read = 0; read < 12; ++read) {
            const auto expected =
                text::truncateToInt(text::readNumber(text::substring(page, start, length)));
            ASSERT_EQ(reader.read(start, length), expected)
                << "page " << page << ", start " << start << ", length " << length;
            if (delta(rng) < 0) {
                start += 1 + delta(rng);
                length = anyLength(rng);
            } else {
                length += delta(rng);
            }
        }
    }
}

}  // namespace
}  // namespace tavimo
