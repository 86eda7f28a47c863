#pragma once
// The window of a run without a person: a box that would wait for someone is answered at once
// (OK, or No to a question), and every status and box text is kept so the run can tell how
// a click ended.
#include <string>
#include <vector>

#include "core/ForwardingWindow.h"

namespace tavimo {

class UnattendedWindow : public ForwardingWindow {
public:
    using ForwardingWindow::ForwardingWindow;

    void setStatus(const Text& text) override;
    int messageBox(const Text& text, int buttons, const Text& title) override;

    // Whether this status or box text (GBK) was shown since the last forget().
    bool wasShown(const Text& text) const;
    void forget() { m_shown.clear(); }

private:
    std::vector<Text> m_shown;
};

}  // namespace tavimo
