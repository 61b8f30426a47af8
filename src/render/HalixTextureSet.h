#pragma once
// The material record of a mesh: four texture handles, a colour and the flags that pick technique
// letters (S specular, A alpha test, R reflection, C cut-out) and shadow receiving.
#include <cstdint>

#include "core/ResHandle.h"

class HalixTextureSet {
public:
    HalixTextureSet() { Reset(); }
    void Init();
    void Reset();

    ResHandle texture0, texture1, texture2, texture3;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint8_t useS = 0;
    uint8_t useA = 0;
    uint8_t useR = 0;
    uint8_t useC = 0;
    uint8_t noShadow = 0;
};
