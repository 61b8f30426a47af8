#pragma once
// Loose bounding-sphere hierarchy for culling, segment and range queries; repaired lazily through two queues.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

class HalixFrustum;
class SphereNode;
class SpherePackFactory;

// Receives the leaves a query reaches. States: 1 possibly visible, 2 outside.
class SpherePackCallback {
public:
    virtual ~SpherePackCallback() = default;
    virtual void VisibilityCallback(const HalixFrustum& /*frustum*/, SphereNode* /*node*/, int /*state*/) {}
    virtual void RayTestCallback(const D3DXVECTOR3& /*start*/, const D3DXVECTOR3& /*offset*/,
                                 SphereNode* /*node*/) {}
    virtual void RangeTestCallback(const D3DXVECTOR3& /*centre*/, float /*radius*/, SphereNode* /*node*/,
                                   int /*state*/) {}
};

// A sphere's children as flat arrays in the order they were linked (the sibling list runs newest first,
// so the arrays are read backwards). A range test reads these instead of chasing the list: one leaf
// sphere may hold a thousand children. A released child leaves a hole (null node) until the next compaction.
// Each block of kBlock slots keeps a box around its children's centres and their largest radius, so a
// query far from a block skips it; a box only grows as children move, and is refitted now and then.
struct SphereChildArrays {
    static constexpr size_t kBlock = 64;
    struct Bounds {
        float minX = INFINITY, minY = INFINITY, minZ = INFINITY;
        float maxX = -INFINITY, maxY = -INFINITY, maxZ = -INFINITY;
        float maxRadius = -INFINITY;
        bool unbounded = false;  // a child with a coordinate or radius that is not finite
        uint32_t grown = 0;
    };
    std::vector<float> x, y, z, radius;
    std::vector<SphereNode*> node;
    std::vector<Bounds> blocks;
    size_t holes = 0;

    void Clear();
    // Takes in the values just written to a slot.
    void Grow(size_t slot);
    void Refit(size_t block);
};

class alignas(64) SphereNode {
public:
    static constexpr uint32_t kSuperSphere = 0x01;
    static constexpr uint32_t kRootTree = 0x02;
    static constexpr uint32_t kLeafTree = 0x04;
    static constexpr uint32_t kRootNode = 0x08;
    static constexpr uint32_t kRecompute = 0x10;
    static constexpr uint32_t kIntegrate = 0x20;

    void Init(SpherePackFactory* factory, const D3DXVECTOR3& centre, float radius, void* userData);
    void MoveTo(const D3DXVECTOR3& position);
    void MoveAndResize(const D3DXVECTOR3& position, float radius);
    void Detach();
    bool Recompute(float gravy);
    void FrustumTest(const HalixFrustum& frustum, SpherePackCallback* callback, int state);
    void RangeTest(const D3DXVECTOR3& centre, float radius, SpherePackCallback* callback, int state);
    void RayTest(const D3DXVECTOR3& start, const D3DXVECTOR3& offset, SpherePackCallback* callback);

    const D3DXVECTOR3& GetCentre() const { return m_Centre; }
    float GetRadius() const { return m_fRadius; }
    void* GetUserData() const { return m_pUserData; }
    SphereNode* GetParent() const { return m_pParent; }
    SphereNode* GetFirstChild() const { return m_pFirstChild; }
    SphereNode* GetNextSibling() const { return m_pNextSibling; }
    uint32_t GetFlags() const { return m_nFlags; }
    int32_t GetChildCount() const { return m_nChildCount; }
    float GetBindingDistance() const { return m_fBindingDistance; }
    const SphereChildArrays* GetChildArrays() const { return m_pChildArrays.get(); }
    int32_t GetSlot() const { return m_nSlot; }

private:
    friend class SpherePackFactory;
    void AddChild(SphereNode* child);
    void SetBindingDistance(const SphereNode* parent);
    void SetCentre(const D3DXVECTOR3& centre) {
        m_Centre = centre;
        SyncSlot();
    }
    void SetRadius(float radius) {
        m_fRadius = radius;
        m_fRadiusSq = radius * radius;
        SyncSlot();
    }
    // Writes this node's centre and radius into its parent's arrays.
    void SyncSlot();
    void LeaveSlot();
    void RangeTestChildren(const D3DXVECTOR3& centre, float radius, SpherePackCallback* callback, int state);

    D3DXVECTOR3 m_Centre{0.0f, 0.0f, 0.0f};
    float m_fRadius = 0.0f;
    float m_fRadiusSq = 0.0f;
    SphereNode* m_pNextSibling = nullptr;
    SphereNode* m_pParent = nullptr;
    SphereNode* m_pFirstChild = nullptr;
    SphereNode* m_pPrevSibling = nullptr;
    SphereNode** m_pRecomputeSlot = nullptr;
    SphereNode** m_pIntegrateSlot = nullptr;
    uint32_t m_nFlags = 0;
    int32_t m_nChildCount = 0;
    float m_fBindingDistance = 0.0f;
    void* m_pUserData = nullptr;
    SpherePackFactory* m_pFactory = nullptr;
    int32_t m_nSlot = -1;  // index in the parent's arrays
    std::unique_ptr<SphereChildArrays> m_pChildArrays;
};

class SpherePackFactory : public SpherePackCallback {
public:
    SpherePackFactory(const D3DXVECTOR3& centre, int capacity, float rootSize, float leafSize, float gravy);
    ~SpherePackFactory() override;
    SpherePackFactory(const SpherePackFactory&) = delete;
    SpherePackFactory& operator=(const SpherePackFactory&) = delete;

    SphereNode* CreateSphere(const D3DXVECTOR3& position, float radius, void* userData, uint32_t treeFlag);
    void ReleaseSphere(SphereNode* node);
    void ProcessQueues();
    void FrustumTest(const HalixFrustum& frustum, SpherePackCallback* callback);
    void RangeTest(const D3DXVECTOR3& centre, float radius, SpherePackCallback* callback);
    void RayTest(const D3DXVECTOR3& start, const D3DXVECTOR3& offset, SpherePackCallback* callback);

    void QueueIntegrate(SphereNode* node);
    void QueueRecompute(SphereNode* node);

    SphereNode* GetRootTreeRoot() { return &m_RootTreeRoot; }
    SphereNode* GetLeafTreeRoot() { return &m_LeafTreeRoot; }
    size_t GetFreeNodeCount() const { return m_FreeNodes.size(); }
    float GetGravy() const { return m_fGravy; }

    void VisibilityCallback(const HalixFrustum& frustum, SphereNode* node, int state) override;
    void RayTestCallback(const D3DXVECTOR3& start, const D3DXVECTOR3& offset, SphereNode* node) override;
    void RangeTestCallback(const D3DXVECTOR3& centre, float radius, SphereNode* node, int state) override;

private:
    // Ring of node pointers; a full ring grows and re-points the nodes' remembered cells.
    struct NodeQueue {
        int32_t count = 0;
        int32_t write = 0;
        int32_t read = 0;
        int32_t size = 0;
        std::unique_ptr<SphereNode*[]> cells;
        SphereNode** SphereNode::*slot = nullptr;

        void Init(int32_t capacity, SphereNode** SphereNode::*member);
        SphereNode** Push(SphereNode* node);
        SphereNode* Pop();
        void Grow();
    };

    SphereNode* TakeNode();
    void Integrate(SphereNode* node, SphereNode* root, float maxSize);

    std::vector<SphereNode*> m_FreeNodes;
    std::vector<std::unique_ptr<SphereNode[]>> m_NodeChunks;
    NodeQueue m_IntegrateQueue;
    NodeQueue m_RecomputeQueue;
    SphereNode m_RootTreeRoot;
    SphereNode m_LeafTreeRoot;
    SpherePackCallback* m_pUserCallback = nullptr;
    float m_fMaxRootSize;
    float m_fMaxLeafSize;
    float m_fGravy;
};
