#pragma once
// Collision triangles: the record every collision query runs on, its plane, and the pools they come from.
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

template <int N, typename T>
class ray;

// A triangle's plane: a point, the (unnormalised) normal and its cached unit vector.
template <>
class ray<3, float> {
public:
    ray() = default;
    virtual ~ray() = default;
    ray(const ray&) = default;
    ray& operator=(const ray&) = default;

    const D3DXVECTOR3& GetUnitDirection();
    const D3DXVECTOR3& GetNormalized();

    D3DXVECTOR3 origin{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 point{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 direction{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 unitDirection{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 unitDirectionCopy{0.0f, 0.0f, 0.0f};
    uint8_t cacheValid = 0;
};

class CollisionTriangle {
public:
    // Kind bits: where the triangle came from.
    static constexpr uint32_t kTerrain = 1;
    static constexpr uint32_t kModel = 2;
    static constexpr uint32_t kStaticBox = 4;
    static constexpr uint32_t kMovingBox = 8;
    static constexpr uint32_t kMarkedBox = 16;
    static constexpr uint32_t kOwnBox = 32;
    static constexpr uint32_t kObjectMask = 0x1C;
    static constexpr uint32_t kNonTerrainMask = 0x1E;
    static constexpr uint32_t kWalkableMask = 3;

    struct Neighbour {
        CollisionTriangle* triangle = nullptr;
        int32_t edge = 0;
    };

    CollisionTriangle();

    void Set(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c);
    void Update(uint32_t kind);
    void CopyFrom(const CollisionTriangle& other);
    bool IntersectSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* hit,
                          float* distance) const;
    void ClosestPoint(D3DXVECTOR3* out, const D3DXVECTOR3& query) const;
    float SlopeAngle();
    void ClearNeighbours();
    const D3DXVECTOR3& Vertex(int i) const { return i == 0 ? v0 : (i == 1 ? v1 : v2); }
    // Edge i runs from vertex i along this vector.
    const D3DXVECTOR3& EdgeVector(int i) const { return i == 0 ? edge0 : (i == 1 ? edge1 : edge2); }
    // The edge a walk from pos along dir (in the plane) leaves through: its index, or -1 when none.
    int CrossEdge(const D3DXVECTOR3& pos, const D3DXVECTOR3& dir, D3DXVECTOR3* point, float* parameter,
                  float* distance, int skipEdge);

    D3DXVECTOR3 edge0{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 edge1{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 edge2{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 edge3{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 centroid{0.0f, 0.0f, 0.0f};
    ray<3, float> plane;
    D3DXVECTOR3 v0{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 v1{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 v2{0.0f, 0.0f, 0.0f};
    Neighbour neighbour[3];
    uint32_t kind = 0;
};

// True when a unit normal faces down or is steeper than 60 degrees.
bool IsSteepOrDownFacing(float nx, float ny, float nz);
// Squared distance from a point to the segment start + offset * t, t in [0, 1].
float PointSegmentDistanceSq(const D3DXVECTOR3& point, const D3DXVECTOR3& start, const D3DXVECTOR3& offset,
                             float* t);

// A stack of free units; Take allocates when empty, Give never frees while the pool lives.
template <typename Unit>
class CollisionUnitPool {
public:
    CollisionUnitPool(bool locked, bool resetKind) : m_bLocked(locked), m_bResetKind(resetKind) {
        m_Free.reserve(10024);
        for (int i = 0; i < 200; ++i) m_Free.push_back(new Unit());
    }
    ~CollisionUnitPool() {
        for (Unit* u : m_Free) delete u;
    }
    CollisionUnitPool(const CollisionUnitPool&) = delete;
    CollisionUnitPool& operator=(const CollisionUnitPool&) = delete;

    Unit* Take() {
        Unit* u = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_Mutex, std::defer_lock);
            if (m_bLocked) lock.lock();
            if (!m_Free.empty()) {
                u = m_Free.back();
                m_Free.pop_back();
            }
        }
        if (u == nullptr) u = new Unit();
        if constexpr (std::is_same_v<Unit, CollisionTriangle>) {
            if (m_bResetKind) u->kind = 0;
        }
        return u;
    }
    void Give(Unit* u) {
        if (u == nullptr) return;
        std::unique_lock<std::mutex> lock(m_Mutex, std::defer_lock);
        if (m_bLocked) lock.lock();
        m_Free.push_back(u);
    }
    size_t FreeCount() const { return m_Free.size(); }

private:
    std::vector<Unit*> m_Free;
    std::mutex m_Mutex;
    bool m_bLocked;
    bool m_bResetKind;
};

struct CollisionTriangleBlock {
    CollisionTriangle triangles[12];
};

using CollisionTrianglePool = CollisionUnitPool<CollisionTriangle>;
using CollisionBoxPool = CollisionUnitPool<CollisionTriangleBlock>;

// Main-thread queries (no lock); collision meshes built on the loader thread; box objects' blocks of 12.
CollisionTrianglePool& GetQueryTrianglePool();
CollisionTrianglePool& GetMeshTrianglePool();
CollisionBoxPool& GetBoxTrianglePool();
