#pragma once
// Ground heights, segment traces over the terrain and the solid objects of the scene graph, and the
// movement step, which runs an entity's walker over the object triangles and terrain grid around it.
#include <vector>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

class CollisionTriangle;
class SceneGraphEntity;

// A movement step asked by an entity; position is replaced by the new position.
struct PhysicsMoveRequest {
    HalixID2 entity;
    float speed = 0.0f;
    float sideSpeed = 0.0f;
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 goal{0.0f, 0.0f, 0.0f};
    float pitch = 0.0f;
    float yaw = 0.0f;
};

class PhysicsClass {
public:
    PhysicsClass();
    virtual ~PhysicsClass();
    PhysicsClass(const PhysicsClass&) = delete;
    PhysicsClass& operator=(const PhysicsClass&) = delete;

    static PhysicsClass* GetInstance() { return s_pInstance; }

    // A null normal: only the height is wanted.
    void GetGroundHeight(HalixID2 id, D3DXVECTOR3* position, D3DXVECTOR3* normal, int offset);
    SceneGraphEntity* TraceSegment(const HalixID2* excluded, const D3DXVECTOR3& start, D3DXVECTOR3* end,
                                   D3DXVECTOR3* normal);
    // False when the entity is unknown or the step ended early (goal, marked object, failure, at goal).
    bool MoveEntity(PhysicsMoveRequest* request, void* unused, double dt, int unusedInt, bool unusedFlag);

private:
    inline static PhysicsClass* s_pInstance = nullptr;
};

SceneGraphEntity* TraceCollisionObjects(const HalixID2* excluded, const D3DXVECTOR3& start,
                                        const D3DXVECTOR3& end, D3DXVECTOR3* hit, float* distance,
                                        D3DXVECTOR3* normal);
SceneGraphEntity* TraceSegmentObjects(const HalixID2* excluded, const D3DXVECTOR3& start,
                                      const D3DXVECTOR3& end, D3DXVECTOR3* hit, float* distance,
                                      D3DXVECTOR3* normal);
bool TraceTerrainSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* hit, float* distance,
                         bool draw);
// The object triangles that block the mover inside the box, marked for the mover's current target.
void CollectMoverObjectTriangles(const PhysicsMoveRequest& request, std::vector<CollisionTriangle*>* list,
                                 const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum, bool flag);
// Appends a linked terrain grid over the box (kind 1) and returns the triangle under the request's position;
// null, with nothing appended, when a sample height is missing or the box spans less than one cell.
CollisionTriangle* BuildTerrainTriangleGrid(std::vector<CollisionTriangle*>* list,
                                            const PhysicsMoveRequest& request, const D3DXVECTOR3& minimum,
                                            const D3DXVECTOR3& maximum);
// The terrain cells along a segment, two query-pool triangles per sampled cell.
void CollectTerrainSegmentTriangles(const D3DXVECTOR3& start, const D3DXVECTOR3& end,
                                    std::vector<CollisionTriangle*>* list);
