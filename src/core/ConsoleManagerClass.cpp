/*
 * Makes the newest console the instance, and opens the item log if its feature is enabled.
 */
#include "core/ConsoleManagerClass.h"

#include "core/DebugTrace.h"

ConsoleManagerClass::ConsoleManagerClass(int32_t x, int32_t y, int32_t lines, int32_t margin)
    : m_X(x), m_Y(y), m_Lines(lines), m_Margin(margin) {
    s_pInstance = this;
    OpenItemLog();
}

ConsoleManagerClass::~ConsoleManagerClass() {
    // A newer console may have taken over the pointer.
    if (s_pInstance == this) s_pInstance = nullptr;
}
