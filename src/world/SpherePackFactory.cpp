/*
 * Sorts moving spheres into bounding super spheres so that frustum, range and ray queries can skip
 * whole groups. There are two trees: the leaf tree groups the users' spheres, and the root tree
 * groups one link sphere for each leaf-tree super sphere, the two pointing at each other through
 * their user data. A query walks the root tree with the factory as callback, and a link it reaches
 * carries it on into the leaf-tree super sphere, whose children go to the user's callback.
 * Creating or moving a sphere puts work into two queues, and ProcessQueues refits the old groups
 * and finds new ones. A new leaf-tree sphere is invisible to queries until that has run.
 */
#include "world/SpherePackFactory.h"

#include <algorithm>
#include <cmath>

#include "render/HalixFrustum.h"
#include "world/CollisionTriangle.h"

namespace {

float SpherePackDistSq(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The roots are tested like other spheres but never refitted, so this radius has to cover the
// whole world from the start.
constexpr float kSpherePackRootRadius = 5000000.0f;

}  // namespace

// The vectors keep their capacity, so a recycled node can take children again without allocating.
void SphereChildArrays::Clear() {
    x.clear();
    y.clear();
    z.clear();
    radius.clear();
    node.clear();
    blocks.clear();
    holes = 0;
}

namespace {

// A value that is not finite cannot be boxed; a NaN would simply vanish in std::min. The flag
// makes range queries test such a block child by child instead of skipping it by its box.
void BoundsTake(SphereChildArrays::Bounds& b, float x, float y, float z, float r) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(r)) {
        b.unbounded = true;
        return;
    }
    b.minX = std::min(b.minX, x);
    b.minY = std::min(b.minY, y);
    b.minZ = std::min(b.minZ, z);
    b.maxX = std::max(b.maxX, x);
    b.maxY = std::max(b.maxY, y);
    b.maxZ = std::max(b.maxZ, z);
    b.maxRadius = std::max(b.maxRadius, r);
}

}  // namespace

// The slot's values must already be in the arrays. The box is only widened here, so it may be
// larger than needed but never misses a child that moved.
void SphereChildArrays::Grow(size_t slot) {
    const size_t block = slot / kBlock;
    if (block >= blocks.size()) blocks.resize(block + 1);
    Bounds& b = blocks[block];
    BoundsTake(b, x[slot], y[slot], z[slot], radius[slot]);
    // Movers stretch the box; refitted once every slot could have moved twice.
    if (++b.grown > 2 * kBlock) Refit(block);
}

// Holes are left out because their radius of minus infinity would mark the block as unbounded.
void SphereChildArrays::Refit(size_t block) {
    Bounds& b = blocks[block];
    b = Bounds{};
    const size_t end = std::min(node.size(), (block + 1) * kBlock);
    for (size_t i = block * kBlock; i < end; ++i)
        if (node[i] != nullptr) BoundsTake(b, x[i], y[i], z[i], radius[i]);
}

// Resets flags, links, slot and queue pointers, so the node must be detached before and callers
// set the flags afterwards. The arrays are moved out first because the assignment would destroy
// them.
void SphereNode::Init(SpherePackFactory* factory, const D3DXVECTOR3& centre, float radius, void* userData) {
    // A recycled node keeps its arrays' memory.
    std::unique_ptr<SphereChildArrays> arrays = std::move(m_pChildArrays);
    *this = SphereNode{};
    if (arrays) arrays->Clear();
    m_pChildArrays = std::move(arrays);
    m_Centre = centre;
    SetRadius(radius);
    m_pUserData = userData;
    m_pFactory = factory;
}

// Range queries read the parent's arrays and not the child nodes, so a changed centre or radius
// has to be copied here or they would test the old sphere.
void SphereNode::SyncSlot() {
    if (m_pParent == nullptr || m_nSlot < 0) return;
    SphereChildArrays& a = *m_pParent->m_pChildArrays;
    const auto i = static_cast<size_t>(m_nSlot);
    a.x[i] = m_Centre.x;
    a.y[i] = m_Centre.y;
    a.z[i] = m_Centre.z;
    a.radius[i] = m_fRadius;
    a.Grow(i);
}

// Leaves a hole instead of shifting the later children. The radius of minus infinity makes the
// reach negative, so a range test rejects the hole without looking at the node pointer.
void SphereNode::LeaveSlot() {
    if (m_pParent == nullptr || m_nSlot < 0) return;
    SphereChildArrays& a = *m_pParent->m_pChildArrays;
    const auto i = static_cast<size_t>(m_nSlot);
    a.node[i] = nullptr;
    a.radius[i] = -INFINITY;
    // With 4 slots the second hole gives 4 <= 4 and stays; the third gives 6 > 4 and packs the
    // arrays down to one child.
    m_nSlot = -1;
    // Compacted once half are holes, keeping the order.
    if (++a.holes * 2 <= a.node.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < a.node.size(); ++r) {
        SphereNode* c = a.node[r];
        if (c == nullptr) continue;
        a.x[w] = a.x[r];
        a.y[w] = a.y[r];
        a.z[w] = a.z[r];
        a.radius[w] = a.radius[r];
        a.node[w] = c;
        // Survivors change index, so each must learn its new slot before its next sync.
        c->m_nSlot = static_cast<int32_t>(w);
        ++w;
    }
    a.x.resize(w);
    a.y.resize(w);
    a.z.resize(w);
    a.radius.resize(w);
    a.node.resize(w);
    a.holes = 0;
    a.blocks.resize((w + SphereChildArrays::kBlock - 1) / SphereChildArrays::kBlock);
    for (size_t b = 0; b < a.blocks.size(); ++b) a.Refit(b);
}

// The child must not have a parent, as the old links are overwritten without unlinking. It goes to
// the front of the sibling list but to the end of the arrays, which is why walking the arrays
// backwards gives list order.
void SphereNode::AddChild(SphereNode* child) {
    child->m_pParent = this;
    child->m_pPrevSibling = nullptr;
    child->m_pNextSibling = m_pFirstChild;
    if (m_pFirstChild != nullptr) m_pFirstChild->m_pPrevSibling = child;
    m_pFirstChild = child;
    ++m_nChildCount;
    if (!m_pChildArrays) m_pChildArrays = std::make_unique<SphereChildArrays>();
    SphereChildArrays& a = *m_pChildArrays;
    child->m_nSlot = static_cast<int32_t>(a.node.size());
    a.x.push_back(child->m_Centre.x);
    a.y.push_back(child->m_Centre.y);
    a.z.push_back(child->m_Centre.z);
    a.radius.push_back(child->m_fRadius);
    a.node.push_back(child);
    a.Grow(a.node.size() - 1);
}

// Stores the square of how far the child's centre may lie from the parent's with the child still
// inside. Parent radius 100 and child radius 30 give 70 * 70 = 4900. A child as large as its
// parent gets 0, so any MoveTo regroups it.
void SphereNode::SetBindingDistance(const SphereNode* parent) {
    float d = parent->m_fRadius - m_fRadius;
    m_fBindingDistance = d > 0.0f ? d * d : 0.0f;
}

// Blanks the node's queue cells through its back pointers, so a queue never hands out a node that
// has left or been recycled. A super sphere that loses its last child is released at once; callers
// must not use the old parent afterwards.
void SphereNode::Detach() {
    if (m_pRecomputeSlot != nullptr) *m_pRecomputeSlot = nullptr;
    if (m_pIntegrateSlot != nullptr) *m_pIntegrateSlot = nullptr;
    m_pRecomputeSlot = nullptr;
    m_pIntegrateSlot = nullptr;
    SphereNode* parent = m_pParent;
    if (parent == nullptr) return;
    // Needs the parent pointer, so it comes before the unlinking.
    LeaveSlot();
    if (m_pPrevSibling != nullptr)
        m_pPrevSibling->m_pNextSibling = m_pNextSibling;
    else
        parent->m_pFirstChild = m_pNextSibling;
    if (m_pNextSibling != nullptr) m_pNextSibling->m_pPrevSibling = m_pPrevSibling;
    m_pPrevSibling = nullptr;
    m_pNextSibling = nullptr;
    m_pParent = nullptr;
    --parent->m_nChildCount;
    if (parent->m_nChildCount == 0 && (parent->m_nFlags & kSuperSphere)) m_pFactory->ReleaseSphere(parent);
}

// Returns true when there are no children, telling the caller to release the node. Otherwise it
// tries to shrink the sphere around the mean of the children's centres and never enlarges it.
// Children of radius 2 at x = 0 and x = 10 give centre 5 and reach 7; with gravy 5 the new radius
// is 12, taken only if the old one was larger.
bool SphereNode::Recompute(float gravy) {
    if (m_pFirstChild == nullptr) return true;
    if (m_nFlags & kRootNode) return false;
    D3DXVECTOR3 saved = m_Centre;
    D3DXVECTOR3 sum(0.0f, 0.0f, 0.0f);
    int count = 0;
    for (SphereNode* c = m_pFirstChild; c != nullptr; c = c->m_pNextSibling) {
        sum += c->m_Centre;
        ++count;
    }
    m_Centre = sum * (1.0f / static_cast<float>(count));
    float maxReach = 0.0f;
    for (SphereNode* c = m_pFirstChild; c != nullptr; c = c->m_pNextSibling) {
        float r = std::sqrt(SpherePackDistSq(m_Centre, c->m_Centre)) + c->m_fRadius;
        if (r > maxReach) {
            maxReach = r;
            // No gain: the old sphere still holds the children, so its centre comes back and their
            // binding distances stay valid.
            if (maxReach + gravy >= m_fRadius) {
                m_Centre = saved;
                m_nFlags &= ~kRecompute;
                return false;
            }
        }
    }
    SetRadius(maxReach + gravy);  // also writes the new centre into the parent's arrays
    // The allowed distances depend on the parent's radius and have to follow it.
    for (SphereNode* c = m_pFirstChild; c != nullptr; c = c->m_pNextSibling) c->SetBindingDistance(this);
    m_nFlags &= ~kRecompute;
    return false;
}

// While the centre stays within the binding distance, nothing but the stored position changes. A
// sphere already waiting for integration just takes the new centre, which is used when its turn
// comes.
void SphereNode::MoveTo(const D3DXVECTOR3& position) {
    SetCentre(position);
    if (m_pParent == nullptr || (m_nFlags & kIntegrate)) return;
    if (SpherePackDistSq(m_Centre, m_pParent->m_Centre) < m_fBindingDistance) return;
    // The parent is queued while this sphere is still its child; Detach clears the pointer. If
    // that empties the parent, its release also blanks the queue cell made here.
    m_pFactory->QueueRecompute(m_pParent);
    Detach();
    m_pFactory->QueueIntegrate(this);
    m_pFactory->ProcessQueues();
}

// Used for links when their leaf-tree super sphere changes. It only queues work, because it is
// reached from inside ProcessQueues and Integrate.
void SphereNode::MoveAndResize(const D3DXVECTOR3& position, float radius) {
    SetCentre(position);
    if (m_pParent == nullptr || (m_nFlags & kIntegrate)) return;
    if (radius != m_fRadius) {
        SetRadius(radius);
        SetBindingDistance(m_pParent);
    }
    // Queued even when the sphere stays inside, since a smaller or moved child may let the parent
    // shrink.
    m_pFactory->QueueRecompute(m_pParent);
    if (SpherePackDistSq(m_Centre, m_pParent->m_Centre) >= m_fBindingDistance) {
        Detach();
        m_pFactory->QueueIntegrate(this);
    }
}

// Only kNotOutside is tested again on the way down. Any other verdict except kOutside is inherited
// by the children without a test.
void SphereNode::FrustumTest(const HalixFrustum& frustum, SpherePackCallback* callback, int state) {
    if (state == HalixFrustum::kNotOutside) state = frustum.CullSphere(6, &m_Centre.x, m_fRadius);
    if (state == HalixFrustum::kOutside) return;
    if (m_nFlags & kSuperSphere) {
        for (SphereNode* c = m_pFirstChild; c != nullptr; c = c->m_pNextSibling)
            c->FrustumTest(frustum, callback, state);
    } else {
        callback->VisibilityCallback(frustum, this, state);
    }
}

// State 1 means the sphere still has to be tested; with another value the whole subtree is
// accepted untested.
void SphereNode::RangeTest(const D3DXVECTOR3& centre, float radius, SpherePackCallback* callback, int state) {
    // Squared comparison: the same test as distance > reach without a square root per node.
    auto outside = [&](const SphereNode* n) {
        // The sign is checked first because squaring would hide it: radius -50 with a node radius
        // of 20 reaches -30, whose square is 900.
        float reach = radius + n->m_fRadius;
        return reach < 0.0f || SpherePackDistSq(centre, n->m_Centre) > reach * reach;
    };
    if (state == 1 && outside(this)) return;
    if (m_nFlags & kSuperSphere)
        RangeTestChildren(centre, radius, callback, state);
    else
        callback->RangeTestCallback(centre, radius, this, state);
}

void SphereNode::RangeTestChildren(const D3DXVECTOR3& centre, float radius, SpherePackCallback* callback,
                                   int state) {
    if (!m_pChildArrays) return;
    const SphereChildArrays& a = *m_pChildArrays;
    // Blocks of children are tested branch-free, then the passing ones are visited in list order (the
    // arrays backwards). A child passing here passes its own test: the same values, the same sums.
    constexpr size_t kBlock = SphereChildArrays::kBlock;
    bool pass[kBlock];
    for (size_t block = (a.node.size() + kBlock - 1) / kBlock; block-- > 0;) {
        const size_t begin = block * kBlock;
        // A callback may have packed the arrays since the block count was taken.
        if (begin >= a.node.size()) continue;
        const size_t count = std::min(kBlock, a.node.size() - begin);
        if (state == 1 && block < a.blocks.size() && !a.blocks[block].unbounded) {
            // No child of a block this far out can be reached (with room for rounding).
            const SphereChildArrays::Bounds& b = a.blocks[block];
            const float reach = radius + b.maxRadius;
            if (reach < 0.0f) continue;
            // Distance from the centre to the block's box on one axis, 0 inside it. For a box from
            // 10 to 20, a centre at 4 gives 6 and one at 25 gives 5.
            const float dx = std::max({b.minX - centre.x, 0.0f, centre.x - b.maxX});
            const float dy = std::max({b.minY - centre.y, 0.0f, centre.y - b.maxY});
            const float dz = std::max({b.minZ - centre.z, 0.0f, centre.z - b.maxZ});
            const float room = reach * 1.001f + 1.0f;
            if (dx * dx + dy * dy + dz * dz > room * room) continue;
        }
        if (state == 1) {
            const float* xs = a.x.data() + begin;
            const float* ys = a.y.data() + begin;
            const float* zs = a.z.data() + begin;
            const float* rs = a.radius.data() + begin;
            for (size_t i = 0; i < count; ++i) {
                const float reach = radius + rs[i];
                const float dx = centre.x - xs[i];
                const float dy = centre.y - ys[i];
                const float dz = centre.z - zs[i];
                const float d2 = dx * dx + dy * dy + dz * dz;
                // Written as negations so that a NaN passes, as it does in RangeTest. The single &
                // evaluates both sides and avoids a branch.
                pass[i] = !(reach < 0.0f) & !(d2 > reach * reach);
            }
        } else {
            std::fill(pass, pass + count, true);
        }
        for (size_t i = count; i-- > 0;) {
            // A callback that changed this sphere's children ends the walk of a stale block.
            if (!pass[i] || begin + i >= a.node.size()) continue;
            SphereNode* c = a.node[begin + i];
            // With the test switched off, holes pass too, and a callback can make new ones after
            // the pass flags were set.
            if (c == nullptr) continue;
            if (c->m_nFlags & kSuperSphere)
                c->RangeTestChildren(centre, radius, callback, state);
            else
                callback->RangeTestCallback(centre, radius, c, state);
        }
    }
}

// Every level is tested against the segment; unlike the other two queries, no verdict is passed
// down.
void SphereNode::RayTest(const D3DXVECTOR3& start, const D3DXVECTOR3& offset, SpherePackCallback* callback) {
    if (PointSegmentDistanceSq(m_Centre, start, offset, nullptr) > m_fRadiusSq) return;
    if (m_nFlags & kSuperSphere) {
        for (SphereNode* c = m_pFirstChild; c != nullptr; c = c->m_pNextSibling)
            c->RayTest(start, offset, callback);
    } else {
        callback->RayTestCallback(start, offset, this);
    }
}

// At least one cell, because Grow doubles the size and 0 would stay 0. The member pointer names
// the field in which a node remembers its cell in this queue.
void SpherePackFactory::NodeQueue::Init(int32_t capacity, SphereNode** SphereNode::*member) {
    size = capacity > 0 ? capacity : 1;
    cells = std::make_unique<SphereNode*[]>(static_cast<size_t>(size));
    slot = member;
}

// Unrolls the ring to the start of the new memory: with size 4 and read at 2, old cells 2, 3, 0, 1
// become 0 to 3 and write becomes 4. Back pointers are renewed, or Detach would write into the
// freed cells.
void SpherePackFactory::NodeQueue::Grow() {
    int32_t newSize = size * 2;
    auto grown = std::make_unique<SphereNode*[]>(static_cast<size_t>(newSize));
    for (int32_t i = 0; i < count; ++i) {
        SphereNode* n = cells[static_cast<size_t>((read + i) % size)];
        grown[static_cast<size_t>(i)] = n;
        if (n != nullptr) n->*slot = &grown[static_cast<size_t>(i)];
    }
    cells = std::move(grown);
    read = 0;
    write = count;
    size = newSize;
}

// The caller must store the returned address in the node's slot field, which Detach and Grow rely
// on.
SphereNode** SpherePackFactory::NodeQueue::Push(SphereNode* node) {
    if (count == size) Grow();
    SphereNode** cell = &cells[static_cast<size_t>(write)];
    *cell = node;
    ++count;
    if (++write == size) write = 0;
    return cell;
}

// Null means an empty queue or a cancelled entry. Cancelled entries still count, so loops go by
// count and not by the result.
SphereNode* SpherePackFactory::NodeQueue::Pop() {
    if (count == 0) return nullptr;
    SphereNode* n = cells[static_cast<size_t>(read)];
    cells[static_cast<size_t>(read)] = nullptr;
    --count;
    if (++read == size) read = 0;
    return n;
}

SpherePackFactory::SpherePackFactory(const D3DXVECTOR3& centre, int capacity, float rootSize, float leafSize,
                                     float gravy)
    : m_fMaxRootSize(rootSize), m_fMaxLeafSize(leafSize), m_fGravy(gravy) {
    m_FreeNodes.reserve(5244);
    // Nodes live in chunks that are never resized, so their addresses stay fixed while the pool
    // grows.
    m_NodeChunks.push_back(std::make_unique<SphereNode[]>(200));
    for (int i = 0; i < 200; ++i) m_FreeNodes.push_back(&m_NodeChunks.back()[static_cast<size_t>(i)]);
    int32_t queueSize = capacity > 0 ? capacity * 4 : 4;
    m_IntegrateQueue.Init(queueSize, &SphereNode::m_pIntegrateSlot);
    m_RecomputeQueue.Init(queueSize, &SphereNode::m_pRecomputeSlot);
    m_RootTreeRoot.Init(this, centre, kSpherePackRootRadius, nullptr);
    // Set after Init, which clears the flags. The root mark keeps both roots from being refitted
    // or released.
    m_RootTreeRoot.m_nFlags = SphereNode::kSuperSphere | SphereNode::kRootTree | SphereNode::kRootNode;
    m_LeafTreeRoot.Init(this, centre, kSpherePackRootRadius, nullptr);
    m_LeafTreeRoot.m_nFlags = SphereNode::kSuperSphere | SphereNode::kLeafTree | SphereNode::kRootNode;
}

SpherePackFactory::~SpherePackFactory() = default;

// The node comes as the pool holds it, so the caller has to run Init. An empty pool grows by 31
// nodes, one returned and 30 kept free.
SphereNode* SpherePackFactory::TakeNode() {
    if (m_FreeNodes.empty()) {
        m_NodeChunks.push_back(std::make_unique<SphereNode[]>(31));
        for (int i = 1; i < 31; ++i) m_FreeNodes.push_back(&m_NodeChunks.back()[static_cast<size_t>(i)]);
        return &m_NodeChunks.back()[0];
    }
    SphereNode* n = m_FreeNodes.back();
    m_FreeNodes.pop_back();
    return n;
}

SphereNode* SpherePackFactory::CreateSphere(const D3DXVECTOR3& position, float radius, void* userData,
                                            uint32_t treeFlag) {
    SphereNode* n = TakeNode();
    n->Init(this, position, radius, userData);
    n->m_nFlags = (treeFlag & SphereNode::kRootTree) ? SphereNode::kRootTree : SphereNode::kLeafTree;
    QueueIntegrate(n);
    return n;
}

// Null and the two roots are ignored. Releasing a leaf-tree super sphere first releases its link,
// since a query reaching that link would otherwise enter a recycled node. The link is no super
// sphere, so the call does not come back here.
void SpherePackFactory::ReleaseSphere(SphereNode* node) {
    if (node == nullptr || (node->m_nFlags & SphereNode::kRootNode)) return;
    if ((node->m_nFlags & SphereNode::kSuperSphere) && (node->m_nFlags & SphereNode::kLeafTree)) {
        auto* link = static_cast<SphereNode*>(node->m_pUserData);
        node->m_pUserData = nullptr;
        ReleaseSphere(link);
    }
    node->Detach();
    // Children still attached would point at a recycled node.
    for (SphereNode* c = node->m_pFirstChild; c != nullptr;) {
        SphereNode* next = c->m_pNextSibling;
        c->m_pParent = nullptr;
        c->m_nSlot = -1;
        c->m_pPrevSibling = nullptr;
        c->m_pNextSibling = nullptr;
        c = next;
    }
    node->Init(this, D3DXVECTOR3(0.0f, 0.0f, 0.0f), 0.0f, nullptr);
    m_FreeNodes.push_back(node);
}

// The sphere waits directly under its tree's root. A waiting link can thus already be reached by
// queries, but a waiting leaf-tree sphere cannot, as no link leads to the leaf root.
void SpherePackFactory::QueueIntegrate(SphereNode* node) {
    SphereNode* root = (node->m_nFlags & SphereNode::kRootTree) ? &m_RootTreeRoot : &m_LeafTreeRoot;
    root->AddChild(node);
    node->m_nFlags |= SphereNode::kIntegrate;
    node->m_pIntegrateSlot = m_IntegrateQueue.Push(node);
}

// The flag keeps a node from being queued twice.
void SpherePackFactory::QueueRecompute(SphereNode* node) {
    if (node->m_nFlags & SphereNode::kRecompute) return;
    if (node->m_pFirstChild == nullptr) {
        ReleaseSphere(node);
        return;
    }
    node->m_nFlags |= SphereNode::kRecompute;
    node->m_pRecomputeSlot = m_RecomputeQueue.Push(node);
}

// Picks a super sphere in three steps: the one with the nearest centre among those that hold the
// node, else the one needing the least growth if it stays within maxSize, else a new one.
void SpherePackFactory::Integrate(SphereNode* node, SphereNode* root, float maxSize) {
    SphereNode* inside = nullptr;
    float insideDistSq = 1e9f;
    SphereNode* grow = nullptr;
    float growth = 1e9f;
    for (SphereNode* c = root->m_pFirstChild; c != nullptr; c = c->m_pNextSibling) {
        if (!(c->m_nFlags & SphereNode::kSuperSphere) || (c->m_nFlags & SphereNode::kRootNode) ||
            c->m_nChildCount == 0)
            continue;
        float d2 = SpherePackDistSq(node->m_Centre, c->m_Centre);
        float d = std::sqrt(d2);
        if (inside == nullptr) {
            // How far the node sticks out. At distance 80 with radius 10 and a candidate of radius
            // 50 it is 40; a negative value means it fits inside.
            float g = d + node->m_fRadius - c->m_fRadius;
            if (g < growth) {
                if (g < 0.0f) {
                    inside = c;
                    insideDistSq = d2;
                } else {
                    grow = c;
                    growth = g;
                }
            }
        } else if (d2 < insideDistSq && d + node->m_fRadius <= c->m_fRadius) {
            inside = c;
            insideDistSq = d2;
        }
    }
    SphereNode* parent = nullptr;
    if (inside != nullptr) {
        node->Detach();
        inside->AddChild(node);
        node->SetBindingDistance(inside);
        inside->Recompute(m_fGravy);
        parent = inside;
    } else if (grow != nullptr && growth + grow->m_fRadius + m_fGravy <= maxSize) {
        node->Detach();
        // In that example with gravy 5 the radius becomes 40 + 50 + 5 = 95, which is the distance
        // 80 plus the node's 10 plus the gravy. Older children keep their smaller binding
        // distances, so at worst they regroup early.
        grow->SetRadius(growth + grow->m_fRadius + m_fGravy);
        grow->AddChild(node);
        grow->Recompute(m_fGravy);
        node->SetBindingDistance(grow);
        parent = grow;
    } else {
        node->Detach();
        SphereNode* super = TakeNode();
        // The gravy is the room to move: with 15 the node gets a binding distance of 225.
        super->Init(this, node->m_Centre, node->m_fRadius + m_fGravy, nullptr);
        super->m_nFlags =
            (root->m_nFlags & (SphereNode::kRootTree | SphereNode::kLeafTree)) | SphereNode::kSuperSphere;
        super->AddChild(node);
        root->AddChild(super);
        super->Recompute(m_fGravy);
        node->SetBindingDistance(super);
        // The new group needs a link in the root tree, or no query would find it.
        if (super->m_nFlags & SphereNode::kLeafTree)
            super->m_pUserData =
                CreateSphere(super->m_Centre, super->m_fRadius, super, SphereNode::kRootTree);
    }
    // The link must match the sphere it stands for, as queries test the link first.
    if (parent != nullptr && (parent->m_nFlags & SphereNode::kLeafTree) && parent->m_pUserData != nullptr)
        static_cast<SphereNode*>(parent->m_pUserData)->MoveAndResize(parent->m_Centre, parent->m_fRadius);
    node->m_nFlags &= ~SphereNode::kIntegrate;
}

// Refits come first, so emptied groups are gone and shrunk ones have their final size before
// spheres are placed. Each loop handles the entries present when it starts; those added during it
// wait for the next call. Links moved by the first loop are still placed by the second.
void SpherePackFactory::ProcessQueues() {
    for (int32_t n = m_RecomputeQueue.count; n > 0 && m_RecomputeQueue.count > 0; --n) {
        SphereNode* node = m_RecomputeQueue.Pop();
        if (node == nullptr) continue;
        // The popped cell may soon belong to another node, and a stale back pointer would let
        // Detach blank that entry.
        node->m_pRecomputeSlot = nullptr;
        if (node->Recompute(m_fGravy)) {
            ReleaseSphere(node);
        } else if ((node->m_nFlags & SphereNode::kLeafTree) && (node->m_nFlags & SphereNode::kSuperSphere) &&
                   node->m_pUserData != nullptr) {
            // A shrunk or moved leaf-tree sphere carries its link along, or queries would test a stale
            // sphere.
            static_cast<SphereNode*>(node->m_pUserData)->MoveAndResize(node->m_Centre, node->m_fRadius);
        }
    }
    for (int32_t n = m_IntegrateQueue.count; n > 0 && m_IntegrateQueue.count > 0; --n) {
        SphereNode* node = m_IntegrateQueue.Pop();
        if (node == nullptr) continue;
        node->m_pIntegrateSlot = nullptr;
        if (node->m_nFlags & SphereNode::kRootTree)
            Integrate(node, &m_RootTreeRoot, m_fMaxRootSize);
        else
            Integrate(node, &m_LeafTreeRoot, m_fMaxLeafSize);
    }
}

// The user's callback is kept in a member until the links are reached, so a query started from
// within a callback replaces it for the rest of the outer one.
void SpherePackFactory::FrustumTest(const HalixFrustum& frustum, SpherePackCallback* callback) {
    m_pUserCallback = callback;
    m_RootTreeRoot.FrustumTest(frustum, this, HalixFrustum::kNotOutside);
}

void SpherePackFactory::RangeTest(const D3DXVECTOR3& centre, float radius, SpherePackCallback* callback) {
    m_pUserCallback = callback;
    m_RootTreeRoot.RangeTest(centre, radius, this, 1);
}

void SpherePackFactory::RayTest(const D3DXVECTOR3& start, const D3DXVECTOR3& offset,
                                SpherePackCallback* callback) {
    m_pUserCallback = callback;
    m_RootTreeRoot.RayTest(start, offset, this);
}

// The link's verdict carries over because both spheres are the same: once the link needs no more
// testing, neither do the members of its group.
void SpherePackFactory::VisibilityCallback(const HalixFrustum& frustum, SphereNode* node, int state) {
    if (auto* leafSuper = static_cast<SphereNode*>(node->GetUserData()))
        leafSuper->FrustumTest(frustum, m_pUserCallback, state);
}

void SpherePackFactory::RayTestCallback(const D3DXVECTOR3& start, const D3DXVECTOR3& offset,
                                        SphereNode* node) {
    if (auto* leafSuper = static_cast<SphereNode*>(node->GetUserData()))
        leafSuper->RayTest(start, offset, m_pUserCallback);
}

void SpherePackFactory::RangeTestCallback(const D3DXVECTOR3& centre, float radius, SphereNode* node,
                                          int state) {
    if (auto* leafSuper = static_cast<SphereNode*>(node->GetUserData()))
        leafSuper->RangeTest(centre, radius, m_pUserCallback, state);
}
