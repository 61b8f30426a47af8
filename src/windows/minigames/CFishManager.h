#pragma once
// Fishing of one player entity: the fishing-zone and fishing-mode flags with their zone requests, the
// entity's fishing states, sounds and voices, the cast point in the water and the result texts. The
// local player's manager drives the fishing window (227); the others only follow the server's
// broadcasts. Managers are kept per entity key and found again each time, so an entity the server
// removes leaves nothing dangling.
#include <cstdint>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

class NetEntityClass2;
class CQuestItemDisplayer;
class HalixItem;
struct GR_Item;

class CFishManager {
public:
    static constexpr uint16_t kEnterZoneMessage = 0x030C;
    static constexpr uint16_t kLeaveZoneMessage = 0x030D;
    static constexpr uint32_t kStateCast = 0x12000E;
    static constexpr uint32_t kStateReeling = 0x12000F;
    static constexpr uint32_t kStateWaiting = 0x120010;
    static constexpr uint32_t kStateEnd = 0x120011;
    static constexpr int kChangeStateMessage = 513;
    static constexpr uint32_t kFeature = 53;
    static constexpr float kZonePause = 0.15f;

    explicit CFishManager(const HalixID2& owner);
    virtual ~CFishManager() = default;
    CFishManager(const CFishManager&) = delete;
    CFishManager& operator=(const CFishManager&) = delete;

    // The manager of a player entity, made on first use; null for anything but a player.
    static CFishManager* Of(const NetEntityClass2* entity);
    static CFishManager* OfKey(const HalixID2& key);
    static CFishManager* OfLocalPlayer();
    static void Forget(const HalixID2& key);

    void Update();
    bool RefreshFishingZone();
    // Refreshes the zone flag; the entity's state handler asks whether the owner fishes.
    bool UpdateInFishingZone() { return RefreshFishingZone(); }
    bool CanCast();
    bool FindCastPoint();
    void OpenFishingWindow();
    void CloseFishingWindow();
    void UpdateRodOffset();
    void RaiseZonePause(int32_t percent);
    void ResetZonePause() { m_zonepause = kZonePause; }
    void PlayStateSound(uint32_t state);
    void StopStateSound(uint32_t state);

    void OnEnterZoneResult();
    void OnLeaveZoneResult();
    void OnCastStarted();
    void OnBite(uint8_t biteFlag, int32_t timeLimit);
    void OnCatchResult(const GR_Item& record);
    void OnReelInResult();

    static void PrintFishingError(int32_t code);

    NetEntityClass2* GetOwner() const;
    bool IsLocal() const;
    bool IsInZone() const { return m_inzone != 0; }
    bool IsCasting() const { return m_casting != 0; }
    bool IsFishingMode() const { return m_fishingmode != 0; }
    const HalixID2& GetRod() const { return m_roditem; }
    void SetRod(const HalixID2& rod) { m_roditem = rod; }
    const D3DXVECTOR3& GetCastTarget() const { return m_casttarget; }
    const D3DXVECTOR3& GetRodOffset() const { return m_rodoffset; }
    float GetZonePause() const { return m_zonepause; }
    CQuestItemDisplayer* GetNotice() const;

private:
    void ChangeState(uint32_t state);
    bool SendRequest(uint16_t id);
    void ShowNotice(int32_t textId);
    void EndCastOnWindow(int32_t noticeText);

    HalixID2 m_owner;
    uint8_t m_inzone = 0;
    uint8_t m_casting = 0;
    uint8_t m_fishingmode = 0;
    HalixID2 m_roditem;
    D3DXVECTOR3 m_casttarget{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_rodoffset{0.0f, 0.0f, 0.0f};
    float m_zonepause = kZonePause;
};

void PrintFishingError(int32_t code);
// The bait of the fishing window; null without the window or a bait.
HalixItem* GetFishingBait();
// The cast reply's gauge values for the fishing window, when it exists.
void SetupFishingGauge(int32_t cursorStart, int32_t zoneStart, int32_t timeLimit);
// The text id of a fishing result code; 0 for the codes that have none.
int32_t FishingErrorText(int32_t code);
