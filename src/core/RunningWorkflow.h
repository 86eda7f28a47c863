#pragma once
// Marks a long workflow as running for its whole extent, and hides its progress bar when
// it ends, however it ends (also when the window closed under it).
#include "core/Context.h"

namespace tavimo {

class RunningWorkflow {
public:
    explicit RunningWorkflow(Context& context)
        : m_context(context), m_outermost(!context.workflowRunning) {
        m_context.workflowRunning = true;
    }
    ~RunningWorkflow() {
        if (!m_outermost) return;
        m_context.workflowRunning = false;
        try {
            m_context.window.hideProgress();
        } catch (const WindowClosed&) {
        }
    }
    // False when another workflow was running already and this one runs inside it.
    bool outermost() const { return m_outermost; }
    RunningWorkflow(const RunningWorkflow&) = delete;
    RunningWorkflow& operator=(const RunningWorkflow&) = delete;

private:
    Context& m_context;
    bool m_outermost;
};

}  // namespace tavimo
