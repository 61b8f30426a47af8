#include "ui/FontClass.h"

FontClass::FontClass(int32_t mode) : m_Mode(mode) {
    s_pInstance = this;
}

FontClass::~FontClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void FontClass::OnLostDevice() {
    ++m_LostCalls;
}

void FontClass::OnResetDevice() {
    ++m_ResetCalls;
}
