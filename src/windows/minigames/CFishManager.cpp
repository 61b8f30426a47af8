/*
 * Keeps one fishing manager per player entity and drives the fishing cycle from zone checks and
 * server replies. For the local player, Update notices when the zone border is crossed and sends a
 * request; the matching result handler then switches fishing mode. A cast moves the owner through
 * the cast, waiting, reeling and end states by entity messages, with OnBite accepted only while
 * waiting. Managers of other players follow the same states but skip the window, notices and most
 * sounds. Owners are held by id and looked up on each use, so every step copes with an entity that
 * is gone.
 */
#include "windows/minigames/CFishManager.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "core/StateID.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "item/GR_Item.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "net/CEntityMessageRouter.h"
#include "render/HalixVector3.h"
#include "tables/CTextTable.h"
#include "tables/RaceSexIndex.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/hud/CUIJukeBox.h"
#include "windows/minigames/CUIFishing.h"
#include "world/CRegionAttrMap.h"
#include "world/HalixWorldClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr int32_t kJukeBoxWindow = 230;
constexpr int kFishingChatKind = 6;
constexpr float kPi = 3.14159265f;

// The map holds unique_ptr, so a manager keeps its address while others are added or removed.
// Being a function-local static, it is built on first use.
std::map<HalixID2, std::unique_ptr<CFishManager>>& Managers() {
    static std::map<HalixID2, std::unique_ptr<CFishManager>> managers;
    return managers;
}

// Channels of the local player's looping reel music and its wait voice; -1 while silent.
int g_WaitVoiceChannel = -1;
int g_ReelMusicChannel = -1;

struct RodOffset {
    float x, y, z;
};
// Indexed by GetRaceSexIndex; entries 8 to 13 are zero, which leaves the rod without an offset for
// those indices.
constexpr RodOffset kRodOffsets[16] = {{-16, 25, 71}, {-6, 26, 71},  {-2, 50, 60},  {12, 7, 68},
                                       {-10, 30, 72}, {-10, 36, 72}, {-3, 20, 71},  {-5, 28, 70},
                                       {0, 0, 0},     {0, 0, 0},     {0, 0, 0},     {0, 0, 0},
                                       {0, 0, 0},     {0, 0, 0},     {-10, 26, 67}, {-10, 25, 64}};

bool FishingOn() {
    return CFeatureSwitch::Instance().IsEnabled(CFishManager::kFeature);
}

CUIFishing* FishingWindow() {
    return CUIFishing::Find(CUIWindowMgr::GetInstance());
}

// The point (x, terrain height, z) lies more than 10 units below a water surface.
bool DeepBelowWater(TerrainSystemClass* terrain, const D3DXVECTOR3& p, float* groundHeight) {
    float ground = 0.0f;
    // Without a terrain height the output is not written; without a water height it is written
    // although the answer is false. The depth test is strict: with water at 100, ground at 89
    // passes and ground at 90 does not. The y of the point is ignored.
    if (!terrain->GetHeight(p.x, p.z, &ground)) return false;
    if (groundHeight) *groundHeight = ground;
    float level = 0.0f;
    if (!terrain->GetWaterHeight(p.x, p.z, &level)) return false;
    return ground < level - 10.0f;
}

}  // namespace

// Maps a result code to a text id. Codes outside 1 to 26, and code 8 inside it, give 0, which
// PrintFishingError turns into its fallback message. The table must keep 27 entries, since the
// code is used directly as index.
int32_t FishingErrorText(int32_t code) {
    static constexpr int32_t kTexts[27] = {0,       2320,    705,     2308,    2309,    2307,    1900202,
                                           1900203, 0,       60093,   1900210, 1900208, 1900204, 1900205,
                                           1900209, 1900208, 1900206, 1900207, 5014,    1004,    705,
                                           2312,    1900211, 1900211, 1900212, 1900213, 1900222};
    return code >= 1 && code <= 26 ? kTexts[code] : 0;
}

void PrintFishingError(int32_t code) {
    const int32_t text = FishingErrorText(code);
    Services().Chat().AddSystemMessage(text ? GameText(text) : "Undefined Error Message!!", kFishingChatKind);
}

HalixItem* GetFishingBait() {
    const CUIFishing* window = FishingWindow();
    return window ? window->GetBaitItem() : nullptr;
}

void SetupFishingGauge(int32_t cursorStart, int32_t zoneStart, int32_t timeLimit) {
    if (CUIFishing* window = FishingWindow()) window->SetupGauge(cursorStart, zoneStart, timeLimit);
}

// The leading :: selects the free function; without it this method would call itself without end.
void CFishManager::PrintFishingError(int32_t code) {
    ::PrintFishingError(code);
}

CFishManager::CFishManager(const HalixID2& owner) : m_owner(owner) {}

// Creates the manager on first request, so a null result means that the entity is null or not a
// player, never that it has not fished yet.
CFishManager* CFishManager::Of(const NetEntityClass2* entity) {
    if (!entity || !entity->IsPlayer()) return nullptr;
    auto& slot = Managers()[entity->GetID()];
    if (!slot) slot = std::make_unique<CFishManager>(entity->GetID());
    return slot.get();
}

// The entity must be in the scene: a key whose entity has gone gives null even if its manager is
// still in the map.
CFishManager* CFishManager::OfKey(const HalixID2& key) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? Of(dynamic_cast<NetEntityClass2*>(scene->FindEntity(key))) : nullptr;
}

CFishManager* CFishManager::OfLocalPlayer() {
    return Of(CPlayer::GetLocalPlayer());
}

// Destroys the manager, so pointers obtained earlier from Of must not be used afterwards. An
// unknown key does nothing.
void CFishManager::Forget(const HalixID2& key) {
    Managers().erase(key);
}

// Looked up anew on each call instead of keeping a pointer that could outlive the entity. Callers
// must handle null.
NetEntityClass2* CFishManager::GetOwner() const {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? dynamic_cast<NetEntityClass2*>(scene->FindEntity(m_owner)) : nullptr;
}

bool CFishManager::IsLocal() const {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    return local && local->GetID() == m_owner;
}

// Null for every player but the local one, which is what keeps ShowNotice silent for others.
CQuestItemDisplayer* CFishManager::GetNotice() const {
    CMainInterface* ui = IsLocal() ? CMainInterface::GetInstance() : nullptr;
    return ui ? ui->GetNoticeDisplayer(0) : nullptr;
}

// The body is a single zero byte, as the message id alone carries the request. True means that
// SendProtocol returned 0, not that the server agreed; the answer arrives in the result handlers.
bool CFishManager::SendRequest(uint16_t id) {
    CDisposer* disposer = CDisposer::GetInstance();
    const uint8_t body = 0;
    return disposer && disposer->SendProtocol(id, &body) == 0;
}

// The owner is both sender and receiver, and the change travels as a message with zero delay
// instead of being written to the state here. Without a router the request is dropped.
void CFishManager::ChangeState(uint32_t state) {
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendDelayedEntityMessage(0.0f, kChangeStateMessage, m_owner, m_owner, StateID(state));
}

void CFishManager::ShowNotice(int32_t textId) {
    if (CQuestItemDisplayer* notice = GetNotice())
        notice->SetText(std::string(GameText(textId)).substr(0, 254));
}

void CFishManager::Update() {
    if (!FishingOn() || !IsLocal() || !g_InWorldFlag.load()) return;
    // m_inzone still holds the result of the previous check here. Comparing it with the refreshed
    // value finds the crossing, so staying inside or outside does not send a request on every
    // Update.
    if (m_inzone) {
        RefreshFishingZone();
        if (!m_inzone && m_fishingmode) SendRequest(kLeaveZoneMessage);
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        const auto* jukebox =
            windows ? dynamic_cast<CUIJukeBox*>(windows->FindWindowById(kJukeBoxWindow)) : nullptr;
        // Background music is stopped again on each Update inside the zone, because it may have
        // been started anew meanwhile. A playing jukebox is left alone.
        if (!jukebox || !jukebox->IsPlaying()) {
            SoundServices& sound = Services().Sound();
            const std::string music = sound.GetCurrentBackgroundMusic();
            if (!music.empty() && sound.IsMusicPlaying(music.c_str())) sound.StopMusic(music.c_str(), 0.0f);
        }
        return;
    }
    RefreshFishingZone();
    // Fishing mode is not set here but only in OnEnterZoneResult, once the reply has come.
    if (m_inzone && !m_fishingmode) SendRequest(kEnterZoneMessage);
}

bool CFishManager::RefreshFishingZone() {
    CRegionAttrMap* map = GetRegionAttrMap();
    const NetEntityClass2* owner = GetOwner();
    // Without a map or owner the method returns false but leaves m_inzone as it was, so a false
    // return does not prove that the player is outside. Otherwise the stored value becomes the one
    // Update compares against next.
    if (!map || !owner) return false;
    m_inzone = map->IsInFishingZone(owner->GetPosition()) ? 1 : 0;
    return m_inzone != 0;
}

bool CFishManager::CanCast() {
    if (!GetRegionAttrMap()) return false;
    // The order matters: no cast point is searched outside the zone. On success m_casttarget is
    // already filled as a side effect.
    return RefreshFishingZone() && FindCastPoint();
}

// Looks ahead of the owner for deep water, then places the target farther out from there. The
// result is random, so two calls from the same spot can store different targets.
bool CFishManager::FindCastPoint() {
    HalixWorldClass* world = HalixWorldClass::GetInstance();
    TerrainSystemClass* terrain = world ? world->GetTerrain() : nullptr;
    const NetEntityClass2* owner = GetOwner();
    if (!terrain || !owner) {
        if (IsLocal()) PrintFishingError(23);
        return false;
    }
    // The heading is turned into a direction on the horizontal plane: 0 points along positive z,
    // and a quarter turn along positive x.
    const float heading = owner->GetRotation().x;
    D3DXVECTOR3 facing(std::sin(heading), 0.0f, std::cos(heading));
    D3DXVec3Normalize(&facing, &facing);
    const D3DXVECTOR3& at = owner->GetPosition();
    for (int i = 0; i < 5; ++i) {
        HalixVector3 side;
        HalixVector3(facing).RandomPerpendicular(&side, 0.2f * kPi / 2.0f, HalixVector3::Zero);
        NormalizeInPlace(&side);
        // The five tries lie 1, 101, 201, 301 and 401 units ahead, each shifted 30 units along a
        // random side direction. The first one over deep water ends the search.
        D3DXVECTOR3 candidate = at + facing * static_cast<float>(100 * i + 1) + side * 30.0f;
        float ground = 0.0f;
        if (!DeepBelowWater(terrain, candidate, &ground)) continue;
        candidate.y = ground;
        // Adds 350 to 550 units. If the third try succeeds at 201 and the random part is 50, the
        // target lies 601 units ahead, before the second side shift.
        const float reach = static_cast<float>(std::rand() % 201 + 350);
        D3DXVECTOR3 target = candidate + facing * reach + side * 30.0f;
        float level = 0.0f;
        // Puts the target on the water surface; where no water height is found, y keeps the value
        // derived from the candidate's ground.
        if (terrain->GetWaterHeight(target.x, target.z, &level)) target.y = level;
        m_casttarget = target;
        // The target is stored before this last check, so m_casttarget changes even when the
        // result is false. A target over shallow water or land fails the cast without trying the
        // remaining distances.
        return DeepBelowWater(terrain, target, nullptr);
    }
    return false;
}

void CFishManager::OpenFishingWindow() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    CUIBase* window = windows ? windows->FindWindowById(CUIFishing::kWindowId) : nullptr;
    // Opens only a window that is already registered and hidden, so repeated calls do not open it
    // twice.
    if (window && !window->IsVisible()) windows->OpenWindowById(CUIFishing::kWindowId, 0);
}

void CFishManager::CloseFishingWindow() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    CUIBase* window = windows ? windows->FindWindowById(CUIFishing::kWindowId) : nullptr;
    if (window && window->IsVisible()) windows->CloseWindowById(CUIFishing::kWindowId);
}

void CFishManager::UpdateRodOffset() {
    const NetEntityClass2* owner = GetOwner();
    if (!owner) return;
    const int index = GetRaceSexIndex(PlayerModelCode(owner->GetID().m_Type));
    // An index outside the table keeps the previous offset.
    if (index < 0 || index > 15) return;
    const RodOffset& o = kRodOffsets[index];
    m_rodoffset = D3DXVECTOR3(o.x, o.y, o.z);
}

void CFishManager::RaiseZonePause(int32_t percent) {
    // Grows by a share of the current value, so calls compound: 20 raised by 10 percent gives 22,
    // and again gives 24.2. A value of zero stays zero.
    m_zonepause += static_cast<float>(percent) * 0.01f * m_zonepause;
}

void CFishManager::PlayStateSound(uint32_t state) {
    const NetEntityClass2* owner = GetOwner();
    // Bit 0x80 of the owner's type selects the male voice files; a missing owner gets the female
    // ones.
    const bool male = owner && (owner->GetID().m_Type & 0x80u) != 0;
    SoundServices& sound = Services().Sound();
    switch (state) {
        case kStateReeling:
            if (!IsLocal()) return;
            // A reel started again must not leave the earlier loop playing.
            if (g_ReelMusicChannel >= 0) sound.StopInterfaceSound(g_ReelMusicChannel, 0.0f);
            g_ReelMusicChannel = sound.PlayInterfaceSound(
                (std::rand() & 1) ? "FishingGame\\fish_music_02.wav" : "FishingGame\\fish_music_01.wav",
                true);
            return;
        case kStateWaiting:
            if (!IsLocal()) return;
            g_WaitVoiceChannel =
                sound.PlayInterfaceSound(male ? "FishingGame\\v_man.wav" : "FishingGame\\v_woman.wav");
            return;
        case kStateEnd:
            // Unlike the other two sounds this one plays for any owner, and its channel is not
            // kept, so StopStateSound cannot end it.
            sound.PlayInterfaceSound(male ? "FishingGame\\v_man_str.wav" : "FishingGame\\v_woman_str.wav");
            return;
        default:
            return;
    }
}

void CFishManager::StopStateSound(uint32_t state) {
    if (!IsLocal()) return;
    int* channel = state == kStateReeling   ? &g_ReelMusicChannel
                   : state == kStateWaiting ? &g_WaitVoiceChannel
                                            : nullptr;
    if (!channel || *channel < 0) return;
    // The channel is forgotten only once the stop succeeded; otherwise it is kept so that a later
    // call can try again.
    if (Services().Sound().StopInterfaceSound(*channel, 0.0f)) *channel = -1;
}

void CFishManager::OnEnterZoneResult() {
    if (!GetRegionAttrMap() || !RefreshFishingZone()) {
        // Cleared explicitly because a refresh without map or owner keeps the old value. With 0
        // stored and fishing mode unset, the next Update that finds the player inside asks again.
        m_inzone = 0;
        return;
    }
    m_fishingmode = 1;
    Services().Sound().PlayInterfaceSound("FishingGame\\fish_in.wav");
    Services().Sound().PlayInterfaceSound("FishingGame\\fish_amb.wav", true);
}

void CFishManager::OnLeaveZoneResult() {
    // The server has left fishing mode. Back inside the zone before the reply came, the next Update
    // enters again with one 0x030C instead of answering every reply with another 0x030D.
    const bool inside = GetRegionAttrMap() && RefreshFishingZone();
    // The refresh above may just have set this to 1. Clearing it makes the next Update see a fresh
    // entry, and returning early when inside leaves the fishing tool untouched.
    m_inzone = 0;
    m_fishingmode = 0;
    if (inside) return;
    auto& tool = GetNetEntityStateHooks().fishingTool;
    if (NetEntityClass2* owner = GetOwner(); owner && tool) tool(owner, false);
}

void CFishManager::OnCastStarted() {
    const bool local = IsLocal();
    // For other players the target is worked out on this client, with its own random values. The
    // result is ignored: the cast state follows even if no point was found, and m_casttarget may
    // then hold an older target.
    if (!local) FindCastPoint();
    ChangeState(kStateCast);
    m_casting = 1;
    if (local) {
        ShowNotice(1900214);
        Services().Sound().PlayInterfaceSound("FishingGame\\v_start.wav");
    }
}

void CFishManager::OnBite(uint8_t biteFlag, int32_t timeLimit) {
    const NetEntityClass2* owner = GetOwner();
    // A bite counts only while the owner waits, so a late or repeated message cannot restart the
    // reel from another state.
    if (!biteFlag || !owner || owner->GetState().m_Value != kStateWaiting) return;
    ChangeState(kStateReeling);
    if (IsLocal())
        if (CUIFishing* window = FishingWindow()) window->StartReel(timeLimit);
}

// Resets the bait and both reel flags, so the next cast does not start with leftovers of this one.
// A text id of 0 means no notice; otherwise the notice appears even without a fishing window.
void CFishManager::EndCastOnWindow(int32_t noticeText) {
    if (CUIFishing* window = FishingWindow()) {
        window->ClearBait();
        window->SetReeling(false);
        window->SetStrikeSent(false);
    }
    if (noticeText) ShowNotice(noticeText);
}

void CFishManager::OnCatchResult(const GR_Item& record) {
    ChangeState(kStateEnd);
    if (IsLocal()) {
        // Both type and id must be set for a catch. An empty record still ends the cast and resets
        // the window, but shows no notice and adds no item.
        const bool caught = record.type != 0 && record.id != 0;
        if (caught)
            if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
                slots->FishingGetItemResult(record);
        EndCastOnWindow(caught ? 1900215 : 0);
    }
    // Cleared for other players too, since OnCastStarted sets it for every owner.
    m_casting = 0;
}

// Ends the cast like OnCatchResult, but without an item and always with its own notice for the
// local player.
void CFishManager::OnReelInResult() {
    ChangeState(kStateEnd);
    if (IsLocal()) EndCastOnWindow(1900216);
    m_casting = 0;
}
