#pragma once
// The emitters, affectors and settings of one emitter-driven particle system, as the effect file gives
// them; shared by every running system made from it, which never change it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect/EffectTypeName.h"
#include "render/HalixVector3.h"

class ParticleEmitter;
class ParticleAffector;

struct ParticleSystemTemplate {
    ParticleSystemTemplate();
    ~ParticleSystemTemplate();
    ParticleSystemTemplate(const ParticleSystemTemplate&) = delete;
    ParticleSystemTemplate& operator=(const ParticleSystemTemplate&) = delete;

    ParticleEmitter* AddEmitter(const EffectTypeName& type);
    ParticleAffector* AddAffector(const EffectTypeName& type);

    std::string name;
    float defaultWidth = 0.0f;
    float defaultHeight = 0.0f;
    float secondWidth = 0.0f;
    float secondHeight = 0.0f;
    std::string textureNameA;
    std::string textureNameB;
    uint8_t flag2 = 0;
    uint8_t flag3 = 0;
    int32_t valueWord = 0;
    D3DXVECTOR3 valueVector{0.0f, 0.0f, 0.0f};
    uint32_t particleQuota = 0;
    float storedFloat1 = 0.0f;
    float storedFloat2 = 0.0f;
    float pathTimeScale = 0.0f;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
    std::vector<std::unique_ptr<ParticleAffector>> affectors;
};
