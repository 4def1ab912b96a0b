#pragma once

#include <QElapsedTimer>

// The one owner of what the window is busy with and what was asked of that work: a command is
// running (commands nest: a load runs the history editor), a long operation is running, a stop was
// asked, a close was asked. The scopes set and clear the state, so no return path can leave it set.
class TBusyState
{
public:
    class CommandScope
    {
    public:
        explicit CommandScope(TBusyState& state) : m_state(state) { ++m_state.m_commandDepth; }
        ~CommandScope() { --m_state.m_commandDepth; }
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;

    private:
        TBusyState& m_state;
    };

    // A long operation; one that starts while a close is waiting is asked to stop at once.
    class LongOperationScope
    {
    public:
        explicit LongOperationScope(TBusyState& state);
        ~LongOperationScope() { m_state.m_longOperation = false; }
        LongOperationScope(const LongOperationScope&) = delete;
        LongOperationScope& operator=(const LongOperationScope&) = delete;

        bool stopRequested() const { return m_state.m_stopRequested; }
        // Whether the work should let the window process its events now: at most every few
        // milliseconds, so that painting and input stay alive at little cost to the work.
        bool timeForEvents();

    private:
        TBusyState& m_state;
        QElapsedTimer m_sinceEvents;
    };

    bool commandRunning() const { return m_commandDepth > 0; }
    bool longOperationRunning() const { return m_longOperation; }
    bool closeRequested() const { return m_closeRequested; }

    // Asks a running long operation to stop at its next step; nothing when none runs.
    void requestStop();
    // Asks the window to close once the work has ended; the running work is asked to stop.
    void requestClose();
    // True once, when a close was asked and nothing runs any more.
    bool takeCloseRequest();

private:
    int m_commandDepth = 0;
    bool m_longOperation = false;
    bool m_stopRequested = false;
    bool m_closeRequested = false;
};
