#pragma once
// What acts on the local player right now: a strip of 32 x 32 cells growing leftwards from the left
// edge of the status window (window 12): the mode button of the two races that have one, the item
// whose use is being cast, the effect icons of the switched-on skills and the skill effects with their
// remaining time; the effects that cannot be cancelled take a row below. It also owns the cast gauge
// and the item-use (0) and gathering (1) gauges. A double click on an effect asks the server to end it.
// Layout "Mode.ui": the two mode buttons.
//
// Drawing, the hit test and the double click walk the cells with one walk, so a cell is hit where it
// is drawn. While window 12 (the minimap) has no size the strip starts at the top right corner of the
// screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Hook.h"
#include "ui/CUIBase.h"

class CUIGauge;
class CUIWindowMgr;
class CPlayer;
struct SkillEffectRecord;
struct SkillInfo;

struct CUISkillStateMgrHooks {
    // The centre-screen notice and its no-fade flag.
    Hook<std::function<void(const std::string& text)>> showCenterNotice{
        "CUISkillStateMgrHooks.showCenterNotice"};
    Hook<std::function<void(bool noFade)>> setNoticeNoFade{"CUISkillStateMgrHooks.setNoticeNoFade"};
    // The type of the item whose use the local player is casting; 0 when none.
    Hook<std::function<uint32_t()>> castingItemType{"CUISkillStateMgrHooks.castingItemType"};
    // The remaining-time tooltip of the first carried item of a type.
    Hook<std::function<void(uint32_t itemType)>> showItemTimeTooltip{
        "CUISkillStateMgrHooks.showItemTimeTooltip"};
};

class CUISkillStateMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 24;
    static constexpr int32_t kStatusWindowId = 12;
    static constexpr int kCell = 32;
    static constexpr int kRowLimit = 7;
    static constexpr int kMaxEntries = 100;
    static constexpr int kModeButtonCount = 2;
    static constexpr int32_t kCancelBoxKind = 51;
    static constexpr uint16_t kCancelMessage = 0x1609;
    static constexpr uint16_t kAnnouncedSkill = 41041;

    CUISkillStateMgr(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUISkillStateMgr() override;

    static CUISkillStateMgrHooks& Hooks();

    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;

    bool CreateGauge(int index, float durationSeconds);
    bool RemoveGauge(int index);
    void StartCastGauge(uint16_t skillId);
    // The double click's work at a point: true when a cancellable effect lay there.
    bool CancelEffectAt(int x, int y);
    // The kind-51 box's OK: the kept skill id goes to the server.
    static void SendCancel(uint16_t skillId);

    // "%dh", "%dm" or "%ds" of whole seconds.
    static std::string RemainingTimeText(uint32_t seconds);
    // Milliseconds left of an effect at nowMs; false when it has not started or has run out.
    static bool RemainingMs(const SkillEffectRecord& effect, uint32_t nowMs, uint32_t* remaining);
    void AnnounceRemainingTime(const SkillInfo& skill, uint32_t seconds) const;

    CUIGauge* GetCastGauge() const { return m_pCastGauge.get(); }
    CUIGauge* GetGauge(int index) const {
        return index == 0 || index == 1 ? m_pGauges[index].get() : nullptr;
    }
    uint16_t GetCastSkill() const { return static_cast<uint16_t>(m_CastSkill); }

    CUIWindowMgr* m_pWindows;
    int32_t m_CastSkill = 0;
    int32_t m_CursorX = 0;
    int32_t m_CursorY = 0;
    int32_t m_TimeRect[4] = {};
    int32_t m_RowCount = 0;
    int32_t m_RowLimit = kRowLimit;

private:
    // What a cell of the walk holds.
    enum class Cell { ModeButton, UseItem, EffectIcon, Effect };
    struct CellVisit {
        Cell cell;
        int x, y;
        uint16_t skillId = 0;
        int level = 0;
        const SkillEffectRecord* effect = nullptr;
        // The effect's display class (low byte): 1 cancellable, 0 the row below.
        int effectClass = 0;
    };
    // The one walk: places every cell and calls visit on it; a visit answering true ends the walk
    // (and Walk answers true). False without the local player or window 12.
    bool Walk(bool bothRows, const std::function<bool(const CellVisit&)>& visit);
    // Places the next cell; the cursor then names it.
    void PlaceCell();
    void AdvanceCell(int startX);
    bool StatusWindowOrigin(int* x, int* y) const;
    // The mode button the local player's PvP flag picks, or -1 when the player has none.
    int ModeButtonIndex(const CPlayer& player) const;
    void SwapModeButtons(int hidden, int shown);
    void ShowTooltip(int32_t textId);
    void DrawCell(const CellVisit& visit);
    void DrawRemainingTime(const CellVisit& visit);
    void ConfirmCancelEffect(const SkillInfo& skill, uint16_t skillId);

    std::unique_ptr<CUIGauge> m_pCastGauge;
    std::unique_ptr<CUIGauge> m_pGauges[2];
};
