/*
 * Publishes the newest instance; destroying an older one leaves the pointer alone.
 */
#include "world/CClientProjectShadow.h"

CClientProjectShadow::CClientProjectShadow(Halix3DClass* owner) : m_pOwner(owner) {
    s_pInstance = this;
}

CClientProjectShadow::~CClientProjectShadow() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
