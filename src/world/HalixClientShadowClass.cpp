#include "world/HalixClientShadowClass.h"

HalixClientShadowClass::HalixClientShadowClass(Halix3DClass* owner) : m_pOwner(owner) {
    s_pInstance = this;
}

HalixClientShadowClass::~HalixClientShadowClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
