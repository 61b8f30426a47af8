#include "ui/CMouseCursor.h"

CMouseCursor::CMouseCursor() {
    s_pInstance = this;
}

CMouseCursor::~CMouseCursor() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CMouseCursor::Release() {
    m_Released = true;
}
