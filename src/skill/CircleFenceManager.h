#pragma once
// Every circle fence the client knows, in creation order. Fenced entities (a fence's owner while it
// holds effect 1070 or 1089, and whoever lists the owner among its area members) may not leave their
// fence; everybody else is kept out. The manager clamps the local player's move targets to the fence
// boundary, refuses move steps that would cross one, pushes fenced entities back inside, builds and
// draws the fences' ground decals, and drops fences a while after they ran out on a main-loop timer.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"
#include "platform/win32/WinDefs.h"
#include "skill/CircleFence.h"

class EntityObjectClass;
class NetEntityClass2;

class CircleFenceManager {
public:
    static constexpr uint32_t kFenceSkillA = 1070;
    static constexpr uint32_t kFenceSkillB = 1089;
    static constexpr uintptr_t kExpiryTimerId = 201;
    static constexpr uint32_t kExpiryPeriodMs = 2000;
    // A fence goes at the first tick this long after its duration ran out.
    static constexpr int32_t kExpiryGraceMs = 5000;
    static constexpr int kMaxCollected = 50;
    static constexpr float kDecalBuildRange = 3500.0f;
    static constexpr float kDecalDrawRange = 35000.0f;
    static constexpr int kDecalTexture = 10;

    static bool IsFenceSkill(uint32_t skillId) { return skillId == kFenceSkillA || skillId == kFenceSkillB; }

    // Starts the expiry timer on the main window.
    CircleFenceManager();
    virtual ~CircleFenceManager();
    CircleFenceManager(const CircleFenceManager&) = delete;
    CircleFenceManager& operator=(const CircleFenceManager&) = delete;

    static CircleFenceManager* GetInstance() { return s_pInstance; }

    // Null for an unknown skill or a level of 7 or more; the centre is the owner's position.
    CircleFence* CreateFence(const EntityObjectClass& owner, uint32_t skillId, int level, uint32_t startTime);
    // The owner's first fence; the local player stops listing the owner as an area member.
    void RemoveFence(const HalixID2& owner);
    void Clear();

    CircleFence* FindFenceByOwner(const HalixID2& owner) const;
    // y is not used.
    CircleFence* FindFenceContaining(float x, float y, float z) const;
    int CollectFencesContaining(float x, float y, float z, CircleFence** out, int n) const;
    // Of the fences that do not contain the point, the one whose centre is nearest (3D).
    CircleFence* FindNearestFenceOutside(float x, float y, float z) const;

    bool IsEntityInAnyFence(const NetEntityClass2& entity) const;
    bool IsInsideAreaFences(const NetEntityClass2& entity) const;
    // The local player's move target to use instead of (x, y, z).
    D3DXVECTOR3 ClampMoveTarget(float x, float y, float z);
    // True when the entity's next move step must be refused.
    bool CheckEntityMove(NetEntityClass2& entity);
    bool PushInside(CircleFence& fence, NetEntityClass2& entity);
    // The owner's fence takes the entity in: the owner joins its area members and it is pushed inside
    // when it stands outside. False when the owner has no fence.
    bool HoldInFence(const HalixID2& owner, NetEntityClass2& entity);
    // The two points where the line through the centre along the move (x-z) meets the circle, at the
    // terrain height there (the centre's height where there is no terrain).
    void GetChordPoints(const D3DXVECTOR3& from, const D3DXVECTOR3& to, const CircleFence& fence,
                        D3DXVECTOR3 (&points)[2]) const;

    // Removes the fences whose (now - start - duration) exceeds the grace; the expiry timer's work.
    int ExpireFences(uint32_t nowMs);
    bool HasExpiryTimer() const { return m_TimerWindow != nullptr; }

    // Once per frame from the game frame's update and display stages.
    void UpdateDecals();
    void RenderDecals();

    size_t GetFenceCount() const { return m_Fences.size(); }
    CircleFence* GetFence(size_t index) const {
        return index < m_Fences.size() ? m_Fences[index].get() : nullptr;
    }

private:
    void StartExpiryTimer();
    static void ExpiryTimerProc(HWND window, UINT message, uintptr_t id, DWORD time);
    void LinkOverlapping(CircleFence& fence);
    // Deletes the fence, after taking it out of the others' overlap lists.
    void DeleteAt(size_t index);
    bool IsDecalInView(const CircleFence& fence, float range) const;

    inline static CircleFenceManager* s_pInstance = nullptr;
    std::vector<std::unique_ptr<CircleFence>> m_Fences;
    HWND m_TimerWindow = nullptr;
};

// Lets the rest of the client reach the fences: the pursuit's fence question and the entity factory's
// release clean-up.
void InstallCircleFenceHooks();
