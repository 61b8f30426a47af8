#pragma once
// Item kind 2: an emitter-driven particle system. The system's settings, and the emitter and affector
// records of the effect file as read, wait here for the particle-system template that runs them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect/EffectPartTemplate.h"

class ParticleAffector;
class ParticleEmitter;

// The system fields of a kind-2 record (offsets 356 on), in record order, and the emitters and
// affectors its records made.
struct EmitterSystemSettings {
    EmitterSystemSettings();
    ~EmitterSystemSettings();
    EmitterSystemSettings(const EmitterSystemSettings&) = delete;
    EmitterSystemSettings& operator=(const EmitterSystemSettings&) = delete;

    // Made by type name through the particle system manager and kept in record order (an emitter's
    // index is its place); null when no kind has the name or there is no manager.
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
    // Set from the start-track length when the effect template numbers its items.
    float pathTimeScale = 0.0f;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
    std::vector<std::unique_ptr<ParticleAffector>> affectors;
};

class EmitterSystemPartTemplate : public EffectPartTemplate {
public:
    static constexpr size_t kEmitterRecordSize = 1304;
    static constexpr size_t kAffectorRecordSize = 128;
    using EmitterRecordBytes = std::array<uint8_t, kEmitterRecordSize>;
    using AffectorRecordBytes = std::array<uint8_t, kAffectorRecordSize>;

    EmitterSystemPartTemplate() = default;
    ~EmitterSystemPartTemplate() override;

    EmitterSystemSettings& GetSystem() { return m_System; }
    const EmitterSystemSettings& GetSystem() const { return m_System; }
    // The records in file order, kept whole.
    std::vector<EmitterRecordBytes>& GetEmitterRecords() { return m_EmitterRecords; }
    std::vector<AffectorRecordBytes>& GetAffectorRecords() { return m_AffectorRecords; }
    const std::vector<EmitterRecordBytes>& GetEmitterRecords() const { return m_EmitterRecords; }
    const std::vector<AffectorRecordBytes>& GetAffectorRecords() const { return m_AffectorRecords; }

    std::string m_OwnName;
    D3DXVECTOR3 m_Vector328{0.0f, 0.0f, 0.0f};
    int32_t m_Word340 = 0;
    D3DXVECTOR3 m_Vector344{0.0f, 0.0f, 0.0f};

private:
    EmitterSystemSettings m_System;
    std::vector<EmitterRecordBytes> m_EmitterRecords;
    std::vector<AffectorRecordBytes> m_AffectorRecords;
};
