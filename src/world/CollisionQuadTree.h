#pragma once
// The collision mesh of a model: world-space triangles filed in a loose quadtree over x and z.
// Built on the actor cache's loader thread; read only on the main thread once built.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

class CollisionTriangle;

struct CollisionQuadNode {
    CollisionQuadNode* parent = nullptr;
    CollisionQuadNode* children[4] = {nullptr, nullptr, nullptr, nullptr};
    float centreX = 0.0f;
    float centreZ = 0.0f;
    int level = 0;
    std::vector<CollisionTriangle*> triangles;
};

class CollisionQuadTree {
public:
    CollisionQuadTree() = default;
    ~CollisionQuadTree();
    CollisionQuadTree(const CollisionQuadTree&) = delete;
    CollisionQuadTree& operator=(const CollisionQuadTree&) = delete;

    // Reads "\collision\..." and files its triangles; an unreadable or malformed file leaves the mesh empty.
    void Load(const std::string& fileName, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation,
              const D3DXVECTOR3& scale);
    // The same from the bytes of a collision file; false (nothing added) when they are malformed.
    bool LoadFromMemory(const uint8_t* data, size_t size, const D3DXVECTOR3& position,
                        const D3DXVECTOR3& rotation);
    // Triangles given in world space (z up, as in the file) through the same placement.
    void AddTriangles(const std::vector<D3DXVECTOR3>& vertices, const D3DXVECTOR3& position,
                      const D3DXVECTOR3& rotation);

    bool RayCast(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* hit, D3DXVECTOR3* normal);
    bool RayCastWalls(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* hit,
                      D3DXVECTOR3* normal);
    void CollectTriangles(std::vector<CollisionTriangle*>* list, const D3DXVECTOR3& centre, float radius,
                          bool mark);
    void Render();
    void Destroy();

    const CollisionQuadNode* GetRoot() const { return m_pRoot; }
    float GetRootSize() const { return m_fRootSize; }
    size_t CountTriangles() const;

private:
    void Insert(CollisionQuadNode* node, CollisionTriangle* triangle);
    bool Cast(const D3DXVECTOR3& start, const D3DXVECTOR3& end, bool wallsOnly, D3DXVECTOR3* hit,
              D3DXVECTOR3* normal);
    float LooseHalf(int level) const;

    float m_fLooseness = 2.0f;
    float m_fRootSize = 500.0f;
    int m_nMaxDepth = 5;
    CollisionQuadNode* m_pRoot = nullptr;
};

// Each record of a collision file: three vertices of (x, y, z) floats; vertices are appended in order.
// False when the count is negative, more than the bytes hold, or the file is short.
bool ReadCollisionFileVertices(const uint8_t* data, size_t size, std::vector<D3DXVECTOR3>* vertices);
