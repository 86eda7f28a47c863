#include "friends/FriendPage.h"

#include <string>

#include "text/PageScan.h"

namespace tavimo {

std::vector<FriendEntry> cutFriendEntries(std::string_view page) {
    static constexpr std::string_view kEntryMarker = "</a></p><p";
    constexpr int kMarkerLength = static_cast<int>(kEntryMarker.size());

    std::vector<FriendEntry> entries;
    BackwardFinder lastTagEnd(page, ">");
    BackwardFinder lastId(page, "id=");
    IdNumberReader idNumber(page);
    // Markers, tag ends and ids are met in page order, so every backward search starts at or
    // after the previous one's start. A missing ">" or "id=" (-1) goes into the arithmetic
    // unchanged, as the cutting rule has it: the name then starts at the page's first byte,
    // the id text at its second.
    int entryPos = 0;
    while ((entryPos = findForward(page, kEntryMarker, entryPos + kMarkerLength)) != -1) {
        const int tagPos = lastTagEnd.at(entryPos);
        const std::string_view name = clippedView(page, tagPos + 1, entryPos - tagPos - 1);
        if (name.empty()) continue;
        const int idPos = lastId.at(tagPos);
        entries.push_back({std::string(name), idNumber.read(idPos + 3, tagPos - idPos - 4)});
    }
    return entries;
}

}  // namespace tavimo
