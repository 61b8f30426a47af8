/*
 * Owns all circle fences and decides what they do to movement. Fences are created for an owner,
 * linked to those they overlap, and removed by owner or by a window timer once their time is up.
 * Movement code asks it to clamp a target, to test a step or to hold an entity inside; the answers
 * combine fence geometry with the effects and area members kept in the entity's skill slot
 * manager. Decals are built and drawn in separate passes over the same list.
 */
#include "skill/CircleFenceManager.h"

#include <algorithm>
#include <cmath>

#include "core/ClientGlobals.h"
#include "core/HalixException.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityObjectClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "item/SkillTables.h"
#include "net/CDisposer.h"
#include "net/EntityRecords.h"
#include "platform/win32/Time.h"
#include "platform/win32/Timers.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixFrustum.h"
#include "skill/CSkillSlotManager.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr const char* kSource = "Skill\\Circle_Fence";
constexpr int kStillInsideLine = 756;
constexpr int kTimerErrorLine = 1115;
constexpr uint16_t kPositionReport = 0x1207;
// How far past the boundary a push puts an entity, beyond its own radius.
constexpr float kPushMargin = 50.0f;

float Distance3(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const D3DXVECTOR3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float DistanceXZ(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool IsFinite(const D3DXVECTOR3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

NetEntityClass2* LocalPlayer() {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? dynamic_cast<NetEntityClass2*>(scene->GetLocalPlayer()) : nullptr;
}

// Returns a copy, so callers can walk it while the slot manager's own list changes. An entity
// without a slot manager has no members.
std::list<HalixID2> AreaMembersOf(const NetEntityClass2& entity) {
    const CSkillSlotManager* slots = entity.GetSkillSlotManager();
    return slots ? slots->GetAreaMembers() : std::list<HalixID2>();
}

bool HoldsFenceEffect(const NetEntityClass2& entity) {
    const CSkillSlotManager* slots = entity.GetSkillSlotManager();
    return slots && (slots->HasSkillEffect(CircleFenceManager::kFenceSkillA) ||
                     slots->HasSkillEffect(CircleFenceManager::kFenceSkillB));
}

// Measured in the ground plane; on a tie the first point wins.
const D3DXVECTOR3& NearerOf(const D3DXVECTOR3 (&points)[2], const D3DXVECTOR3& to) {
    return DistanceXZ(points[1], to) < DistanceXZ(points[0], to) ? points[1] : points[0];
}

}  // namespace

CircleFenceManager::CircleFenceManager() {
    s_pInstance = this;
    StartExpiryTimer();
}

CircleFenceManager::~CircleFenceManager() {
    m_Fences.clear();
    // Uses the window remembered when the timer was set, because g_hWnd may have changed since. It
    // must be the same window for the id to match.
    if (m_TimerWindow) win32::KillTimer(m_TimerWindow, kExpiryTimerId);
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CircleFenceManager::StartExpiryTimer() {
    if (win32::SetTimer(g_hWnd, kExpiryTimerId, kExpiryPeriodMs, &CircleFenceManager::ExpiryTimerProc)) {
        m_TimerWindow = g_hWnd;
        return;
    }
    HalixException(10, "Fence Timer Error!", "no function info", kSource, kTimerErrorLine);
}

// The time argument of a timer callback is the system tick count in milliseconds, so fence start
// times have to come from that same clock. The instance is looked up on each call because a tick
// can arrive when no manager exists.
void CircleFenceManager::ExpiryTimerProc(HWND, UINT message, uintptr_t id, DWORD time) {
    if (message != WM_TIMER || id != kExpiryTimerId) return;
    if (CircleFenceManager* fences = GetInstance()) fences->ExpireFences(time);
}

// Returns null for an unknown skill, a level out of range or a position that isn't finite. The
// manager keeps ownership; the returned pointer stays valid while the list grows, since the list
// holds pointers, but ends with the fence's removal. An owner may hold several fences at once.
CircleFence* CircleFenceManager::CreateFence(const EntityObjectClass& owner, uint32_t skillId, int level,
                                             uint32_t startTime) {
    const SkillInfo* skill = FindSkillInfo(skillId);
    if (!skill || level < 0 || level >= SkillInfo::kLevelCount) return nullptr;
    const SkillLevelInfo* levelInfo = GetSkillLevelInfo(skill, level);
    if (!levelInfo || !IsFinite(owner.GetPosition())) return nullptr;
    const auto duration = static_cast<int32_t>(levelInfo->DurationMs());
    const auto radius = static_cast<float>(levelInfo->Value(4));
    auto fence =
        std::make_unique<CircleFence>(owner.GetID(), radius, owner.GetPosition(), startTime, duration);
    // Linking comes before the fence joins the list; afterwards it would find itself there and be
    // linked to itself.
    LinkOverlapping(*fence);
    m_Fences.push_back(std::move(fence));
    return m_Fences.back().get();
}

// Links are kept in both directions. DeleteAt depends on this, since it visits only the neighbours
// named in the removed fence's own list.
void CircleFenceManager::LinkOverlapping(CircleFence& fence) {
    for (const std::unique_ptr<CircleFence>& other : m_Fences) {
        if (!other->Overlaps(fence)) continue;
        std::vector<CircleFence*>& mine = fence.GetOverlapping();
        std::vector<CircleFence*>& theirs = other->GetOverlapping();
        if (std::find(mine.begin(), mine.end(), other.get()) == mine.end()) mine.push_back(other.get());
        if (std::find(theirs.begin(), theirs.end(), &fence) == theirs.end()) theirs.push_back(&fence);
    }
}

void CircleFenceManager::DeleteAt(size_t index) {
    CircleFence* gone = m_Fences[index].get();
    // The neighbours must drop their raw pointers before the erase below frees the fence, or they
    // would be left pointing at freed memory.
    for (CircleFence* other : gone->GetOverlapping()) std::erase(other->GetOverlapping(), gone);
    m_Fences.erase(m_Fences.begin() + static_cast<std::ptrdiff_t>(index));
}

void CircleFenceManager::RemoveFence(const HalixID2& owner) {
    auto it = std::find_if(m_Fences.begin(), m_Fences.end(),
                           [&](const std::unique_ptr<CircleFence>& f) { return f->GetOwner() == owner; });
    if (it == m_Fences.end()) return;
    if (NetEntityClass2* local = LocalPlayer())
        if (CSkillSlotManager* slots = local->GetSkillSlotManager())
            if (slots->IsAreaMember(owner)) slots->RemoveAreaMember(owner);
    DeleteAt(static_cast<size_t>(it - m_Fences.begin()));
}

void CircleFenceManager::Clear() {
    // No unlinking is needed when every fence goes together. Area memberships stay in the slot
    // managers, and the movement tests pass over a member that has no fence.
    m_Fences.clear();
}

int CircleFenceManager::ExpireFences(uint32_t nowMs) {
    int removed = 0;
    for (size_t i = 0; i < m_Fences.size();) {
        const CircleFence& fence = *m_Fences[i];
        // Signed: a fence started just before the clock wrapped still counts its time.
        const auto over =
            static_cast<int32_t>(nowMs - fence.GetStartTime() - static_cast<uint32_t>(fence.GetDuration()));
        // Negative while the fence still has time left. Across a clock wrap, start 0xFFFFFF00,
        // duration 1000 and now 1000 give 1256 - 1000 = 256 ms over.
        if (over <= kExpiryGraceMs) {
            ++i;
            continue;
        }
        // Copied, not referenced, because DeleteAt destroys the fence that holds it. The index
        // then stays put, as the next fence has moved into this slot.
        const HalixID2 owner = fence.GetOwner();
        DeleteAt(i);
        ++removed;
        // The local player is bound to the owner's fence no longer once the owner has none left.
        if (FindFenceByOwner(owner)) continue;
        if (NetEntityClass2* local = LocalPlayer())
            if (CSkillSlotManager* slots = local->GetSkillSlotManager()) slots->RemoveAreaMember(owner);
    }
    return removed;
}

// With several fences for one owner, the one created first is returned.
CircleFence* CircleFenceManager::FindFenceByOwner(const HalixID2& owner) const {
    for (const std::unique_ptr<CircleFence>& f : m_Fences)
        if (f->GetOwner() == owner) return f.get();
    return nullptr;
}

CircleFence* CircleFenceManager::FindFenceContaining(float x, float, float z) const {
    for (const std::unique_ptr<CircleFence>& f : m_Fences)
        if (f->Contains(x, z)) return f.get();
    return nullptr;
}

// Fills out in creation order and stops after n entries, so fences beyond that are left out. A
// null array or an n of zero or less gives 0.
int CircleFenceManager::CollectFencesContaining(float x, float, float z, CircleFence** out, int n) const {
    if (!out) return 0;
    int count = 0;
    for (const std::unique_ptr<CircleFence>& f : m_Fences) {
        if (count >= n) break;
        if (f->Contains(x, z)) out[count++] = f.get();
    }
    return count;
}

CircleFence* CircleFenceManager::FindNearestFenceOutside(float x, float y, float z) const {
    const D3DXVECTOR3 point(x, y, z);
    CircleFence* nearest = nullptr;
    float best = 0.0f;
    for (const std::unique_ptr<CircleFence>& f : m_Fences) {
        if (f->Contains(x, z)) continue;
        // Nearness is the 3D distance to the centre and takes no account of the radius, whereas
        // the containment test above looks only at the ground plane.
        const float d = Distance3(f->GetCentre(), point);
        if (!nearest || d < best) {
            nearest = f.get();
            best = d;
        }
    }
    return nearest;
}

bool CircleFenceManager::IsEntityInAnyFence(const NetEntityClass2& entity) const {
    const CSkillSlotManager* slots = entity.GetSkillSlotManager();
    // A fence effect on the entity is enough by itself, wherever it stands.
    if (slots && slots->HasFenceEffect()) return true;
    const D3DXVECTOR3& p = entity.GetPosition();
    return FindFenceContaining(p.x, p.y, p.z) != nullptr;
}

// True as well for an entity with no area members; a member whose fence is gone is skipped.
bool CircleFenceManager::IsInsideAreaFences(const NetEntityClass2& entity) const {
    const D3DXVECTOR3& p = entity.GetPosition();
    for (const HalixID2& member : AreaMembersOf(entity)) {
        const CircleFence* fence = FindFenceByOwner(member);
        if (fence && !fence->Contains(p.x, p.z)) return false;
    }
    return true;
}

// The two points are the ends of the diameter parallel to the move, not the places where the path
// itself crosses the circle. With centre (0, 0), radius 100 and a move of (30, 40) in x and z,
// they are (60, 80) and (-60, -80). The reverse move gives the same points in the same order.
void CircleFenceManager::GetChordPoints(const D3DXVECTOR3& from, const D3DXVECTOR3& to,
                                        const CircleFence& fence, D3DXVECTOR3 (&points)[2]) const {
    const D3DXVECTOR3& c = fence.GetCentre();
    float dx = to.x - from.x, dz = to.z - from.z;
    float length = std::sqrt(dx * dx + dz * dz);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        // No way along the ground: the line from the centre through the target instead.
        dx = to.x - c.x;
        dz = to.z - c.z;
        length = std::sqrt(dx * dx + dz * dz);
        if (!(length > 0.0f) || !std::isfinite(length)) {
            // Target and centre coincide too, so the x axis is taken to avoid dividing by zero.
            dx = 1.0f;
            dz = 0.0f;
            length = 1.0f;
        }
    }
    // The first point has the larger x (the larger z on a move along the z axis).
    const float sign = dx > 0.0f || (dx == 0.0f && dz > 0.0f) ? 1.0f : -1.0f;
    const float ox = sign * fence.GetRadius() * dx / length, oz = sign * fence.GetRadius() * dz / length;
    points[0] = D3DXVECTOR3(c.x + ox, c.y, c.z + oz);
    points[1] = D3DXVECTOR3(c.x - ox, c.y, c.z - oz);
    if (TerrainSystemClass* terrain = TerrainSystemClass::GetInstance()) {
        for (D3DXVECTOR3& p : points) {
            float h = 0.0f;
            // Where the terrain gives no height, the point keeps the height of the fence centre.
            if (terrain->GetHeight(p.x, p.z, &h)) p.y = h;
        }
    }
}

// Works in two ways. A player under a fence effect is kept in: a target outside a fence that binds
// them becomes the diameter end nearer the target. Any other player is kept out: a target inside a
// fence becomes the end nearer the player. The target comes back unchanged if it isn't finite or
// there is no local slot manager.
D3DXVECTOR3 CircleFenceManager::ClampMoveTarget(float x, float y, float z) {
    const D3DXVECTOR3 target(x, y, z);
    D3DXVECTOR3 result = target;
    NetEntityClass2* local = LocalPlayer();
    const CSkillSlotManager* slots = local ? local->GetSkillSlotManager() : nullptr;
    if (!slots || !IsFinite(target)) return result;
    const D3DXVECTOR3& from = local->GetPosition();
    D3DXVECTOR3 points[2];
    if (slots->HasFenceEffect()) {
        if (slots->ContainsSkillEffect(kFenceSkillA) || slots->ContainsSkillEffect(kFenceSkillB)) {
            const CircleFence* own = FindFenceByOwner(local->GetID());
            if (own && !own->Contains(x, z)) {
                GetChordPoints(from, target, *own, points);
                result = NearerOf(points, target);
            }
        }
        for (const HalixID2& member : slots->GetAreaMembers()) {
            const CircleFence* fence = FindFenceByOwner(member);
            // Each fence is tested against the original target, not against the result so far, so
            // the last fence that lacks the target sets the result.
            if (!fence || fence->Contains(x, z)) continue;
            GetChordPoints(from, target, *fence, points);
            result = NearerOf(points, target);
        }
        return result;
    }
    CircleFence* found[kMaxCollected];
    const int count = CollectFencesContaining(x, y, z, found, kMaxCollected);
    if (count == 0) return result;
    CircleFence* nearest = found[0];
    for (int i = 1; i < count; ++i)
        if (Distance3(found[i]->GetCentre(), from) < Distance3(nearest->GetCentre(), from))
            nearest = found[i];
    GetChordPoints(from, target, *nearest, points);
    // For a fence of radius 100 at the origin, a player at x = -300 aiming for x = 50 is stopped
    // at x = -100, the near side.
    return NearerOf(points, from);
}

// True means the next stretch of the move would cross a boundary. The fences that hold the entity
// are checked first, then the nearest one it stands outside of. For the local player this can also
// change the position, through PushInside.
bool CircleFenceManager::CheckEntityMove(NetEntityClass2& entity) {
    if (HoldsFenceEffect(entity)) {
        const CircleFence* own = FindFenceByOwner(entity.GetID());
        if (own && own->CheckStayInside(entity) == CircleFence::kLeaves) return true;
    }
    if (entity.IsLocalPlayer()) {
        for (const HalixID2& member : AreaMembersOf(entity)) {
            CircleFence* fence = FindFenceByOwner(member);
            if (!fence) continue;
            const D3DXVECTOR3& p = entity.GetPosition();
            // The push comes first so that the stay-inside check below works from the corrected
            // position.
            if (!fence->Contains(p.x, p.z)) PushInside(*fence, entity);
            if (fence->CheckStayInside(entity) == CircleFence::kLeaves) return true;
        }
    } else {
        // Other entities are held by whichever fences they stand in, while the local player is
        // held by the area member list.
        const D3DXVECTOR3& p = entity.GetPosition();
        CircleFence* found[kMaxCollected];
        const int count = CollectFencesContaining(p.x, p.y, p.z, found, kMaxCollected);
        for (int i = 0; i < count; ++i)
            if (found[i]->CheckStayInside(entity) == CircleFence::kLeaves) return true;
    }
    // Read again because a push above may have moved the entity.
    const D3DXVECTOR3& p = entity.GetPosition();
    const CircleFence* outside = FindNearestFenceOutside(p.x, p.y, p.z);
    // An owner may walk into their own fence.
    if (!outside || outside->GetOwner() == entity.GetID()) return false;
    return outside->CheckStayOutside(entity) == CircleFence::kEnters;
}

bool CircleFenceManager::HoldInFence(const HalixID2& owner, NetEntityClass2& entity) {
    CircleFence* fence = FindFenceByOwner(owner);
    CSkillSlotManager* slots = entity.GetSkillSlotManager();
    if (!fence || !slots) return false;
    // Membership is recorded even when the entity already stands inside, since later movement
    // checks rely on it.
    slots->AddAreaMember(owner);
    const D3DXVECTOR3 position = entity.GetPosition();
    if (!fence->Contains(position.x, position.z)) PushInside(*fence, entity);
    return true;
}

// Expects an entity outside the fence. Callers test with Contains in the ground plane, and the 3D
// distance used here is never shorter than that one, so a caller that found the entity outside
// doesn't reach the error branch.
bool CircleFenceManager::PushInside(CircleFence& fence, NetEntityClass2& entity) {
    const D3DXVECTOR3 position = entity.GetPosition();
    const float d = Distance3(position, fence.GetCentre());
    if (d < fence.GetRadius()) {
        HalixException(10, "Damn It!", "no function info", kSource, kStillInsideLine);
        return false;
    }
    if (!(d > 0.0f) || !std::isfinite(d)) return false;
    // With radius 300, distance 340 and collision radius 10, the push is 10 + 50 + 40 = 100, which
    // leaves the entity 240 from the centre.
    const float amount = CollisionRadiusOf(entity) + kPushMargin + (d - fence.GetRadius());
    const D3DXVECTOR3 moved = position + (fence.GetCentre() - position) / d * amount;
    if (SceneGraphClass* scene = SceneGraphClass::GetInstance())
        scene->SetEntityPosition(&entity, moved.x, moved.y, moved.z);
    else
        entity.SetPosition(moved);
    if (entity.IsLocalPlayer() && AreVectorsDifferent(entity.GetPosition(), entity.GetMoveTarget()))
        entity.SendEntityReport(kPositionReport);
    return true;
}

bool CircleFenceManager::IsDecalInView(const CircleFence& fence, float range) const {
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    if (!camera) return false;
    // The cheap distance test runs before the frustum test, and its negated form also rejects a
    // NaN distance.
    if (!(Distance3(fence.GetCentre(), *camera->GetEyePosition()) < range)) return false;
    // The sphere test reads the centre through a pointer to x, which relies on x, y and z lying
    // next to each other in D3DXVECTOR3.
    return camera->GetFrustum()->CullSphere(6, &fence.GetCentre().x, fence.GetRadius()) !=
           HalixFrustum::kOutside;
}

void CircleFenceManager::UpdateDecals() {
    for (const std::unique_ptr<CircleFence>& f : m_Fences)
        if (IsDecalInView(*f, kDecalBuildRange))
            f->GetDecal().Build(f->GetCentre(), 2.0f * f->GetRadius(), 2.0f * f->GetRadius(), false);
}

void CircleFenceManager::RenderDecals() {
    for (const std::unique_ptr<CircleFence>& f : m_Fences)
        if (IsDecalInView(*f, kDecalDrawRange)) f->GetDecal().Draw(kDecalTexture);
}

// Both hooks capture nothing and look the manager up when called, so they keep working if it is
// destroyed or replaced. The entity factory must already exist when this runs, or the release hook
// isn't installed and fences outlive their released owners until the timer expires them.
void InstallCircleFenceHooks() {
    GetNetEntityPursuitHooks().nearFence = [](const NetEntityClass2* entity) {
        CircleFenceManager* fences = CircleFenceManager::GetInstance();
        return fences && entity && fences->IsEntityInAnyFence(*entity);
    };
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        factory->releaseCleanUp = [](EntityObjectClass* entity) {
            if (CircleFenceManager* fences = CircleFenceManager::GetInstance())
                if (entity) fences->RemoveFence(entity->GetID());
        };
}
