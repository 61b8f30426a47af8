#pragma once
// Live pictures of one entity for the windows that show it (style shop, pet description, costume
// preview): the entity alone, at the origin, drawn into one of the renderer's three 256 x 256 targets.
#include <cstdint>

#include "platform/d3d9/D3DXMath.h"

class EntityObjectClass;

class CSnapShot {
public:
    static constexpr int kTargets = 3;
    static constexpr int kSize = 256;
    static constexpr uint32_t kClearColour = 0xFF0E1922;

    CSnapShot();
    virtual ~CSnapShot();
    CSnapShot(const CSnapShot&) = delete;
    CSnapShot& operator=(const CSnapShot&) = delete;

    static CSnapShot* GetInstance() { return s_pInstance; }

    void RenderEntity(int index, EntityObjectClass* entity, const D3DXVECTOR3& eye, const D3DXVECTOR3& target,
                      const D3DXVECTOR3& rotation);
    // 1 when the last call drew a picture.
    uint32_t GetDrawn() const { return m_Drawn; }

private:
    inline static CSnapShot* s_pInstance = nullptr;
    uint32_t m_Drawn = 0;
};
