#pragma once
// The menu that opens at the mouse on a right click on another player (window 171): store visit,
// whisper, trade, follow, guild and party invitations, leaving the party, friend, cancel and the
// game-master score request. It closes itself on a choice, on a click elsewhere, and when the player
// walks away or vanishes.
#include <cstdint>
#include <functional>
#include <string>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;

// What the menu asks of the party, guild and friend windows, which fill these when they are built.
struct CPlayerFloatMenuHooks {
    // The guild invitation (new or old style by the guild feature).
    Hook<std::function<void(const HalixID2& target)>> inviteToGuild{"CPlayerFloatMenuHooks.inviteToGuild"};
    // Invites the local player's current target.
    Hook<std::function<void()>> inviteToParty{"CPlayerFloatMenuHooks.inviteToParty"};
    Hook<std::function<void(const HalixID2& self)>> leaveParty{"CPlayerFloatMenuHooks.leaveParty"};
    Hook<std::function<void(uint32_t targetId)>> addFriend{"CPlayerFloatMenuHooks.addFriend"};
};

class CPlayerFloatMenu : public CUIBase {
public:
    static constexpr int32_t kWindowId = 171;
    static constexpr int kMinControls = 10;
    static constexpr int kStoreVisit = 0, kWhisper = 1, kTrade = 2, kFollow = 3, kGuildInvite = 4,
                         kPartyInvite = 5, kLeaveParty = 6, kFriend = 7, kCancel = 8, kScore = 9;
    static constexpr int kNameArea = 9;
    static constexpr float kMaxDistance = 1000.0f;
    static constexpr uint16_t kScoreRequest = 0x1B25;
    static constexpr size_t kNameBytes = 20;

    explicit CPlayerFloatMenu(CUIWindowMgr* windows);

    static CPlayerFloatMenuHooks& Hooks();
    // The first bytes of the name, at most `limit`, never splitting a double-byte character.
    static std::string CutName(const std::string& name, size_t limit);

    void OpenFor(uint32_t type, uint32_t id);
    const HalixID2& GetTarget() const { return m_Target; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override {}
    void Hide() override {}
    void SetPosition(int x, int y) override;
    void OnDeactivate() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    // The entry's action; false keeps the menu open.
    bool Choose(int entry);
    void VisitStore();
    void SendScoreRequest();
    void Close();

    CUIWindowMgr* m_pWindows;
    HalixID2 m_Target;
};
