#include "checkin/CheckinPage.h"

#include "text/PageScan.h"

namespace tavimo {

std::string avatarMarker(const SiteAddress& avatar) {
    const std::string_view scheme = avatar.scheme == Scheme::Https ? "https://" : "http://";
    return "src='" + std::string(scheme) + avatar.host.substr(0, 4);
}

std::vector<FriendEntry> cutCheckinEntries(std::string_view page, std::string_view avatarMarker) {
    // The site's rule steps 17 bytes on from a marker: its 16 bytes and the one after them.
    constexpr int kStep = 17;

    std::vector<FriendEntry> entries;
    BackwardFinder lastUserLink(page, "<dd><a href=");
    BackwardFinder lastId(page, "id=");
    IdNumberReader idNumber(page);
    // Markers are met in page order, so every backward search starts at or after the previous
    // one's start.
    int entryPos = 0;
    while ((entryPos = findForward(page, avatarMarker, entryPos + kStep)) != -1) {
        const int tagPos = lastUserLink.at(entryPos);
        const int idPos = lastId.at(tagPos);
        // Cutting with a missing position would make up an id from unrelated bytes: skip it.
        if (tagPos == -1 || idPos == -1) continue;
        const std::int32_t id = idNumber.read(idPos + 3, tagPos - idPos - 4);
        entries.push_back({std::to_string(id), id});
    }
    return entries;
}

}  // namespace tavimo
