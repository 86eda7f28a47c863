/*
 * Each handler sets the roaming or messaging stop flag in the shared state and tells the person a
 * stop is under way; acting on the flag is left to the running loop.
 */
#include "shell/StopButtons.h"

#include "text/Gbk.h"

namespace tavimo {

void stopRoaming(Context& c) {
    c.state.roamStopRequested = 1;
    c.window.messageBox("正在停止漫游，请稍后..........."_gbk);
}

void stopMessaging(Context& c) {
    c.state.messageStopRequested = 1;
    c.window.messageBox("正在停止留言，请稍后..........."_gbk);
}

}  // namespace tavimo
