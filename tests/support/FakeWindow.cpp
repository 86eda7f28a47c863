/*
 * Keeps the window's state in maps keyed by Unit, stored as GBK Text and turned into UTF-8 only
 * for the trace and the test's getters. Every Window override first calls ensureOpen, so once
 * closeWindow has run any further call throws WindowClosed, which click catches to end the
 * handler. delay moves the virtual clock forward and runs the actions scheduled with at inside the
 * wait. messageBox takes the answers queued by answerNextBox, oldest first.
 */
#include "support/FakeWindow.h"

#include <algorithm>

#include "text/Gbk.h"

namespace tavimo::test {

namespace {
std::string name(Unit unit) { return std::string(unitName(unit)); }
}  // namespace

// The four buttons below start disabled. Any button without an entry counts as enabled, because
// isDisabled reads a missing entry as false.
FakeWindow::FakeWindow() {
    m_edits[Unit::编辑框_好友开始数] = "0";
    m_captions[Unit::按钮_登陆] = "登陆"_gbk;
    m_captions[Unit::按钮_随机漫游] = "打卡随机漫游"_gbk;
    m_captions[Unit::按钮_查看网页] = "隐藏网页"_gbk;
    m_captions[Unit::按钮_停止好友漫游] = "停止漫游"_gbk;
    m_captions[Unit::按钮_开始留言] = "开始留言"_gbk;
    m_captions[Unit::按钮_停止留言] = "停止留言"_gbk;
    for (Unit b :
         {Unit::按钮_随机漫游, Unit::按钮_停止好友漫游, Unit::按钮_开始留言, Unit::按钮_停止留言}) {
        m_disabled[b] = true;
    }
}

void FakeWindow::at(long long timeMs, std::function<void()> action) {
    m_scheduled.emplace(timeMs, std::move(action));
}

void FakeWindow::click(Unit button) {
    // A closed window ignores clicks and adds no trace line.
    if (m_closed) return;
    if (isDisabled(button)) {
        record("click ignored " + name(button));
        return;
    }
    record("click " + name(button));
    // Only WindowClosed stops here; any other exception from the handler reaches the test.
    if (onClick) {
        try {
            onClick(button);
        } catch (const WindowClosed&) {
            // The handler unwound because the window closed under it, as in the real window.
        }
    }
}

void FakeWindow::type(Unit box, const std::string& utf8) { m_edits[box] = utf8ToGbk(utf8); }

bool FakeWindow::isDisabled(Unit button) const {
    const auto it = m_disabled.find(button);
    return it != m_disabled.end() && it->second;
}

// rfind at position 0 matches only at the start, so "status " matches "status ok" but not "box
// status".
std::vector<std::string> FakeWindow::linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const auto& line : m_trace) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
}

std::string FakeWindow::status() const { return gbkToUtf8(m_status); }

std::string FakeWindow::edit(Unit box) const {
    const auto it = m_edits.find(box);
    return it == m_edits.end() ? std::string() : gbkToUtf8(it->second);
}

const std::vector<FakeWindow::Item> FakeWindow::items() const {
    std::vector<Item> out;
    for (const auto& [text, value] : m_items) out.push_back({gbkToUtf8(text), value});
    return out;
}

void FakeWindow::ensureOpen() const {
    if (m_closed) throw WindowClosed{};
}

void FakeWindow::setStatus(const Text& text) {
    ensureOpen();
    m_status = text;
    record("status " + gbkToUtf8(text));
}

void FakeWindow::repaintStatus() {
    ensureOpen();
    record("repaint");
}

Text FakeWindow::editText(Unit box) {
    ensureOpen();
    return m_edits[box];
}

void FakeWindow::setEditText(Unit box, const Text& text) {
    ensureOpen();
    m_edits[box] = text;
    record("edit " + name(box) + " " + gbkToUtf8(text));
}

Text FakeWindow::caption(Unit button) {
    ensureOpen();
    return m_captions[button];
}

void FakeWindow::setCaption(Unit button, const Text& text) {
    ensureOpen();
    m_captions[button] = text;
    record("caption " + name(button) + " " + gbkToUtf8(text));
}

void FakeWindow::setDisabled(Unit button, bool disabled) {
    ensureOpen();
    m_disabled[button] = disabled;
    record((disabled ? "disable " : "enable ") + name(button));
}

// One flag serves every check box and the argument is ignored. tick() sets the same flag.
bool FakeWindow::isTicked(Unit) {
    ensureOpen();
    return m_ticked;
}

void FakeWindow::setTicked(Unit checkBox, bool ticked) {
    ensureOpen();
    record("tick " + name(checkBox) + (ticked ? " on" : " off"));
    m_ticked = ticked;
}

void FakeWindow::listClear() {
    ensureOpen();
    m_items.clear();
    m_selected = -1;
    record("list clear");
}

void FakeWindow::listAdd(const Text& text) {
    ensureOpen();
    m_items.emplace_back(text, 0);
    record("list add " + gbkToUtf8(text));
}

int FakeWindow::listCount() {
    ensureOpen();
    return static_cast<int>(m_items.size());
}

// Out-of-range indexes read 0. setListValue ignores them too but still records its line.
std::int32_t FakeWindow::listValue(int index) {
    ensureOpen();
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index].second : 0;
}

void FakeWindow::setListValue(int index, std::int32_t value) {
    ensureOpen();
    if (index >= 0 && index < static_cast<int>(m_items.size())) m_items[index].second = value;
    record("list value " + std::to_string(index) + " " + std::to_string(value));
}

void FakeWindow::listSelect(int index) {
    ensureOpen();
    m_selected = index;
    record("list select " + std::to_string(index));
}

void FakeWindow::setWindowWidth(int width) {
    ensureOpen();
    m_width = width;
    record("width " + std::to_string(width));
}

void FakeWindow::setWindowHeight(int height) {
    ensureOpen();
    m_height = height;
    record("height " + std::to_string(height));
}

void FakeWindow::navigate(const Text& url) {
    ensureOpen();
    m_page = gbkToUtf8(url);
    record("navigate " + m_page);
}

// pageOutcomes is searched in vector order, so the first key listed that the last navigated URL
// contains decides.
PageOutcome FakeWindow::pageOutcome() {
    ensureOpen();
    for (const auto& [part, outcome] : pageOutcomes)
        if (m_page.find(part) != std::string::npos) return outcome;
    return {PageOutcome::State::Loaded, {}};
}

int FakeWindow::messageBox(const Text& text, int buttons, const Text& title) {
    ensureOpen();
    std::string line = "box " + gbkToUtf8(text);
    if (buttons != kOkOnly || !title.empty())
        line += " [" + std::to_string(buttons) + " " + gbkToUtf8(title) + "]";
    record(line);
    if (onBox) onBox(gbkToUtf8(text));
    // onBox has already run, so it may queue the answer for this very box. With nothing queued, a
    // yes/no box returns 7 and any other box returns 1.
    if (m_answers.empty()) return buttons == kYesNo ? 7 : 1;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void FakeWindow::delay(int ms) {
    ensureOpen();
    record("delay " + std::to_string(ms));
    // Example: m_now is 0 and delay(1000) runs with actions due at 300 and 1500. The first runs at
    // 300, the second keeps waiting, and m_now ends at 1000. If the action at 300 itself called
    // delay(2000), that inner wait would run the 1500 action and end at 2300, and this wait would
    // resume at 2300.
    const long long end = m_now + ms;
    // Scripted actions due within the wait run nested in it, like clicks in a real wait.
    while (!m_scheduled.empty() && m_scheduled.begin()->first <= end) {
        auto next = m_scheduled.begin();
        m_now = std::max(m_now, next->first);
        // The action is erased before it runs, so a nested delay cannot run it again. Actions due
        // at the same time run in the order at() added them.
        auto action = std::move(next->second);
        m_scheduled.erase(next);
        action();
        // If the action closed the window, the waiter unwinds with WindowClosed.
        ensureOpen();
    }
    // A nested handler may have waited past this wait's end: the waiter resumes after it.
    m_now = std::max(m_now, end);
}

void FakeWindow::showProgress(Phase phase, int done, int total, int secondsLeft) {
    ensureOpen();
    m_progress.push_back({phase, done, total, secondsLeft});
    m_progressVisible = true;
}

void FakeWindow::hideProgress() {
    ensureOpen();
    m_progressVisible = false;
}

// The close is recorded while the window is still open. After it, every Window call throws.
void FakeWindow::closeWindow() {
    ensureOpen();
    record("close");
    m_closed = true;
}

}  // namespace tavimo::test
