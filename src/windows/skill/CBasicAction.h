#pragma once
// The basic-action bar's actions, numbered as the icons, quick slots, hot keys and slash commands name
// them: 0 to 12 utility actions (act on the target, sit or stand, trade, the position line, ...), 13 to
// 31 emotes that the server shows to everybody. One per process; everything runs on the main thread
// against the local player.
#include <cstdint>

#include "core/HalixID2.h"
#include "core/ResHandle.h"

class CPlayer;
class NetEntityClass2;

class CBasicAction {
public:
    static constexpr int kIconEntries = 100;
    static constexpr int kActOnTarget = 0, kSitStand = 1, kPickUp = 2, kAssist = 3, kFollow = 4, kTrade = 5,
                         kPosition = 6, kNextNpc = 7, kNextTarget = 8, kOwnStore = 9, kSwitch = 10,
                         kSpecialWalkOn = 11, kSpecialWalkOff = 12, kFirstEmote = 13, kJukeBoxEmote = 28,
                         kCheer = 29, kCheer2 = 30, kDance = 31;
    static constexpr uint16_t kSocialMotion = 0x1A0E, kSitDown = 0x1802, kStandUp = 0x1804,
                              kPositionReport = 0x1207;
    static constexpr int32_t kJukeBoxWindow = 230;
    static constexpr float kRetargetSeconds = 2.0f;

    static CBasicAction& Get();
    // The state the game frame starts and ends with: standing, nothing acting.
    void Reset() { *this = CBasicAction(); }

    // The interface texture ids of entry 2n (its icon) and 2n + 1; 0 for an empty entry.
    int32_t GetIconTextureId(int32_t entry) const;
    // The icon of entry 2n while 2n is below 100, else the icon of action 0.
    ResHandle GetActionIcon(int32_t action) const;
    // The action's name text id; 0 when it has none.
    static int32_t ActionNameText(int32_t action);
    // The action's name in the information box at the mouse, for this frame.
    void ShowActionTooltip(int32_t action) const;
    // The social motion code an emote sends; 0 for other actions.
    static int32_t SocialMotionCode(int32_t action);

    void DoAction(int32_t action);
    void ActOnTarget();
    // The next nearby monster becomes the player's target (off while feature 151 is off and 74 on).
    void TargetNextNpc();
    // The next entity of the tab cycle becomes the player's target.
    void TargetNextEntity();
    // The nearest ground item becomes the target, which starts collecting it (within 500 units while
    // the automatic hunting runs).
    void TargetNearestGroundItem();
    void ToggleSit();
    void PrintPosition();
    void SetStandingFlag(uint8_t flag) { m_Standing = flag; }
    bool IsStanding() const { return m_Standing != 0; }
    // The targets were cleared: the act-on-target action may run again.
    void ClearActing() { m_Acting = 0; }
    // Action 10's switch (the main interface's auto-run switch): flipped by the action, off after every
    // change of target.
    static bool IsSwitchOn();
    // While set, act-on-target does nothing and its icon shows the held picture (entry 1).
    bool IsActing() const { return m_Acting != 0; }

private:
    CBasicAction() = default;
    // The local player's social motion: accepted, the entity message and 0x1A0E; true when sent.
    bool RequestMotion(CPlayer& player, int32_t code);
    void TargetFromCycle(NetEntityClass2* next);
    void OpenOwnStore(CPlayer& player);
    void StartSpecialWalk(CPlayer& player);

    uint8_t m_Acting = 0;
    uint8_t m_Standing = 1;
    uint8_t m_InActOnTarget = 0;
};
