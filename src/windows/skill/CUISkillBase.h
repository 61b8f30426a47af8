#pragma once
// The skill window (id 14) of the local player's race: a frame around up to three class pages, of
// which the current one is shown. It takes its rectangle from the pages, routes input, drawing and
// the frame update to the current page, draws the skill icons and the hovered skill's tooltip for the
// pages, and owns the progress gauge and the confirm dialogs of the item operations on skills
// (reinforcement 0x1606/0x1613 and return 0x1616).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "ui/CUIBase.h"

class CUIChildDlg;
class CUIGauge;
class CUISkillCommon;
class CUIWindowMgr;
class CPlayer;
class CSkillSlotManager;
struct LearnedSkill;

// What the skill window asks of windows built elsewhere.
struct CUISkillWindowHooks {
    // Fills and opens the tooltip box of a skill (record null when not learned); every frame while hovered.
    Hook<std::function<void(uint32_t skillId, const LearnedSkill* record)>> buildSkillTooltip{
        "CUISkillWindowHooks.buildSkillTooltip"};
    // The cool-down overlay of an icon: total and elapsed milliseconds.
    Hook<std::function<void(uint32_t totalMs, float elapsedMs, int x, int y)>> drawSkillCoolTime{
        "CUISkillWindowHooks.drawSkillCoolTime"};
    // The skill explanation window (43) takes the skill and its level; false when there is none.
    Hook<std::function<bool(int32_t skillId, int32_t level)>> explainSkill{
        "CUISkillWindowHooks.explainSkill"};
};

class CUISkillBase : public CUIBase {
public:
    static constexpr int32_t kWindowId = 14;
    static constexpr int kPageCount = 3;
    static constexpr int32_t kReinforceMessage = 0x1606;
    static constexpr int32_t kReinforce2Message = 0x1613;
    static constexpr int32_t kReturnMessage = 0x1616;
    static constexpr size_t kSkillItemRequestSize = 12;

    static CUISkillWindowHooks& Hooks();

    CUISkillBase(CUIWindowMgr* windows, int x, int y, int width, int height, uint32_t typeWord);
    ~CUISkillBase() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;

    // What the pages call.
    void DragMove();
    void DrawSkillIcon(int32_t skillId, int x, int y, bool learned);
    void SetTooltip(int32_t skillId) { m_TooltipSkillId = skillId; }
    int32_t GetTooltipSkillId() const { return m_TooltipSkillId; }
    void SetDragOffset(int x, int y) {
        m_DragOffsetX = x;
        m_DragOffsetY = y;
    }
    // Hide, the page of that index (0-2) becomes the current one, Show. A missing page (its feature off) is
    // ignored: the window stays on the page it shows.
    bool SwitchToPage(int index);

    // The item operations on skills.
    bool CanReinforce(int32_t skillId, int32_t inventory, int32_t slot);
    void PrepareReinforce(int32_t skillId, int32_t inventory, int32_t slot);
    void CancelReinforce();
    void OpenReinforceConfirm();
    void PrepareReturn(int32_t skillId, int32_t inventory, int32_t slot);
    void CancelReturn();
    void ClearItemOperation();
    void OpenReturnConfirm(const char* message);
    void SendReinforce(int32_t step);
    void SendReturn();
    void CloseReinforceDialog();
    void CloseReturnDialog();
    // The replies, after the item layer has handled the item.
    void OnReinforceResult(int32_t code, bool success);
    void OnReinforce2Result(int32_t code, bool success, uint32_t expiry);
    // A step-2 reinforcement of a skill on any page expires within a day (or has) by the server clock.
    bool HasEnchantExpiringSoon() const;
    void OnReturnResult(int32_t code, bool success);
    // The 12-byte request of 0x1606, 0x1613 and 0x1616.
    static std::vector<uint8_t> BuildSkillItemRequest(const HalixID2& item, uint8_t inventory, uint8_t slot,
                                                      uint16_t skillId);
    CUIChildDlg* GetReinforceDialog() const { return m_pReinforceDlg.get(); }
    CUIChildDlg* GetReturnDialog() const { return m_pReturnDlg.get(); }
    // The window of id 14 when it is a skill window.
    static CUISkillBase* Find();

    CUISkillCommon* GetPage(int index) const {
        return index >= 0 && index < kPageCount ? m_pPages[index] : nullptr;
    }
    CUISkillCommon* GetCurrentPage() const { return m_pCurrentPage; }
    CUIGauge* GetGauge() const { return m_pGauge.get(); }
    CUIWindowMgr* GetWindowMgr() const { return m_pWindowMgr; }
    // The player type word the window was made for.
    uint32_t GetTypeWord() const { return m_TypeWord; }

    // The local player, its skills and its type word (0 without a player).
    static CPlayer* LocalPlayer();
    static CSkillSlotManager* LocalSkills();
    static uint32_t LocalTypeWord();

    int32_t m_DragOffsetX = 0;
    int32_t m_DragOffsetY = 0;
    int32_t m_ReinforceSkill1 = 0;
    int32_t m_ReinforceSkill2 = 0;
    int32_t m_ReturnSkill = 0;
    int32_t m_ReinforceInven = -1;
    int32_t m_ReinforceSlot = -1;
    float m_OperationTime = 3.0f;
    float m_Elapsed = 0.0f;
    int32_t m_ReinforceStep = 0;
    // The stored operations' items, held by key: a reply or a bag change may delete them.
    HalixID2 m_ReinforceItemId;
    HalixID2 m_ReturnItemId;

protected:
    // Page ids of the race (pages 2 and 3 only while the feature is on) and whether SetRect takes the size.
    struct RaceRow {
        int32_t pages[kPageCount];
        uint32_t feature;
        bool rectTakesSize;
    };
    // The race window's constructor step: creates the pages, takes their rectangle, then SetRect.
    void CreateClassPages(const RaceRow& row);
    void ApplyPosition();

private:
    void CreateGauge();
    static bool CFeatureSwitchOn(uint32_t feature);
    void StepGauge(float elapsedSeconds);
    void StepDialogs(float elapsedSeconds);
    void StartGauge();
    // Releases the stored items' in-use marks and the item-request flag.
    void ReleaseItems();
    static bool IsPending(int32_t messageId);
    CUIBase* Dialog(int which) const;

    CUIWindowMgr* m_pWindowMgr;
    uint32_t m_TypeWord;
    CUISkillCommon* m_pPages[kPageCount] = {};  // owned
    CUISkillCommon* m_pCurrentPage = nullptr;
    // Looked up again where it is drawn: the record may go between a mouse move and the next frame.
    int32_t m_TooltipSkillId = 0;
    bool m_RectTakesSize = false;
    std::unique_ptr<CUIChildDlg> m_pReinforceDlg;
    std::unique_ptr<CUIChildDlg> m_pReturnDlg;
    std::unique_ptr<CUIGauge> m_pGauge;
};
