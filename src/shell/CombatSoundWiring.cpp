/*
 * Connects the ambient objects and the sound overlay to the camera, the fonts and the sound system
 * through hooks, and drives the far ambience each time its update is called. The hooks look up
 * their singletons when they are called, not when they are installed, so installing does not need
 * those objects to exist yet.
 */
#include "shell/CombatSoundWiring.h"

#include "core/ServiceHub.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityObjectClass.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "skill/EffectSynthesizer.h"
#include "skill/FarDistanceAmbientSoundGenerator.h"
#include "sound/HalixSoundSystem.h"
#include "ui/FontClass.h"
#include "world/EnviornmentSystemClass.h"

namespace {

// Null without a 3D system, so the hooks below test the result before using it.
HalixCamera* Camera() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetCamera() : nullptr;
}

}  // namespace

void InstallCombatSoundWiring() {
    GetEntityKindHooks().updateAmbientObject = [](EntityObjectClass* entity) {
        EffectSynthesizer::UpdateAmbientObject(entity);
    };
    GetEntityKindHooks().debugText = [](int font, int x, int y, const std::string& text) {
        if (FontClass* fonts = FontClass::GetInstance()) fonts->PutQueuedString({font, x, y, text});
    };
    EffectSynthesizerHooks& hooks = GetEffectSynthesizerHooks();
    // Returns false without a camera and leaves *eye as it was, so the caller must test the result
    // before reading the point.
    hooks.cameraEye = [](D3DXVECTOR3* eye) {
        HalixCamera* camera = Camera();
        if (!camera) return false;
        *eye = *camera->GetEyePosition();
        return true;
    };
    hooks.worldToScreen = [](const D3DXVECTOR3& point, int* x, int* y) {
        HalixCamera* camera = Camera();
        // Without a camera the && stops before the projection, and x and y are not written.
        return camera && camera->WorldToScreen(&point, x, y);
    };
    hooks.debugText = [](int font, int x, int y, const std::string& text) {
        if (FontClass* fonts = FontClass::GetInstance()) fonts->PutQueuedString({font, x, y, text});
    };
    // The overlay prints what the sound system plays with, not what the options ask for.
    hooks.soundVolumes = [](float* master, float* sound, float* music) {
        // With no sound system the three outputs are left untouched, so the caller has to give
        // them starting values.
        if (const HalixSoundSystem* system = HalixSoundSystem::GetInstance()) {
            *master = system->GetMasterVolume();
            *sound = system->GetSoundVolume();
            *music = system->GetMusicVolume();
        }
    };
}

// 13 hours and 30 minutes give 13 + 30 / 60 = 13.5. A result of 0 can mean midnight as well as no
// usable clock.
float GameTimeOfDay() {
    const EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance();
    if (!environment || environment->GetHour() < 0) return 0.0f;
    return static_cast<float>(environment->GetHour()) + static_cast<float>(environment->GetMinute()) / 60.0f;
}

// Without a clock the ambience still advances by the elapsed time, with hour 0.
void UpdateFarDistanceAmbience(double elapsed) {
    if (FarDistanceAmbientSoundGenerator* ambience = FarDistanceAmbientSoundGenerator::GetInstance())
        ambience->Update(static_cast<float>(elapsed), GameTimeOfDay());
}
