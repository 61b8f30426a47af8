/*
 * Opens and closes one frame on the shared Halix3DClass. Sprite layers 1, 2 and 3 are flushed in
 * that order before Present; without a sprite queue the scene is still presented.
 */
#include "frontend/FrontendFrame.h"

#include "render/Halix3DClass.h"
#include "render/HalixSpriteQueue.h"

namespace frontendframe {

void Begin(int red, int green, int blue, float lightRed, float lightGreen, float lightBlue) {
    if (Halix3DClass* system = Halix3DClass::Get())
        system->BeginScene(red, green, blue, lightRed, lightGreen, lightBlue);
}

void FlushAndPresent() {
    Halix3DClass* system = Halix3DClass::Get();
    if (!system) return;
    if (HalixSpriteQueue* sprites = system->GetSpriteQueue()) {
        sprites->FlushLayer1();
        sprites->FlushLayer2();
        sprites->FlushLayer3();
    }
    system->Present();
}

}  // namespace frontendframe
