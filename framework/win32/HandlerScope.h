// The scope of a message that runs through a dialog's handlers: whether the layer's default
// processing was asked for (the message then goes on to the platform's dialog processing), and
// the texts that the handlers set meanwhile, which show once the outermost handler has ended.
#pragma once

namespace yox::win32 {

// A window's text that waits for the outermost handler's end.
class PendingText {
public:
    virtual void ShowPending() = 0;

protected:
    ~PendingText() = default;
};

// Held while a dialog's message runs through the layer.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope(); // the outermost one shows the texts that wait
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

    // The handlers asked for the platform's own processing of the message.
    bool WantsDefault() const { return m_wantDefault; }

private:
    friend void WantDefaultProcessing();
    bool m_wantDefault = false;
    HandlerScope* m_outer;
};

// True while a dialog's message runs through the layer: texts set meanwhile wait for its end.
bool InDialogHandler();
// Lets the message being handled go on to the platform's dialog processing.
void WantDefaultProcessing();
// `text`, which does not wait yet, shows once the outermost handler ends, after those queued
// before it.
void ShowAtHandlerEnd(PendingText* text);
// `text` goes away before its turn.
void Withdraw(PendingText* text);

// Held around a modal loop that a handler runs (a dialog, a message box): the texts set so
// far show first, and the handlers of the loop's messages are outermost.
class NestedLoop {
public:
    NestedLoop();
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;

private:
    HandlerScope* m_outer;
};

} // namespace yox::win32
