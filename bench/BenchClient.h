#pragma once
// The benchmarks measure the client's own parts set up as the program sets them up: what the client
// manager installs before its 3D system starts (the model layer, the sound system), and what it installs on
// its entity factory (the circle fences' clean-up of a released entity).
#include "anim/HalixModelLayer.h"
#include "shell/SoundSystemWiring.h"
#include "skill/CircleFenceManager.h"

namespace bench {

// Before any 3D system is created.
inline void InstallClientStartUp() {
    HalixModelLayer::Install();
    InstallSoundSystem();
}

// After the entity factory is created.
inline void InstallEntityFactoryLinks() {
    InstallCircleFenceHooks();
}

}  // namespace bench
