#include "world/PlayerCommandHandlerClass.h"

PlayerCommandHandlerClass::PlayerCommandHandlerClass() {
    s_pInstance = this;
}

PlayerCommandHandlerClass::~PlayerCommandHandlerClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void PlayerCommandHandlerClass::InitInput() {}
