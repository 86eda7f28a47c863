#pragma once
// The cutting rules of the friend and check-in pages as they read, one plain search per step:
// the judges the one-pass cuts must agree with, in the unit tests and under the fuzzer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/FriendEntry.h"
#include "text/ByteText.h"

namespace tavimo::test {

inline std::vector<FriendEntry> cutFriendsNaively(std::string_view page) {
    std::vector<FriendEntry> entries;
    int entryPos = 0;
    for (;;) {
        entryPos = text::find(page, "</a></p><p", entryPos + 10);
        if (entryPos == -1) return entries;
        const int tagPos = text::findBackward(page, ">", entryPos);
        const std::string entryText = text::substring(page, tagPos + 1, entryPos - tagPos - 1);
        const int idPos = text::findBackward(page, "id=", tagPos);
        const std::int32_t entryId = text::truncateToInt(
            text::readNumber(text::substring(page, idPos + 3, tagPos - idPos - 4)));
        if (!entryText.empty()) entries.push_back({entryText, entryId});
    }
}

// With the one addition that a marker without a user link or an id before it adds nothing.
inline std::vector<FriendEntry> cutCheckinsNaively(std::string_view page, std::string_view marker) {
    std::vector<FriendEntry> entries;
    int entryPos = 0;
    while (entryPos != -1) {
        entryPos = text::find(page, marker, entryPos + 17);
        if (entryPos == -1) break;
        const int tagPos = text::findBackward(page, "<dd><a href=", entryPos);
        const int idPos = text::findBackward(page, "id=", tagPos);
        if (tagPos == -1 || idPos == -1) continue;
        const std::int32_t entryId = text::truncateToInt(
            text::readNumber(text::substring(page, idPos + 3, tagPos - idPos - 4)));
        entries.push_back({std::to_string(entryId), entryId});
    }
    return entries;
}

}  // namespace tavimo::test
