/*
 * Keeps one randomly chosen background on show and times its shortest display.
 */
#include "frontend/GateSceneLoadingThread.h"

#include "platform/win32/Time.h"

GateSceneLoadingThread::GateSceneLoadingThread() : m_StartTime(win32::timeGetTime()) {
    m_Backgrounds.ChooseRandom();
}

GateSceneLoadingThread::~GateSceneLoadingThread() {
    // Stopped here because the thread's OnFrame uses this class's members, which are gone once the
    // base destructor runs.
    Stop();
}

void GateSceneLoadingThread::OnFrame() {
    if (static_cast<uint32_t>(win32::timeGetTime() - m_StartTime) > kShortestDisplayMs) m_Done = 1;
}

void GateSceneLoadingThread::DrawFrame() {
    m_Backgrounds.DrawCurrent();
}
