/*
 * Sets up sound for the engine and feeds it the listener's place and the volumes. Installation
 * only stores a hook; the sound system itself is created when the engine calls it with its window.
 * The update and volume functions do nothing until then.
 */
#include "shell/SoundSystemWiring.h"

#include <cmath>

#include "core/ServiceHub.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "shell/ClientSoundServices.h"
#include "sound/HalixSoundSample.h"
#include "sound/HalixSoundSystem.h"
#include "world/HCamera.h"
#include "world/SceneGraphClass.h"

namespace {
constexpr float kEarHeight = 170.0f;
}

void InstallSoundSystem() {
    HalixSoundSample::RegisterWithFactory();
    Services().SetSound(&ClientSoundServices::Instance());
    // An existing sound system is kept, so a repeated call creates no second one.
    Halix3DClass::Hooks().createSoundSystem = [](Halix3DClass& engine, HWND window) {
        if (HalixSoundSystem::GetInstance()) return;
        new HalixSoundSystem(window, engine.GetModulePath());
    };
}

// Only prevents later creation; a sound system that already exists keeps running.
void RemoveSoundSystemHook() {
    Halix3DClass::Hooks().createSoundSystem = nullptr;
}

// The listener sits at the camera if the sound system asks for that and a camera exists, and
// otherwise at the local player.
void UpdateSoundListener(SceneGraphEntity* localPlayer, float elapsed) {
    HalixSoundSystem* sound = HalixSoundSystem::GetInstance();
    if (!sound) return;
    float position[3];
    float direction[3];
    HalixCamera* camera = nullptr;
    if (sound->IsListenerAtCamera())
        if (HCamera* follow = HCamera::GetInstance()) camera = follow->GetCamera();
    if (camera) {
        const D3DXVECTOR3* eye = camera->GetEyePosition();
        const D3DXVECTOR3* view = camera->GetViewDirection();
        // Scales the view to length 1: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A zero
        // vector stays zero instead of dividing by zero.
        float length = std::sqrt(view->x * view->x + view->y * view->y + view->z * view->z);
        float scale = length > 0.0f ? 1.0f / length : 0.0f;
        position[0] = eye->x, position[1] = eye->y, position[2] = eye->z;
        direction[0] = view->x * scale, direction[1] = view->y * scale, direction[2] = view->z * scale;
    } else if (localPlayer) {
        // The ears are 170 units above the player's position, and the direction is level: yaw 0
        // faces along +z.
        const D3DXVECTOR3& p = localPlayer->GetScenePosition();
        float yaw = localPlayer->GetSceneRotation().y;
        position[0] = p.x, position[1] = p.y + kEarHeight, position[2] = p.z;
        direction[0] = std::sin(yaw), direction[1] = 0.0f, direction[2] = std::cos(yaw);
    } else {
        // Without a camera or player the arrays are unset, so the listener must not be updated.
        return;
    }
    sound->UpdateListener(position, direction, elapsed, true);
}

void ApplySoundVolumes(float effect, float music, float master) {
    HalixSoundSystem* sound = HalixSoundSystem::GetInstance();
    if (!sound) return;
    sound->SetMasterVolume(master);
    sound->SetSoundVolume(effect);
    sound->SetMusicVolume(music);
}
