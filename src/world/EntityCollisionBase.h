#pragma once
// The collision object a scene object or entity may carry, and its ray test.
// Minimal for now: no collision geometry is loaded, so the ray test of this base finds nothing; the
// collision issue builds the meshes and the real test.
#include <cstdint>

#include "platform/d3d9/D3DXMath.h"

class EntityCollisionBase {
public:
    static constexpr uint32_t kGroundKind = 2;

    explicit EntityCollisionBase(uint32_t kind = 0) : m_nKind(kind) {}
    virtual ~EntityCollisionBase() = default;

    uint32_t GetKind() const { return m_nKind; }
    float GetCollisionRadius() const { return m_fCollisionRadius; }
    float GetBoundingRadius() const { return m_fBoundingRadius; }
    // The segment from `from` to `to` swept with the box; true with the hit point when it meets the object.
    virtual bool IntersectRay(const D3DXVECTOR3& /*from*/, const D3DXVECTOR3& /*to*/,
                              const D3DXVECTOR3& /*boxMin*/, const D3DXVECTOR3& /*boxMax*/,
                              D3DXVECTOR3* /*hit*/) const {
        return false;
    }

    float m_fCollisionRadius = 0.0f;
    float m_fBoundingRadius = 0.0f;
    // The model bounds were not known yet when the radii were set.
    uint8_t m_bPending = 0;

protected:
    uint32_t m_nKind;
};
