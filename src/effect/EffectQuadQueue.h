#pragma once
// Where the effect engine queues its quads: the 3D system's particle queue, or the one a test sets.
class ParticleQuadQueue;

ParticleQuadQueue* GetEffectQuadQueue();
// Null returns to the 3D system's queue.
void SetEffectQuadQueueOverride(ParticleQuadQueue* queue);
