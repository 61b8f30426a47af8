#pragma once
// Registers the effect sources built into the program (src/render/effects) with the effect layer.
void RegisterHalixEffectSources();
