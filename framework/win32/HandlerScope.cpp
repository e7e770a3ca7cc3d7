#include "HandlerScope.h"

#include <utility>
#include <vector>

namespace {
// The innermost scope of the messages being handled, or null outside any.
yox::win32::HandlerScope* g_current = nullptr;

// The texts that wait, in the order they were first queued.
std::vector<yox::win32::PendingText*>& Waiting() {
    static std::vector<yox::win32::PendingText*> waiting;
    return waiting;
}

void ShowWaiting() {
    std::vector<yox::win32::PendingText*> waiting = std::move(Waiting());
    Waiting().clear();
    for (yox::win32::PendingText* text : waiting)
        text->ShowPending();
}
} // namespace

yox::win32::HandlerScope::HandlerScope() : m_outer(std::exchange(g_current, this)) {}

yox::win32::HandlerScope::~HandlerScope() {
    g_current = m_outer;
    if (!m_outer)
        ShowWaiting();
}

bool yox::win32::InDialogHandler() {
    return g_current != nullptr;
}

void yox::win32::WantDefaultProcessing() {
    if (g_current)
        g_current->m_wantDefault = true;
}

void yox::win32::ShowAtHandlerEnd(PendingText* text) {
    Waiting().push_back(text);
}

void yox::win32::Withdraw(PendingText* text) {
    std::erase(Waiting(), text);
}

yox::win32::NestedLoop::NestedLoop() : m_outer(std::exchange(g_current, nullptr)) {
    ShowWaiting();
}

yox::win32::NestedLoop::~NestedLoop() {
    g_current = m_outer;
}
