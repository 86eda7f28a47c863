#pragma once
// Writes down what the window shows: every status line, every message box with the answer it
// got, every page the page view is sent to (each blog visit is one of them) and, when a
// workflow asks, whether it opened.
#include <string>

#include "core/ActivityLog.h"
#include "core/ForwardingWindow.h"

namespace tavimo {

class LoggingWindow : public ForwardingWindow {
public:
    LoggingWindow(Window& inner, ActivityLog& log) : ForwardingWindow(inner), m_log(log) {}

    void setStatus(const Text& text) override;
    void navigate(const Text& url) override;
    PageOutcome pageOutcome() override;
    int messageBox(const Text& text, int buttons, const Text& title) override;

private:
    ActivityLog& m_log;
    std::string m_page;  // the last page navigated to (UTF-8)
};

}  // namespace tavimo
