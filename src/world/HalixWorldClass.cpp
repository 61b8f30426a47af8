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

void HalixWorldClass::ReloadAreaAt(float x, float y, float z) {
    m_LastReload = {x, y, z};
    ++m_AreaReloads;
}

void HalixWorldClass::UnloadTile(int32_t, int32_t) {
    ++m_TileUnloads;
}
