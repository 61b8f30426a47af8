#include "world/HalixWorldClass.h"

HalixWorldClass::HalixWorldClass(Halix3DClass* owner, CEntityScriptTable* templates)
    : m_pOwner(owner), m_pTemplates(templates) {
    s_pInstance = this;
}

HalixWorldClass::~HalixWorldClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void HalixWorldClass::Update(double elapsed) {
    (void)elapsed;
}
