/*
 * Passes camera turn and tilt amounts on to the mouse look object, and does nothing while none
 * exists. The latest handler constructed is the current instance until destroyed.
 */
#include "world/PlayerCommandHandlerClass.h"

#include "world/CameraMouseLook.h"

PlayerCommandHandlerClass::PlayerCommandHandlerClass() {
    s_pInstance = this;
}

PlayerCommandHandlerClass::~PlayerCommandHandlerClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void PlayerCommandHandlerClass::InitInput() {}

void PlayerCommandHandlerClass::TurnCamera(int value) {
    if (CameraMouseLook* look = CameraMouseLook::GetInstance()) look->Yaw(value);
}

void PlayerCommandHandlerClass::TiltCamera(int value) {
    if (CameraMouseLook* look = CameraMouseLook::GetInstance()) look->Pitch(value);
}
