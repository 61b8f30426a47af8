#pragma once
// The collision object an entity carries: nothing (the base), a box in the entity's frame, or a model
// collision mesh built once in world space by the actor cache's loader thread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

class CollisionQuadTree;
class CollisionTriangle;
class SceneGraphEntity;
struct CollisionTriangleBlock;

// The actor cache's collision-mesh requests; the entity side installs it.
struct CollisionMeshHandle {
    uintptr_t owner = 0;
    uint32_t id = 0;
    bool IsNull() const { return owner == 0 && id == 0; }
};

class CollisionMeshSource {
public:
    virtual ~CollisionMeshSource() = default;
    virtual CollisionMeshHandle RequestCollisionMesh(const std::string& fileName, const D3DXVECTOR3& position,
                                                     const D3DXVECTOR3& rotation) = 0;
    // Null while the mesh is still loading.
    virtual CollisionQuadTree* FindCollisionMesh(uint32_t requestId) = 0;
    virtual void ReleaseCollisionMesh(const CollisionMeshHandle& handle) = 0;

    static CollisionMeshSource* Get() { return s_pInstance; }
    static void Install(CollisionMeshSource* source) { s_pInstance = source; }

private:
    inline static CollisionMeshSource* s_pInstance = nullptr;
};

class EntityCollisionBase {
public:
    static constexpr uint32_t kNone = 0;
    static constexpr uint32_t kBox = 1;
    static constexpr uint32_t kModel = 2;
    // The character stage's ground objects answer ray tests with this kind.
    static constexpr uint32_t kGroundKind = kModel;

    explicit EntityCollisionBase(uint32_t kind = 0) : m_nKind(kind) {}
    virtual ~EntityCollisionBase() = default;
    EntityCollisionBase(const EntityCollisionBase&) = delete;
    EntityCollisionBase& operator=(const EntityCollisionBase&) = delete;

    virtual void RenderBox(SceneGraphEntity* /*entity*/) {}
    // Appends query-pool triangles near the box [minimum, maximum]; the caller gives them back.
    virtual void CollectTriangles(SceneGraphEntity* /*entity*/, std::vector<CollisionTriangle*>* /*list*/,
                                  const D3DXVECTOR3& /*minimum*/, const D3DXVECTOR3& /*maximum*/,
                                  bool /*mark*/, float /*margin*/) {}
    virtual bool IntersectSegment(const D3DXVECTOR3& /*start*/, const D3DXVECTOR3& /*end*/,
                                  const D3DXVECTOR3& /*low*/, const D3DXVECTOR3& /*high*/,
                                  SceneGraphEntity* /*entity*/, D3DXVECTOR3* /*hit*/, D3DXVECTOR3* /*normal*/,
                                  float* /*distance*/) {
        return false;
    }
    virtual bool IntersectRay(const D3DXVECTOR3& /*start*/, const D3DXVECTOR3& /*end*/,
                              const D3DXVECTOR3& /*low*/, const D3DXVECTOR3& /*high*/,
                              SceneGraphEntity* /*entity*/, D3DXVECTOR3* /*hit*/, D3DXVECTOR3* /*normal*/,
                              float* /*distance*/) {
        return false;
    }

    void SetSphereRadius(float r) { m_fBoundingRadius = r; }
    // Kind 2 only: drops any earlier mesh and asks the actor cache for this one.
    void RequestModel(const std::string& fileName, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation,
                      const D3DXVECTOR3& scale);

    uint32_t GetKind() const { return m_nKind; }
    float GetCollisionRadius() const { return m_fCollisionRadius; }
    float GetBoundingRadius() const { return m_fBoundingRadius; }

    // Horizontal radius, then the scene graph's sphere radius.
    float m_fCollisionRadius = 0.0f;
    float m_fBoundingRadius = 0.0f;
    // Built from default bounds; rebuilt once the model bounds are in.
    uint8_t m_bPending = 0;

protected:
    uint32_t m_nKind;
    // Model objects only.
    CollisionQuadTree* m_pMesh = nullptr;
    CollisionMeshHandle m_Handle;
};

struct CollisionBoxData {
    D3DXVECTOR3 minimum{0, 0, 0};
    D3DXVECTOR3 maximum{0, 0, 0};
    D3DXVECTOR3 centre{0, 0, 0};
    D3DXVECTOR3 axis[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    D3DXVECTOR3 halfExtents{0, 0, 0};

    void SetCorners(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi);
    // The end only gives the direction: a box beyond it is still hit.
    bool IntersectRay(const D3DXVECTOR3& offset, const D3DXVECTOR3& start, const D3DXVECTOR3& end,
                      D3DXVECTOR3* hit);
};

// The 12 outward-facing triangles of an axis-aligned box, two per face.
void BuildBoxTriangleCorners(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, D3DXVECTOR3 out[12][3]);
// World matrix from an entity's position and yaw (y) / pitch (x) / roll (z) rotation.
D3DXMATRIX MakeCollisionWorldMatrix(const D3DXVECTOR3& position, const D3DXVECTOR3& rotation);

class CBoxCollisionBase : public EntityCollisionBase {
public:
    CBoxCollisionBase();
    ~CBoxCollisionBase() override;

    void Build(const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum, SceneGraphEntity* entity);
    void Rebuild(const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum, SceneGraphEntity* entity);
    void SetWorldMatrix(SceneGraphEntity* entity);

    void RenderBox(SceneGraphEntity* entity) override;
    void CollectTriangles(SceneGraphEntity* entity, std::vector<CollisionTriangle*>* list,
                          const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum, bool mark,
                          float margin) override;
    bool IntersectSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const D3DXVECTOR3& low,
                          const D3DXVECTOR3& high, SceneGraphEntity* entity, D3DXVECTOR3* hit,
                          D3DXVECTOR3* normal, float* distance) override;
    bool IntersectRay(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const D3DXVECTOR3& low,
                      const D3DXVECTOR3& high, SceneGraphEntity* entity, D3DXVECTOR3* hit,
                      D3DXVECTOR3* normal, float* distance) override;

    const CollisionBoxData* GetBox() const { return m_pBox; }
    const CollisionTriangleBlock* GetPrebuilt() const { return m_pPrebuilt; }

private:
    void BuildPrebuilt();

    CollisionBoxData* m_pBox = nullptr;
    D3DXMATRIX m_InverseWorld;
    D3DXMATRIX m_World;
    CollisionTriangleBlock* m_pPrebuilt = nullptr;
};

// The debug drawing shows only the mesh's triangles: the world cannot reach the model's bounding box.
class CModelCollisionBase : public EntityCollisionBase {
public:
    CModelCollisionBase() : EntityCollisionBase(kModel) {}
    ~CModelCollisionBase() override;

    void RenderBox(SceneGraphEntity* entity) override;
    void CollectTriangles(SceneGraphEntity* entity, std::vector<CollisionTriangle*>* list,
                          const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum, bool mark,
                          float margin) override;
    bool IntersectSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const D3DXVECTOR3& low,
                          const D3DXVECTOR3& high, SceneGraphEntity* entity, D3DXVECTOR3* hit,
                          D3DXVECTOR3* normal, float* distance) override;
    bool IntersectRay(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const D3DXVECTOR3& low,
                      const D3DXVECTOR3& high, SceneGraphEntity* entity, D3DXVECTOR3* hit,
                      D3DXVECTOR3* normal, float* distance) override;

    CollisionQuadTree* ResolveMesh();
};
