#pragma once
// Item kind 5: a typed particle system. Its description block (record offsets 328 to 651) is kept as
// read for the typed particle system that decodes it.
#include <array>
#include <cstdint>

#include "effect/EffectPartTemplate.h"

class ParticlePartTemplate : public EffectPartTemplate {
public:
    static constexpr size_t kDescOffset = 328;
    static constexpr size_t kDescSize = 324;

    ParticlePartTemplate() = default;
    ~ParticlePartTemplate() override;

    const std::array<uint8_t, kDescSize>& GetDescBlock() const { return m_DescBlock; }
    void SetDescBlock(const std::array<uint8_t, kDescSize>& block) { m_DescBlock = block; }

    // Where the game-effect layer may place the system before an instance is made.
    D3DXVECTOR3 m_WorldPosition{0.0f, 0.0f, 0.0f};

private:
    std::array<uint8_t, kDescSize> m_DescBlock{};
};
