/*
 * Forwards status lines, but answers message boxes itself without showing them. Every text is
 * recorded so wasShown can be asked later, until forget clears the record.
 */
#include "shell/UnattendedWindow.h"

#include <algorithm>

namespace tavimo {

void UnattendedWindow::setStatus(const Text& text) {
    ForwardingWindow::setStatus(text);
    m_shown.push_back(text);
}

int UnattendedWindow::messageBox(const Text& text, int buttons, const Text&) {
    m_shown.push_back(text);
    // A yes/no question always gets No, so an offer such as the update check never opens the
    // browser here.
    return buttons == kYesNo ? kAnswerNo : kAnswerOk;
}

bool UnattendedWindow::wasShown(const Text& text) const {
    return std::find(m_shown.begin(), m_shown.end(), text) != m_shown.end();
}

}  // namespace tavimo
