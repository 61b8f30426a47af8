#include "skill/Billboard_LOD_Texture_Handler.h"

Billboard_LOD_Texture_Handler::Billboard_LOD_Texture_Handler() {
    s_pInstance = this;
}

Billboard_LOD_Texture_Handler::~Billboard_LOD_Texture_Handler() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void Billboard_LOD_Texture_Handler::Load() {}
