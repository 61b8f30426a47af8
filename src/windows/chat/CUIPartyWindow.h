/*
 * Declares the party window, its item-division dialog and the kill counter, together with the
 * control indices that tie each of them to its layout. The party window owns the dialog and passes
 * input to it while it exists, then reads its result and mode before destroying it. The kill
 * counter is a separate window, found by id through the window manager. The index constants and
 * row formulas must agree with the order of controls in the layouts, since controls are reached by
 * number alone.
 */
#pragma once
// The party window (15): one row per member with level, name, class, and for members in view their HP
// and MP gauges and effect icons; the invite, leave, exile, item-division, leader-change and row buttons.
// The item-division dialog it owns lets the leader choose the loot mode, and the kill counter (81) hangs
// under the HUD member list and shows the party's kills towards the next 25 and the loot mode.
#include <cstdint>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CPartyData;
class CPartyMember;
class CUIWindowMgr;
class NetEntityClass2;

// Collects a choice without applying it: the owner reads GetResult and GetMode after OnLButtonUp
// returns true.
class CUIPartyItemDivisionWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kControlCount = 5;
    // These are control positions, not loot modes, and the two differ: control 0 stands for mode
    // 1, control 1 for mode 0 and control 4 for mode 2.
    static constexpr int kModeOne = 0, kModeZero = 1, kOk = 2, kCancel = 3, kModeTwo = 4;
    static constexpr int kNone = 0, kAccepted = 1, kCancelled = 2;

    CUIPartyItemDivisionWindow();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    bool CanOpen() override { return m_Openable != 0; }

    void SetMode(uint32_t mode);
    uint32_t GetMode() const { return m_Mode; }
    int GetResult() const { return m_Result; }
    void UpdateChecks();

private:
    uint32_t m_Mode = 0;
    int m_Result = kNone;
};

class CUIPartyKillCount : public CUIBase {
public:
    static constexpr int32_t kWindowId = 81;
    static constexpr int kControlCount = 2;
    static constexpr int kCountText = 0, kLootText = 1;
    static constexpr uint32_t kBlinkOn = 0xFF0000FF, kSteady = 0xFF00FF00;

    explicit CUIPartyKillCount(CUIWindowMgr* windows);
    static CUIPartyKillCount* Find();

    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    bool CanOpen() override { return m_Openable != 0; }

    void SetLootMode(uint32_t mode);
    uint32_t GetLootMode() const { return m_LootMode; }
    // Only stores the number. The text, the blink and the sound follow at the next Draw.
    void SetKillCount(uint32_t count) { m_KillCount = count; }
    uint32_t GetKillCount() const { return m_KillCount; }
    // "P.M.KILL x5: count /next".
    std::string CountText() const;
    uint32_t GetCountColour() const { return m_Colour; }

private:
    CUIWindowMgr* m_pWindows;
    uint32_t m_KillCount = 0;
    uint16_t m_BlinkCounter = 0;
    // True while the sound may still play for the coming goal. Draw clears it on the first flip
    // and sets it again once the count is no longer one short of a goal.
    bool m_SoundArmed = true;
    uint32_t m_LootMode = 0;
    uint32_t m_Colour = kSteady;
    // Static, so it belongs to all counters together and outlives any one of them.
    inline static bool s_BlinkPhase = false;
};

class CUIPartyWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 15;
    static constexpr int kControlCount = 56;
    // Row buttons take 8 to 13, one for each of the kRows rows. Adding a button here or changing
    // kRows shifts what follows, so the formulas below would have to change with it.
    static constexpr int kTitle = 0, kClose = 1, kInvite = 2, kLeave = 3, kExile = 4, kDivision = 5,
                         kLeaderChange = 6, kSoundOnly = 7, kFirstRowButton = 8;
    static constexpr int kRows = 6;
    static constexpr int kMaxEffectIcons = 20;
    static constexpr int kIconStep = 20;
    static constexpr uint32_t kLeaderColour = 0xFFFFAA00;
    static constexpr uint32_t kLeaderFeature = 159;
    static constexpr uint8_t kPartyLockedFlag = 0x40;

    explicit CUIPartyWindow(CUIWindowMgr* windows);
    ~CUIPartyWindow() override;
    static CUIPartyWindow* Find();

    // The server's loot mode (0x1709); changes nothing without the kill counter.
    static void OnLootModeChanged(uint8_t mode);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

    // The window doesn't own the party data, so it must outlive the window or be replaced first.
    // Null is accepted and leaves the rows empty.
    void SetPartyData(CPartyData* party) { m_pParty = party; }
    void OpenItemDivisionWindow();
    void CloseItemDivisionWindow();
    CUIPartyItemDivisionWindow* GetDivisionWindow() const { return m_pDivision.get(); }
    int GetSelectedRow() const { return m_SelectedRow; }

    // Each row has four controls in turn: level, name, class and effect area. Row 2 has 22, 23, 24
    // and 25, and rows 0 to 5 fill 14 to 37.
    static int LevelText(int row) { return 14 + 4 * row; }
    static int NameText(int row) { return 15 + 4 * row; }
    static int ClassText(int row) { return 16 + 4 * row; }
    static int EffectArea(int row) { return 17 + 4 * row; }
    // HP and MP gauges alternate from 38 to 49, so row 2 has 42 and 43. The second icon lines take
    // 50 to 55, which ends exactly at kControlCount, 56.
    static int HpGauge(int row) { return 38 + 2 * row; }
    static int MpGauge(int row) { return 39 + 2 * row; }
    static int EffectSecondLine(int row) { return 50 + row; }

private:
    void DrawMemberRow(const CPartyMember& member, int row);
    void DrawVisibleMemberRow(const CPartyMember& member, const NetEntityClass2& entity, int row);
    void DrawRowTexts(int row, int32_t level, const std::string& name, uint32_t nameColour, uint32_t typeWord,
                      uint32_t classColour);
    void DrawGauge(int control, int32_t value, int32_t maximum);
    void DrawEffectIcons(const NetEntityClass2& entity, int row);
    bool ActOn(int index);

    CUIWindowMgr* m_pWindows;
    CPartyData* m_pParty = nullptr;
    // Counted from 0 and kept across draws. It may point at a row without a member, so the key
    // looked up with it has to be checked for null.
    int m_SelectedRow = 0;
    // Non-null exactly while the dialog is open; the input handlers use it to decide who gets the
    // mouse.
    std::unique_ptr<CUIPartyItemDivisionWindow> m_pDivision;
    int m_DragX = 0;
    int m_DragY = 0;
};
