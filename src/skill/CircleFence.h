#pragma once
// One circle fence on the ground: the area that skills 1070 and 1089 raise around their user, with
// its lifetime and its ground decal. "Contains" compares the distance in the x-z plane with the radius
// (a point on the circle is inside).
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"
#include "skill/ZeravTerrainDecalPlane.h"

class NetEntityClass2;

class CircleFence {
public:
    // CheckStayInside / CheckStayOutside answers.
    static constexpr int kStep = 3;
    static constexpr int kLeaves = 0;
    static constexpr int kEnters = 1;
    // How far ahead of an entity the stay-inside test looks.
    static constexpr float kProbeAhead = 100.0f;

    CircleFence(const HalixID2& owner, float radius, const D3DXVECTOR3& centre, uint32_t startTime,
                int32_t duration);
    CircleFence(const CircleFence&) = delete;
    CircleFence& operator=(const CircleFence&) = delete;

    bool Contains(float x, float z) const;
    // The circles touch or overlap (3D distance of the centres).
    bool Overlaps(const CircleFence& other) const;
    // kStep when the point 100 ahead toward the entity's move target is inside, else kLeaves.
    int CheckStayInside(const NetEntityClass2& entity) const;
    // kStep when the entity's leading edge (its collision radius ahead) stays outside, else kEnters.
    int CheckStayOutside(const NetEntityClass2& entity) const;

    const HalixID2& GetOwner() const { return m_Owner; }
    float GetRadius() const { return m_fRadius; }
    const D3DXVECTOR3& GetCentre() const { return m_Centre; }
    uint32_t GetStartTime() const { return m_StartTime; }
    int32_t GetDuration() const { return m_Duration; }
    std::vector<CircleFence*>& GetOverlapping() { return m_Overlapping; }
    ZeravTerrainDecalPlane& GetDecal() { return m_Decal; }

private:
    HalixID2 m_Owner;
    float m_fRadius = 0.0f;
    D3DXVECTOR3 m_Centre{0.0f, 0.0f, 0.0f};
    uint32_t m_StartTime = 0;
    int32_t m_Duration = 0;
    std::vector<CircleFence*> m_Overlapping;
    ZeravTerrainDecalPlane m_Decal;
};

// The unit vector from the entity's position toward its move target; zero when it has no way to go.
D3DXVECTOR3 MoveDirectionOf(const NetEntityClass2& entity);
// The radius of the entity's collision shape; 0 without one.
float CollisionRadiusOf(const NetEntityClass2& entity);
