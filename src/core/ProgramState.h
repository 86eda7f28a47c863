#pragma once
// All state that outlives one event handler, from start to exit.
#include <cstdint>
#include <memory>
#include <string>

#include "core/RequestObject.h"

namespace tavimo {

struct ProgramState {
    int roamStopRequested = 0;
    int messageStopRequested = 0;
    std::unique_ptr<RequestObject> request;
    std::string responseText;
    std::int32_t loopCounter = 0;
    std::int32_t pageMarkPos = 0;
    std::int32_t titleMarkPos = 0;
    std::int32_t entryPos = 0;
    std::int32_t tagPos = 0;
    std::string entryText;
    std::int32_t idPos = 0;
    std::int32_t entryId = 0;
    std::int32_t messagesPosted = 0;
};

// Releases the request object and the two texts; runs as the program ends.
inline void exitRoutine(ProgramState& state) {
    state.request.reset();
    state.responseText.clear();
    state.responseText.shrink_to_fit();
    state.entryText.clear();
    state.entryText.shrink_to_fit();
}

}  // namespace tavimo
