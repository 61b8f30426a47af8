/*
 * Puts a material record back to null textures, a colour of all ones and cleared flags.
 */
#include "render/HalixTextureSet.h"

void HalixTextureSet::Init() {
    Reset();
}

void HalixTextureSet::Reset() {
    texture0 = texture1 = texture2 = texture3 = ResHandle::Null();
    for (float& c : colour) c = 1.0f;
    useS = useA = useR = useC = noShadow = 0;
}
