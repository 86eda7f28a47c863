#pragma once
// What the workflows need of the main window: the operations on its units, message boxes,
// the page view and the delay. The Qt window implements it; tests use a recording fake.
#include <cstdint>
#include <string>

#include "core/Unit.h"

namespace tavimo {

using Text = std::string;  // GBK bytes

// Thrown by every operation once the main window has closed (also by a delay that was
// waiting when it closed), so a running workflow unwinds without touching the window again.
struct WindowClosed {};

// Message box buttons, and the codes of the buttons a person can press (the update question
// looks for kAnswerYes).
inline constexpr int kOkOnly = 0;
inline constexpr int kYesNo = 4;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerYes = 5;
inline constexpr int kAnswerNo = 7;

// How the page the view was last sent to has fared so far.
struct PageOutcome {
    enum class State { Loading, Loaded, Failed };
    State state = State::Loading;
    std::string reason;  // UTF-8, when Failed: 证书不受信任, 没有应答, 网站出错（HTTP 502）…
};

// A workflow phase shown in the progress bar below the lists.
enum class Phase { Harvest, Messaging, Roaming, CheckinRoaming };

class Window {
public:
    virtual ~Window() = default;

    virtual void setStatus(const Text& text) = 0;
    virtual void repaintStatus() = 0;

    virtual Text editText(Unit box) = 0;
    virtual void setEditText(Unit box, const Text& text) = 0;
    virtual Text caption(Unit button) = 0;
    virtual void setCaption(Unit button, const Text& text) = 0;
    virtual void setDisabled(Unit button, bool disabled) = 0;
    virtual bool isTicked(Unit checkBox) = 0;
    // Ticks or clears a check box as a person's click would (the unattended run ticks 选择框_留言).
    virtual void setTicked(Unit checkBox, bool ticked) = 0;

    // The friend list 列表框_好友列表; indexes are 0-based.
    virtual void listClear() = 0;
    virtual void listAdd(const Text& text) = 0;
    virtual int listCount() = 0;
    virtual std::int32_t listValue(int index) = 0;
    virtual void setListValue(int index, std::int32_t value) = 0;
    virtual void listSelect(int index) = 0;

    // Outer size of the main window, set by two calls, width first.
    virtual void setWindowWidth(int width) = 0;
    virtual void setWindowHeight(int height) = 0;

    // Sends the page view 超文本浏览框1 to an absolute URL; returns without waiting for the load.
    virtual void navigate(const Text& url) = 0;
    // Whether the page last navigated to has loaded: a blog the view could not open was not
    // seen by the site, and its visit is not credited.
    virtual PageOutcome pageOutcome() = 0;

    // A modal box; returns the pressed button's code (kAnswerYes for Yes). An empty title
    // shows the default one.
    virtual int messageBox(const Text& text, int buttons = kOkOnly, const Text& title = {}) = 0;

    // Waits `ms` milliseconds while the window goes on handling its events, so clicks run
    // their handlers nested inside the wait.
    virtual void delay(int ms) = 0;

    // The slim progress bar of a running workflow: pass `done` of `total`, `secondsLeft`
    // by the fixed pacing. Hidden again by hideProgress.
    virtual void showProgress(Phase phase, int done, int total, int secondsLeft) = 0;
    virtual void hideProgress() = 0;

    virtual void closeWindow() = 0;
};

}  // namespace tavimo
