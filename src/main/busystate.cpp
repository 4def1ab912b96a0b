#include "busystate.h"

namespace {
constexpr qint64 EventProcessingIntervalMs = 15;
} // namespace

TBusyState::LongOperationScope::LongOperationScope(TBusyState& state) : m_state(state)
{
    m_state.m_longOperation = true;
    m_state.m_stopRequested = m_state.m_closeRequested;
}

bool TBusyState::LongOperationScope::timeForEvents()
{
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < EventProcessingIntervalMs)
        return false;
    m_sinceEvents.start();
    return true;
}

void TBusyState::requestStop()
{
    if (m_longOperation)
        m_stopRequested = true;
}

void TBusyState::requestClose()
{
    m_closeRequested = true;
    m_stopRequested = true;
}

bool TBusyState::takeCloseRequest()
{
    if (!m_closeRequested || commandRunning() || m_longOperation)
        return false;
    m_closeRequested = false;
    return true;
}
