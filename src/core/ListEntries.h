#pragma once
#include <vector>

#include "core/Context.h"
#include "core/FriendEntry.h"

namespace tavimo {

// Appends each entry to 列表框_好友列表 with its id as the item's value and selects it,
// so the user sees the list grow.
inline void addEntries(Context& c, const std::vector<FriendEntry>& entries) {
    for (const FriendEntry& entry : entries) {
        c.state.entryText = entry.text;
        c.state.entryId = entry.id;
        c.window.listAdd(entry.text);
        const int last = c.window.listCount() - 1;
        c.window.setListValue(last, entry.id);
        c.window.listSelect(last);
    }
}

}  // namespace tavimo
