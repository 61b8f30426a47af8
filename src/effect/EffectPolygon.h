#pragma once
// A single textured effect quad (band order: corners 0 and 1 the two sides at the start, 2 and 3 at
// the end), queued on the particle queue when drawn; and the pool of them.
#include <cstdint>
#include <memory>

#include "core/ResHandle.h"
#include "effect/EffectIndexPool.h"
#include "platform/d3d9/D3DXMath.h"

class Halix3DClass;
class HalixTextureSequence;
class HalixTextureSequencePlayer;

class EffectPolygon {
public:
    EffectPolygon();
    ~EffectPolygon();
    EffectPolygon(EffectPolygon&&) noexcept;
    EffectPolygon& operator=(EffectPolygon&&) noexcept;

    // With a sequence the player is restarted on it (made when there is none); without one it goes.
    void Create(Halix3DClass* system, float creationTime, float parameter, HalixTextureSequence* sequence,
                ResHandle texture);
    void Draw(bool alphaBlend);

    HalixTextureSequencePlayer* GetPlayer() const { return m_pPlayer.get(); }

    ResHandle m_TextureHandle;
    float m_UV[4][2] = {};
    D3DXVECTOR3 m_Corners[4];
    uint32_t m_Colours[4] = {};
    float m_CreationTime = 0.0f;
    float m_Parameter = 0.0f;
    Halix3DClass* m_p3DSystem = nullptr;

private:
    std::unique_ptr<HalixTextureSequencePlayer> m_pPlayer;
};

class PolygonQuadPool final : public EffectIndexPool<EffectPolygon> {
public:
    static constexpr uint32_t kCapacity = 5000;
    PolygonQuadPool() : EffectIndexPool(kQuads, kCapacity) {}
    static PolygonQuadPool* GetInstance() {
        return static_cast<PolygonQuadPool*>(EffectIndexPoolBase::GetInstance(kQuads));
    }
};
