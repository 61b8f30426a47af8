#pragma once
// What the shader meshes draw for one submesh instance: shader type, level, owner, submesh, and
// the render data the shader system reads (texture0 main, texture1 kind 9, texture2 kind 8,
// texture3 kind 5; useS flag A, useA alpha texture, useR has kind-9 map, useC texture kind 2,
// noShadow flag B).
#include <cstdint>

#include "render/HalixTextureSet.h"

class HalixActorInst;
class HalixSubmesh;

class HalixRenderItem {
public:
    HalixRenderItem() { Reset(); }
    void Reset() { data.Reset(); }

    int32_t shaderType = 0;
    int32_t level = 0;
    HalixActorInst* owner = nullptr;
    HalixSubmesh* submesh = nullptr;
    HalixTextureSet data;
};
