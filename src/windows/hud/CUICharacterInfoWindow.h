#pragma once
// The single-page character window (window 7): level and name, race, class and guild, the six base stats
// with a raise button each, the derived values in pairs (total and the part without bonuses), the four
// attribute values, the carried weight and fifteen equipment slots that take items by drag and drop and
// give them back by double click. A raise button spends one stat point with 0x1807; one raise is pending
// at a time, until the stat reply (0x1808), a change of character or ten seconds without an answer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"

class CCharacterStatCalculator;
class CUIWindowMgr;
class CPlayer;
struct EntityStatRecord;

class CUICharacterInfoWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 7;
    static constexpr int32_t kLevelUpWindow = 307;
    static constexpr const char* kLayout = "CharacterStatus.ui";
    static constexpr int kControlCount = 96;
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kFirstRaise = 2;
    static constexpr int kLastRaise = 7;
    static constexpr int kFirstSlot = 8;
    static constexpr int kLastSlot = 22;
    static constexpr uint16_t kStatRaiseRequest = 0x1807;
    // A raise whose answer never comes stops swallowing clicks after this long.
    static constexpr uint32_t kWaitTimeoutMs = 10000;

    CUICharacterInfoWindow(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUICharacterInfoWindow() override;

    // The window of the running client, null when there is none.
    static CUICharacterInfoWindow* Find();

    bool IsRaisePending() const { return m_RaisePending != 0; }
    // The stat reply arrived.
    void ClearRaisePending() { m_RaisePending = 0; }
    int32_t GetHoveredSlot() const { return m_HoveredSlot; }

    int32_t GetMeleeBonus() const;
    int32_t GetMagicBonus() const;
    int32_t GetMagicDefenceBonus() const;
    static int32_t CalcMoveSpeed();

    void InitControlNames() override;
    int32_t GetControlIndexByName(std::string name) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void RaiseStat(int statIndex);
    void ExpirePending();
    bool DropOnSlot(int32_t equipSlot);
    void SetBoxText(int index, const std::string& text);
    void FillTexts(const CPlayer& player, const EntityStatRecord& stats);

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    uint8_t m_RaisePending = 0;
    uint32_t m_PendingStart = 0;
    uint32_t m_PendingPlayer = 0;
    int32_t m_HoveredSlot = -1;
    std::vector<CUIControlBase*> m_RaiseButtons;
    std::vector<CUIControlBase*> m_SlotButtons;
    std::unique_ptr<CCharacterStatCalculator> m_pBonuses;
};
