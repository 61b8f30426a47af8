#pragma once
// The engine's random numbers, on the Windows runtime's 15-bit rand() (RAND_MAX 32767). A seed above 0
// reseeds the generator with its integer part first; play code passes 0 and never reseeds.

// rand() / 32767: 0 to 1 inclusive.
float UnitRandom(float seed = 0.0f);
// rand() x 2 / 32767 - 1: -1 to 1 inclusive.
float SymmetricRandom(float seed = 0.0f);
