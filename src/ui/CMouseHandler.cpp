#include "ui/CMouseHandler.h"

CMouseHandler::CMouseHandler(Halix3DClass* owner) : m_pOwner(owner) {
    s_pInstance = this;
}

CMouseHandler::~CMouseHandler() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
