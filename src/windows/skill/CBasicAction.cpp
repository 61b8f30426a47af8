/*
 * Carries out the numbered basic actions of the local player, from sitting, picking up and trading
 * to emotes, and supplies their icons and name texts. DoAction is the way in: it stops at once
 * while fishing or while a busy window is open, then the chosen case applies its own refusals
 * before it changes targets, opens a window or sends a message. Emotes end in RequestMotion, and
 * event emotes must first have their feature enabled and a matching costume worn. The targeting
 * helpers work on the player's CBioticTarget record, and those meant to set the player moving
 * follow with UpdateTargetPursuit. One shared instance, reached through Get, holds the standing
 * flag and the flags that keep ActOnTarget from re-entering.
 */
#include "windows/skill/CBasicAction.h"

#include <cstdio>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "net/CEntityMessageRouter.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CUIClientTrade.h"
#include "windows/minigames/CFishManager.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"

namespace {

// Message kinds handed to the chat: refusals use 12 unless the caller names another, notices and
// position lines use 6.
constexpr int kRefusalKind = 12;
constexpr int kActionNoticeKind = 6;
constexpr int32_t kSpecialModeText = 3600;
constexpr int32_t kEmoteSpecialModeText = 3601;
constexpr int32_t kTooSoonText = 1303;
constexpr int32_t kActionTargetWindow = 20;
constexpr int32_t kOwnStoreWindow = 31;
constexpr int32_t kOutOfReachText = 1400;
constexpr int32_t kTradeInPrisonText = 1900094;
constexpr int32_t kStoreInPrisonText = 1900095;
constexpr int32_t kStoreLevelText = 1500300;
constexpr int32_t kStoreLevel = 15;
constexpr uint32_t kStoreLevelFeature = 189;
// Works in reverse, as kPositionOffFeature does: enabling the feature takes the action away.
constexpr uint32_t kActionNoNextNpcFeature = 74;
constexpr uint32_t kActionCheerFeature = 55;
constexpr uint32_t kActionSpecialWalkFeature = 79;
constexpr uint32_t kActionRunState = 0x60001;
constexpr uint32_t kActionSpecialWalkState = 0x60007;
constexpr int kActionEventSlot = 14;
constexpr uint32_t kActionPlayerKind = 3;
// The costume kinds worn in the event slot: the cheering costume and the dance costume, which also
// allows the special walk.
constexpr int32_t kActionCheerCostume = 85;
constexpr int32_t kActionDanceCostume = 96;
constexpr float kAutoPickUpRange = 500.0f;
constexpr uint32_t kSwitchedIcons = 111;
constexpr uint32_t kJukeBoxFeature = 26;
constexpr uint32_t kPositionOffFeature = 75;
constexpr int32_t kMotionMessage = 513;
constexpr uint32_t kMotionState = 0x70001;
// Windows during which no action runs: production gauge, processing, extraction, reinforcement.
constexpr int32_t kBusyWindows[] = {320, 333, 324, 323};

// An even icon entry picks the first member, an odd one the second.
struct IconPair {
    int32_t icon, second;
};

// Actions 0 to 31; with the switched icons 29 to 35 differ.
constexpr IconPair kIcons[] = {
    {0xF303, 0xF304}, {0xF30B, 0xF30C}, {0xF307, 0xF308}, {0xF301, 0xF302}, {0xF305, 0xF306},
    {0xF309, 0xF30A}, {0xF31D, 0xF31E}, {0xF31B, 0xF31C}, {0xF319, 0xF31A}, {0xF325, 0xF326},
    {0xF329, 0xF32A}, {0xF32D, 0xF323}, {0xF32B, 0xF32C}, {0xF503, 0xF504}, {0xF50B, 0xF50C},
    {0xF501, 0xF502}, {0xF505, 0xF506}, {0xF507, 0xF508}, {0xF509, 0xF50A}, {0xF50D, 0xF50E},
    {0xF50F, 0xF510}, {0xF511, 0xF512}, {0xF513, 0xF514}, {0xF515, 0xF516}, {0xF517, 0xF518},
    {0xF519, 0xF51A}, {0xF51B, 0xF51C}, {0xF51D, 0xF51E}, {0xF51F, 0xF520}, {0xF521, 0xF522},
    {0xF523, 0xF524}, {0xF525, 0xF526},
};
// Indexed by action minus 29. Three pairs are moved from the plain table rather than new: action
// 29 takes the plain pair of 31, action 34 that of 29 and action 35 that of 30.
constexpr IconPair kSwitchedFrom29[] = {{0xF525, 0xF526}, {14, 15},         {16, 17},        {12, 13},
                                        {18, 19},         {0xF521, 0xF522}, {0xF523, 0xF524}};

// A missing table or text gives an empty string, so ActionLine can pass the result on without a
// null check.
std::string ActionText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void ActionLine(int32_t id, int kind = kRefusalKind) {
    Services().Chat().AddSystemMessage(ActionText(id).c_str(), kind);
}

// Without a window manager nothing counts as open, so actions are not held up.
bool AnyBusyWindowOpen() {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (!windows) return false;
    for (int32_t id : kBusyWindows)
        if (windows->IsWindowOpen(id)) return true;
    return false;
}

// B: a blocking state stops the action without a word.
bool Blocked(const CPlayer& player) {
    return player.IsInBlockingState();
}

// S(t): the special skill mode refuses with the text.
bool SpecialMode(const CPlayer& player, int32_t text) {
    // True means refused with the text already shown, so callers just return. In the callers' ||
    // chains the first refusal ends the test: at most one text appears, and none when Blocked
    // comes first and is true. A player without a skill manager is not in the special mode.
    const CSkillSlotManager* skills = player.GetSkillSlotManager();
    if (!skills || !skills->IsInSpecialMode()) return false;
    ActionLine(text);
    return true;
}

// I(t): an item use waiting for its answer refuses with the text.
bool UsePending(const CPlayer& player, int32_t text) {
    if (Services().ItemWindows().IsUseItemIdle(&player)) return false;
    ActionLine(text);
    return true;
}

bool ActionWhileFishing(const CPlayer& player) {
    const CFishManager* fishing = CFishManager::OfLocalPlayer();
    return fishing && player.IsLocalPlayer() && fishing->IsFishingMode();
}

// With no region map loaded the player counts as outside the prison, and trade and store go on to
// their other checks.
bool ActionInPrison(const CPlayer& player) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    return regions && regions->IsInPrison(player.GetPosition());
}

// The event motions an event-slot item allows: 2 dance and special walk, 3 cheering, 4 both; an
// item without a script allows everything.
enum EventMotion : int32_t { kDanceMotions = 2, kCheerMotions = 3, kAllMotions = 4 };

// A costume of any other kind gives 0, which matches neither motion kind, so EventItemAllows
// refuses it.
int32_t EventMotionKind(const HalixItem& item) {
    if (!item.GetItemScript(__LINE__, __FILE__)) return kAllMotions;
    switch (item.GetAttribute(kItemAttrKind)) {
        case kActionCheerCostume:
            return kCheerMotions;
        case kActionDanceCostume:
            return kDanceMotions;
        default:
            return 0;
    }
}

// The event-slot item allows motions of the kind (2 or 3).
bool EventItemAllows(const CPlayer& player, int32_t kind) {
    const HalixItemSlotManager* slots = player.GetItemSlots();
    const HalixItem* item = slots ? slots->GetItem(0, kActionEventSlot) : nullptr;
    // An empty event slot allows nothing, unlike an item without a script. With a costume of kind
    // 96 the next lines get 2: the dance passes, while cheering, which asks for 3, is refused.
    if (!item) return false;
    const int32_t allowed = EventMotionKind(*item);
    return allowed == kind || allowed == kAllMotions;
}

// What an event emote needs on top of an ordinary one: the feature that enables it, the costume
// motion kind, the text shown when the costume is missing, and the music started once the motion
// request has gone out.
struct EventEmote {
    int32_t action;
    uint32_t feature;
    int32_t kind;
    int32_t missingItemText;
    const char* music;
};

// DoAction looks here only for actions from kFirstEmote to kDance, and a row also needs its code
// in SocialMotionCode. The two cheers share feature, costume and text and differ only in music.
constexpr EventEmote kEventEmotes[] = {
    {CBasicAction::kCheer, kActionCheerFeature, kCheerMotions, 1900104, "EventMusic\\worldcupevent1.mp3"},
    {CBasicAction::kCheer2, kActionCheerFeature, kCheerMotions, 1900104, "EventMusic\\daehan.mp3"},
    {CBasicAction::kDance, kActionSpecialWalkFeature, kDanceMotions, 1901111, "tango.mp3"},
};

// Null marks an ordinary emote, which skips the feature and costume checks and plays no music.
const EventEmote* FindEventEmote(int32_t action) {
    for (const EventEmote& e : kEventEmotes)
        if (e.action == action) return &e;
    return nullptr;
}

// The event's music replaces the background music at once.
void PlayEventMusic(const char* file) {
    SoundServices& sound = Services().Sound();
    const std::string current = sound.GetCurrentBackgroundMusic();
    if (!current.empty() && sound.IsMusicPlaying(current.c_str())) sound.StopMusic(current.c_str(), 0.0f);
    sound.ChangeBackgroundMusic(file, 0);
}

// The target the actions name: the selected one, else the one the player picked last (the target window's).
HalixID2 ActionTarget(const CPlayer& player) {
    const CBioticTarget& record = player.GetBioticTarget();
    const HalixID2 selected = record.GetSelectedTarget();
    return selected.IsNull() ? record.GetPendingTarget() : selected;
}

// The player the action target names, when it is one in the scene.
CPlayer* TargetPlayer(const CPlayer& player) {
    const HalixID2 target = ActionTarget(player);
    // The entity kind sits in the upper 16 bits of the type: 0x00030001 shifted right by 16 gives
    // 3, a player. The scene lookup uses the id alone, so the kind has to be tested first.
    if ((target.m_Type >> 16) != kActionPlayerKind) return nullptr;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* other = dynamic_cast<CPlayer*>(graph ? graph->FindPlayerById(target.m_ID) : nullptr);
    // The player itself is ruled out, so assist and follow cannot turn on their own user.
    return other && other != &player ? other : nullptr;
}

}  // namespace

CBasicAction& CBasicAction::Get() {
    static CBasicAction action;
    return action;
}

// Two entries belong to each action: entry 5 is action 2 with its second icon, 0xF308. With the
// switched icons off, actions from 32 up have no pair and give 0, meaning no texture.
int32_t CBasicAction::GetIconTextureId(int32_t entry) const {
    if (entry < 0 || entry >= kIconEntries) return 0;
    const int32_t action = entry / 2;
    const bool second = entry % 2 != 0;
    if (CFeatureSwitch::Instance().IsEnabled(kSwitchedIcons) && action >= kCheer && action <= 35) {
        const IconPair& pair = kSwitchedFrom29[action - kCheer];
        return second ? pair.second : pair.icon;
    }
    if (action >= static_cast<int32_t>(std::size(kIcons))) return 0;
    return second ? kIcons[action].second : kIcons[action].icon;
}

ResHandle CBasicAction::GetActionIcon(int32_t action) const {
    // An action outside the table falls back to entry 0 and so shows the icon of action 0 rather
    // than none. Action 3 becomes entry 6, texture 0xF301. The handle stays empty when the texture
    // id is 0 or there is no texture manager.
    const int32_t entry = action >= 0 && action * 2 < kIconEntries ? action * 2 : 0;
    const int32_t texture = GetIconTextureId(entry);
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return texture && textures ? textures->GetTexture(texture) : ResHandle{};
}

// The text ids do not run in action order: 0 to 10 give 800 to 810, 13 to 28 give 811 to 826, and
// 11 and 12 come after them as 827 and 828. An action without a name gives 0, and
// ShowActionTooltip then opens no box.
int32_t CBasicAction::ActionNameText(int32_t action) {
    if (action >= 0 && action <= 10) return 800 + action;
    if (action == 11) return 827;
    if (action == 12) return 828;
    if (action >= 13 && action <= 28) return 811 + (action - 13);
    if (action == kDance) return 829;
    return 0;
}

int32_t CBasicAction::SocialMotionCode(int32_t action) {
    // Actions 13 to 19 need a table because their codes are out of sequence: 14 gives 505 and 15
    // gives 501. From 20 to 28 the codes run on from 520 to 528.
    static constexpr int32_t kFirst[] = {500, 505, 501, 502, 503, 504, 506};
    if (action >= 13 && action <= 19) return kFirst[action - 13];
    if (action >= 20 && action <= 28) return 520 + (action - 20);
    if (action == kCheer) return 530;
    if (action == kCheer2) return 531;
    if (action == kDance) return 601;
    return 0;
}

// True only when the player accepted the motion and the protocol send returned 0. The local state
// message goes out before the send, so a failed send leaves it delivered and merely keeps DoAction
// from starting the event music.
bool CBasicAction::RequestMotion(CPlayer& player, int32_t code) {
    if (!player.RequestSocialMotion(code)) return false;
    const HalixID2 self = player.GetID();
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendEntityMessage(kMotionMessage, self, self, StateID(kMotionState));
    const HalixID2 target = ActionTarget(player);
    // Three 32-bit words, low byte first whatever the machine's byte order: target type, target
    // id, motion code. Code 530 is 0x212, so bytes 8 to 11 are 12 02 00 00 in hex. A target is not
    // required; without one its null key is sent.
    uint8_t body[12];
    const uint32_t words[3] = {target.m_Type, target.m_ID, static_cast<uint32_t>(code)};
    for (int w = 0; w < 3; ++w)
        for (int i = 0; i < 4; ++i) body[w * 4 + i] = static_cast<uint8_t>(words[w] >> (8 * i));
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(kSocialMotion, body) == 0;
}

bool CBasicAction::IsSwitchOn() {
    return CMainInterface::IsAutoRunSwitchOn();
}

void CBasicAction::DoAction(int32_t action) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    // These checks stop every action without a text, even those that only print or toggle
    // something.
    if (!player || ActionWhileFishing(*player) || AnyBusyWindowOpen()) return;
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    switch (action) {
        case kActOnTarget: {
            // State 0x120002 is let through although it may count as blocking; this exception
            // holds for this action alone.
            if ((Blocked(*player) && player->GetState().Get() != 0x120002) || UsePending(*player, 1400006))
                return;
            // While auto-running, a selected target out of attack range only brings up the text;
            // ActOnTarget still runs afterwards.
            if (player->m_AutoRunning) {
                SceneGraphClass* graph = SceneGraphClass::GetInstance();
                auto* target = dynamic_cast<NetEntityClass2*>(
                    graph ? graph->FindEntity(player->GetBioticTarget().GetSelectedTarget()) : nullptr);
                if (target && !player->IsInAttackRange(target, 0.0f)) ActionLine(kOutOfReachText);
            }
            ActOnTarget();
            return;
        }
        case kSitStand: {
            if (Blocked(*player) || SpecialMode(*player, kSpecialModeText) || UsePending(*player, 1400004))
                return;
            const uint32_t state = player->GetState().Get();
            // In these four states the request is dropped silently, so no sit or stand message is
            // sent. The player's own open store window has the same effect below.
            if (state == 0xD0001 || state == 0xD0003 || state == 0xD0005 || state == 0xD0006) return;
            if (const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
                windows && windows->IsWindowOpen(kOwnStoreWindow))
                return;
            ToggleSit();
            return;
        }
        case kPickUp:
            if (Blocked(*player) || UsePending(*player, 1400008)) return;
            TargetNearestGroundItem();
            return;
        case kAssist:
        case kFollow: {
            if (Blocked(*player) || UsePending(*player, 1400004)) return;
            CPlayer* other = TargetPlayer(*player);
            if (!other) return;
            // Follow makes the other player the target and starts the pursuit. Assist instead
            // takes over what that player is targeting, and leaves the present target alone when
            // that entity is not in the scene.
            if (action == kFollow) {
                CPlayerTarget(player->GetBioticTarget()).ChangeTarget(other);
                player->UpdateTargetPursuit();
                return;
            }
            SceneGraphClass* graph = SceneGraphClass::GetInstance();
            if (auto* theirs = dynamic_cast<NetEntityClass2*>(
                    graph ? graph->FindEntity(other->GetBioticTarget().GetTarget()) : nullptr))
                CPlayerTarget(player->GetBioticTarget()).SetTarget(theirs);
            return;
        }
        case kTrade: {
            // Tested before the blocking state, so the prison text appears even when the player
            // could not act anyway.
            if (ActionInPrison(*player)) {
                ActionLine(kTradeInPrisonText);
                return;
            }
            if (Blocked(*player) || SpecialMode(*player, kSpecialModeText) || UsePending(*player, 1400020))
                return;
            // The PvP flag on either side refuses the trade, with text 995 for the player's own
            // and 996 for the partner's.
            if (player->HasPvPFlagBit0()) {
                ActionLine(995);
                return;
            }
            const HalixID2 target = ActionTarget(*player);
            SceneGraphClass* graph = SceneGraphClass::GetInstance();
            if (const auto* other =
                    dynamic_cast<NetEntityClass2*>(graph ? graph->FindPlayerById(target.m_ID) : nullptr);
                other && other->HasPvPFlagBit0()) {
                ActionLine(996);
                return;
            }
            if (CUIClientTrade* trade = CUIClientTrade::Find())
                trade->RequestTrade(target.m_Type, target.m_ID);
            return;
        }
        case kPosition:
            if (!features.IsEnabled(kPositionOffFeature)) PrintPosition();
            return;
        case kNextNpc:
            if (features.IsEnabled(kActionNoNextNpcFeature) || UsePending(*player, 1400004)) return;
            TargetNextNpc();
            return;
        case kNextTarget:
            if (UsePending(*player, 1400004)) return;
            TargetNextEntity();
            return;
        case kOwnStore:
            OpenOwnStore(*player);
            return;
        case kSwitch:
            if (!Blocked(*player)) CMainInterface::ToggleAutoRunSwitch();
            return;
        case kSpecialWalkOn:
            StartSpecialWalk(*player);
            return;
        case kSpecialWalkOff:
            if (!features.IsEnabled(kActionSpecialWalkFeature) || !player->IsWalking() || Blocked(*player))
                return;
            player->SetWalkMode(false);
            // The state is switched back only if the special walk is in progress; in any other
            // state, leaving the walk mode is enough. StartSpecialWalk does the reverse in the
            // same way.
            if (player->GetState().Get() == kActionSpecialWalkState)
                player->SetNextState(StateID(kActionRunState));
            return;
        default:
            break;
    }
    if (action < kFirstEmote || action > kDance) return;
    const EventEmote* event = FindEventEmote(action);
    if (event) {
        // A disabled event stays silent, while a missing costume is explained. Both come before
        // the general refusals, so the costume text shows even in a blocking state.
        if (!features.IsEnabled(event->feature)) return;
        if (!EventItemAllows(*player, event->kind)) {
            ActionLine(event->missingItemText, kActionNoticeKind);
            return;
        }
    }
    if (Blocked(*player) || SpecialMode(*player, kEmoteSpecialModeText) || UsePending(*player, 1400005))
        return;
    // With the juke box feature on, this emote toggles the juke box window and never requests a
    // motion, even if the window does not exist.
    if (action == kJukeBoxEmote && features.IsEnabled(kJukeBoxFeature)) {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        if (windows && windows->FindWindowById(kJukeBoxWindow)) windows->ToggleWindowById(kJukeBoxWindow);
        return;
    }
    // The order of the operands matters: the motion is requested for every emote, and music
    // follows only for an event emote whose request was sent.
    if (RequestMotion(*player, SocialMotionCode(action)) && event) PlayEventMusic(event->music);
}

void CBasicAction::ActOnTarget() {
    // Selecting the target below comes back here through the target record.
    if (m_Acting || m_InActOnTarget) return;
    // Clears the flag on every way out. An early return that left it set would make all later
    // calls stop at the test above. The assignment yields the member itself, so the reference is
    // bound to m_InActOnTarget.
    struct Guard {
        uint8_t& flag;
        ~Guard() { flag = 0; }
    } guard{m_InActOnTarget = 1};
    CPlayer* player = CPlayer::GetLocalPlayer();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!player || !graph) return;
    CBioticTarget& record = player->GetBioticTarget();
    auto* target = dynamic_cast<NetEntityClass2*>(graph->FindEntity(record.GetSelectedTarget()));
    const HalixID2 markId = record.GetPlayerMarkTarget();
    const SceneGraphEntity* mark = markId.IsNull() ? nullptr : graph->FindEntity(markId);
    // Nothing to do when the selected entity is already the marked one. Two nulls compare equal as
    // well, so having neither a selection nor a mark also ends here, before the time check can
    // print its text.
    if (static_cast<const SceneGraphEntity*>(target) == mark) return;
    // Timed from the target record's last change (an attack request stamps it), on the system clock.
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    const float now = system ? system->GetElapsedTime() : 0.0f;
    if (now - record.GetAttackRequestTime() < kRetargetSeconds) {
        ActionLine(kTooSoonText, 9);
        return;
    }
    // The target was looked up before this call because the record's selection is wiped here. A
    // dead or vanished target therefore ends with the record cleared and nothing chosen in its
    // place.
    record.ClearTargets();
    if (!target || target->IsDead()) return;
    CPlayerTarget(record).SelectTargetChecked(target);
    player->UpdateTargetPursuit();
}

void CBasicAction::TargetNextNpc() {
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    // Feature 151 lifts the block of feature 74 for direct callers; DoAction tests 74 by itself
    // before calling.
    if (!features.IsEnabled(151) && features.IsEnabled(kActionNoNextNpcFeature)) return;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph) TargetFromCycle(dynamic_cast<NetEntityClass2*>(graph->GetNextNearbyMonster()));
}

void CBasicAction::TargetNextEntity() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph) TargetFromCycle(dynamic_cast<NetEntityClass2*>(graph->GetNextTabTarget()));
}

// A null or dead candidate leaves the current target as it was. Unlike follow and pick-up, this
// does not call UpdateTargetPursuit.
void CBasicAction::TargetFromCycle(NetEntityClass2* next) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || !next || next->IsDead()) return;
    // As a first click on it: the current target, which the target window shows and keeps open; a marker
    // alone would leave the window nothing to show, and it would close and drop the choice.
    CBioticTarget& record = player->GetBioticTarget();
    CPlayerTarget(record).ChangeTarget(next);
    // The hunt's attack step acts on the selected target.
    if (player->m_AutoRunning) record.SetSelectedTarget(next->GetID());
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(kActionTargetWindow, 0);
}

void CBasicAction::TargetNearestGroundItem() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!player || !graph) return;
    auto* item = dynamic_cast<NetEntityClass2*>(graph->FindNearestGroundItem());
    if (!item) return;
    // Only auto-running limits the distance. Squares are compared to spare the root: an item 300
    // and 400 units away on two axes gives 250000, equal to the limit, and is still taken. If the
    // nearest item is too far, no other one is tried.
    if (player->m_AutoRunning) {
        const D3DXVECTOR3 d = item->GetPosition() - player->GetPosition();
        if (d.x * d.x + d.y * d.y + d.z * d.z > kAutoPickUpRange * kAutoPickUpRange) return;
    }
    CPlayerTarget target(player->GetBioticTarget());
    target.SetTarget(item);
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(kActionTargetWindow, 0);
    target.ChangeTarget(item);
    player->UpdateTargetPursuit();
}

void CBasicAction::OpenOwnStore(CPlayer& player) {
    const EntityStatRecord* stats = player.GetStats();
    // Level 14 is refused and 15 passes. With the feature off or no stats record, the level is not
    // checked.
    if (CFeatureSwitch::Instance().IsEnabled(kStoreLevelFeature) && stats && stats->m_Level < kStoreLevel) {
        char line[256] = "";
        if (g_pTextTable) g_pTextTable->FormatText(kStoreLevelText, line, sizeof line, "%d", kStoreLevel);
        Services().Chat().AddSystemMessage(line, kRefusalKind);
        return;
    }
    if (ActionInPrison(player)) {
        ActionLine(kStoreInPrisonText);
        return;
    }
    if (Blocked(player) || SpecialMode(player, kSpecialModeText) || UsePending(player, 1400004)) return;
    const HalixItemSlotManager* slots = player.GetItemSlots();
    // A busy item slot manager stops the store without a text, unlike the refusals before it.
    if (slots && slots->GetBusyState() != 0) return;
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(kOwnStoreWindow, 0);
}

void CBasicAction::StartSpecialWalk(CPlayer& player) {
    if (!CFeatureSwitch::Instance().IsEnabled(kActionSpecialWalkFeature)) return;
    if (!EventItemAllows(player, kDanceMotions)) {
        ActionLine(1901111, kActionNoticeKind);
        return;
    }
    // Comes after the costume check, so a player already walking who has taken the costume off
    // still gets the notice.
    if (player.IsWalking()) return;
    if (Blocked(player) || SpecialMode(player, kEmoteSpecialModeText) || UsePending(player, 1400005)) return;
    const CSkillSlotManager* skills = player.GetSkillSlotManager();
    // Active skill effects can rule out the walk: 1032 and 516 share one text, 576 has its own.
    if (skills && (skills->HasSkillEffect(1032) || skills->HasSkillEffect(516))) {
        ActionLine(1901112);
        return;
    }
    if (skills && skills->HasSkillEffect(576)) {
        ActionLine(1901113);
        return;
    }
    player.SetWalkMode(true);
    // Only a running player changes state at once, from 0x60001 to 0x60007; otherwise just the
    // mode is set.
    if (player.GetState().Get() == kActionRunState) player.SetNextState(StateID(kActionSpecialWalkState));
}

void CBasicAction::ShowActionTooltip(int32_t action) const {
    const int32_t textId = ActionNameText(action);
    const char* text = textId && g_pTextTable ? g_pTextTable->GetText(textId) : nullptr;
    if (!text) return;
    CUIInfoBox* box = CUIInfoBox::OpenAtMouse(CUIWindowMgr::GetInstance());
    if (box) box->AddLine(text, CUIInfoBox::kPlainColour, false);
}

void CBasicAction::ToggleSit() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return;
    const D3DXVECTOR3& at = player->GetPosition();
    const D3DXVECTOR3& to = player->GetMoveTarget();
    // A move target differing from the position means the player is still under way, so the
    // position is reported before the sit or stand message. The comparison is exact, and any
    // difference counts.
    if (at.x != to.x || at.y != to.y || at.z != to.z) player->SendEntityReport(kPositionReport);
    player->GetBioticTarget().ClearTargets();
    // m_Standing picks the message and is not changed here, so a second call before it is updated
    // elsewhere sends the same request again.
    if (CDisposer* disposer = CDisposer::GetInstance())
        disposer->SendProtocol(m_Standing ? kSitDown : kStandUp, nullptr);
}

void CBasicAction::PrintPosition() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return;
    const D3DXVECTOR3 p = player->GetPosition();
    // Large enough for any float: the longest value printed by %f takes 47 characters with its
    // sign, and the label adds 4.
    char line[64];
    for (auto [label, value] : {std::pair{"X", p.x}, std::pair{"Y", p.y}, std::pair{"Z", p.z}}) {
        std::snprintf(line, sizeof line, "%s : %f", label, value);
        Services().Chat().AddSystemMessage(line, kActionNoticeKind);
    }
}
