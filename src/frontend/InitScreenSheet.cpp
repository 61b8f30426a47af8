#include "frontend/InitScreenSheet.h"

InitScreenSheet::~InitScreenSheet() {
    Stop();
}

void InitScreenSheet::SetState(int32_t state) {
    std::lock_guard<std::mutex> guard(m_StateLock);
    m_State = state;
}

int32_t InitScreenSheet::GetState() {
    std::lock_guard<std::mutex> guard(m_StateLock);
    return m_State;
}

void InitScreenSheet::Run() {
    while (GetState() != 2 && !WaitForStop(10)) {
    }
}
