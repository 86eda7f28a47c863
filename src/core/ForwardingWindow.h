/*
 * A pass-through Window: each override calls the same member of the wrapped window with the same
 * arguments and returns its result unchanged. A decorator overrides only what it watches. Through
 * inner() it can still pass the call on before or after its own work. The wrapped window is held
 * by reference, not owned, so it must outlive the decorator.
 */
#pragma once
// A window that hands every operation on to another one. Decorators derive from it and
// override only the operations they watch or answer themselves.
#include "core/Window.h"

namespace tavimo {

class ForwardingWindow : public Window {
public:
    // explicit stops a plain Window& from turning into a forwarding window by implicit conversion.
    explicit ForwardingWindow(Window& inner) : m_inner(inner) {}

    void setStatus(const Text& text) override { m_inner.setStatus(text); }
    void repaintStatus() override { m_inner.repaintStatus(); }
    Text editText(Unit box) override { return m_inner.editText(box); }
    void setEditText(Unit box, const Text& text) override { m_inner.setEditText(box, text); }
    Text caption(Unit button) override { return m_inner.caption(button); }
    void setCaption(Unit button, const Text& text) override { m_inner.setCaption(button, text); }
    void setDisabled(Unit button, bool disabled) override { m_inner.setDisabled(button, disabled); }
    bool isTicked(Unit checkBox) override { return m_inner.isTicked(checkBox); }
    void setTicked(Unit checkBox, bool ticked) override { m_inner.setTicked(checkBox, ticked); }
    void listClear() override { m_inner.listClear(); }
    void listAdd(const Text& text) override { m_inner.listAdd(text); }
    int listCount() override { return m_inner.listCount(); }
    // The index goes on unchecked; any range rule is the inner window's.
    std::int32_t listValue(int index) override { return m_inner.listValue(index); }
    void setListValue(int index, std::int32_t value) override {
        m_inner.setListValue(index, value);
    }
    void listSelect(int index) override { m_inner.listSelect(index); }
    void setWindowWidth(int width) override { m_inner.setWindowWidth(width); }
    void setWindowHeight(int height) override { m_inner.setWindowHeight(height); }
    void navigate(const Text& url) override { m_inner.navigate(url); }
    PageOutcome pageOutcome() override { return m_inner.pageOutcome(); }
    // Default arguments follow the static type of the call. A one-argument call compiles only
    // through a Window&, which supplies Window's defaults; this override passes on whatever it
    // receives.
    int messageBox(const Text& text, int buttons, const Text& title) override {
        return m_inner.messageBox(text, buttons, title);
    }
    void delay(int ms) override { m_inner.delay(ms); }
    void showProgress(Phase phase, int done, int total, int secondsLeft) override {
        m_inner.showProgress(phase, done, total, secondsLeft);
    }
    void hideProgress() override { m_inner.hideProgress(); }
    void closeWindow() override { m_inner.closeWindow(); }

protected:
    // Protected, so only a decorator can reach past itself to the wrapped window.
    Window& inner() { return m_inner; }

private:
    // A reference cannot be null or reseated, so a decorator always wraps the same window for its
    // whole life.
    Window& m_inner;
};

}  // namespace tavimo
