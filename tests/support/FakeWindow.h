#pragma once
// A window for workflow tests: it records every operation as a line of a trace (UTF-8),
// answers message boxes from a script and runs its delay on a virtual clock that fires
// scripted actions (clicks) at given times, nested inside the wait as real clicks are.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Window.h"

namespace tavimo::test {

class FakeWindow : public Window {
public:
    FakeWindow();

    // --- the test's side ---
    std::function<void(Unit)> onClick;  // the program's click handler
    void at(long long timeMs, std::function<void()> action);
    void click(Unit button);  // as a person: a disabled button ignores it
    void answerNextBox(int code) { m_answers.push_back(code); }
    std::function<void(const std::string& textUtf8)> onBox;  // runs while a box is shown
    void type(Unit box, const std::string& utf8);
    void tick(bool ticked = true) { m_ticked = ticked; }
    // How pages end in the page view: the outcome of the first key the URL (UTF-8) contains;
    // any other page loads.
    std::vector<std::pair<std::string, PageOutcome>> pageOutcomes;

    long long now() const { return m_now; }
    bool isClosed() const { return m_closed; }
    bool isDisabled(Unit button) const;
    const std::vector<std::string>& trace() const { return m_trace; }
    // Trace lines that begin with `prefix` (e.g. "status ", "box ", "navigate ").
    std::vector<std::string> linesStartingWith(const std::string& prefix) const;
    std::string status() const;        // UTF-8
    std::string edit(Unit box) const;  // UTF-8
    struct Item {
        std::string text;  // UTF-8
        std::int32_t value;
    };
    const std::vector<Item> items() const;
    int selected() const { return m_selected; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    struct ProgressShown {
        Phase phase;
        int done, total, secondsLeft;
    };
    const std::vector<ProgressShown>& progress() const { return m_progress; }
    bool progressVisible() const { return m_progressVisible; }

    // --- Window ---
    void setStatus(const Text& text) override;
    void repaintStatus() override;
    Text editText(Unit box) override;
    void setEditText(Unit box, const Text& text) override;
    Text caption(Unit button) override;
    void setCaption(Unit button, const Text& text) override;
    void setDisabled(Unit button, bool disabled) override;
    bool isTicked(Unit checkBox) override;
    void setTicked(Unit checkBox, bool ticked) override;
    void listClear() override;
    void listAdd(const Text& text) override;
    int listCount() override;
    std::int32_t listValue(int index) override;
    void setListValue(int index, std::int32_t value) override;
    void listSelect(int index) override;
    void setWindowWidth(int width) override;
    void setWindowHeight(int height) override;
    void navigate(const Text& url) override;
    PageOutcome pageOutcome() override;
    int messageBox(const Text& text, int buttons, const Text& title) override;
    void delay(int ms) override;
    void showProgress(Phase phase, int done, int total, int secondsLeft) override;
    void hideProgress() override;
    void closeWindow() override;

private:
    void ensureOpen() const;
    void record(std::string line) { m_trace.push_back(std::move(line)); }

    long long m_now = 0;
    std::multimap<long long, std::function<void()>> m_scheduled;
    std::deque<int> m_answers;
    std::vector<std::string> m_trace;
    std::map<Unit, Text> m_edits;
    std::map<Unit, Text> m_captions;
    std::map<Unit, bool> m_disabled;
    bool m_ticked = false;
    Text m_status;
    std::string m_page;  // the last page navigated to (UTF-8)
    std::vector<std::pair<Text, std::int32_t>> m_items;
    int m_selected = -1;
    int m_width = 989;
    int m_height = 700;
    bool m_closed = false;
    std::vector<ProgressShown> m_progress;
    bool m_progressVisible = false;
};

}  // namespace tavimo::test
