#pragma once
// One class page of the skill window: the skills of one class laid out by its ".ui" file, with the
// unspent skill points, per slot the skill icon, its "+" button and level number, an enchant slot per
// skill that can be reinforced, two tabs to the other pages, a move bar, a close and an apply button.
// A page gets its input, drawing and update only through its race window (CUISkillBase).
//
// Entry i of the icon, raise and level lists belongs to slot i and entry j of the enchant slot list to
// enchantable skill j; a control of the wrong kind (or a disabled enchant slot) stays in its list as
// null, so the later entries keep their skills.
#include <cstdint>
#include <vector>

#include "ui/CUIBase.h"

class CUISkillBase;
class CUIControlBase;
class CUIControlButton;
class CUIControlImage;
class CUIControlTextBox;

// The page's data: window id, layout file, tab targets and the skills of the slots.
struct ClassSkillPageRow {
    int32_t id;
    const char* layout;
    int32_t tabs[2];
    std::vector<int32_t> slotSkills;
    std::vector<int32_t> enchantableSkills;
};

class CUISkillCommon : public CUIBase {
public:
    // Layout control indexes before the slots.
    enum Control {
        kMoveBar = 0,
        kClose = 1,
        kTab1 = 2,
        kTab2 = 3,
        kSkillPointText = 4,
        kFirstSlotControl = 5
    };
    static constexpr int32_t kPrisonText = 1900092;
    static constexpr int32_t kNoPointsText = 9025;
    static constexpr int32_t kPortalWarpSkill = 4115;
    static constexpr int32_t kPortalWarpWindow = 165;
    static constexpr int32_t kExplainWindow = 43;
    static constexpr uint32_t kTabFeature = 20;
    static constexpr uint32_t kReturnItemFeature = 154;
    static constexpr int32_t kReturnItemKind = 131;

    // The number of layout controls a page of n slots and m enchant slots takes.
    static constexpr int ControlCount(int slots, int enchantable) { return 8 + 3 * slots + enchantable; }

    CUISkillCommon(int32_t id, CUISkillBase* owner);
    ~CUISkillCommon() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    // Each page class fills the tab targets, the counts, the controls and the skills.
    virtual void InitClassSkills() = 0;

    // False (nothing stored) for an index outside [0, count).
    bool SetSlotSkill(int index, int32_t skillId);
    bool SetEnchantableSkill(int index, int32_t skillId);
    // 0 outside the arrays.
    int32_t GetSlotSkill(int index) const;
    int32_t GetEnchantableSkill(int index) const;
    bool IsEnchantable(int32_t skillId) const;
    bool CanReinforceHere(int32_t skillId, int32_t inventory, int32_t slot);
    // Tab 0 or 1: the owner switches to the page the tab names.
    void SwitchToTab(int tab);
    void RaiseSkill(int32_t skillId);
    // The page (0-2) of a page window id; -1 for any other id.
    static int PageIndexOfId(int32_t id);

    CUISkillBase* GetOwner() const { return m_pOwner; }
    int GetSlotCount() const { return m_SlotCount; }
    int GetEnchantableCount() const { return m_EnchantableCount; }
    CUIControlButton* GetSkillButton(int i) const { return At(m_SkillButtons, i); }
    CUIControlButton* GetRaiseButton(int i) const { return At(m_RaiseButtons, i); }
    CUIControlTextBox* GetLevelText(int i) const { return At(m_LevelTexts, i); }
    CUIControlButton* GetEnchantButton(int j) const { return At(m_EnchantButtons, j); }
    CUIControlButton* GetTabButton(int k) const { return k == 0 ? m_pTab1 : k == 1 ? m_pTab2 : nullptr; }
    CUIControlBase* GetCloseButton() const { return m_pClose; }
    CUIControlBase* GetMoveBar() const { return m_pMoveBar; }
    CUIControlBase* GetApplyButton() const { return m_pApply; }
    CUIControlTextBox* GetSkillPointText() const { return m_pSkillPointText; }
    int32_t GetTabTarget(int k) const { return k == 0 ? m_TabTarget1 : k == 1 ? m_TabTarget2 : 0; }

protected:
    // The constructor's steps after the base: the layout under the interface folder, arranged, then
    // InitClassSkills of the page class. False when the layout could not be read.
    bool LoadPage(const char* layoutFile);
    // InitClassSkills from a page's data.
    void InitFromRow(const ClassSkillPageRow& row);

private:
    template <class T>
    static T* At(const std::vector<T*>& list, int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
    }
    void TakeControls();
    bool DropOnSkillIcon(int i);
    bool DropOnEnchantSlot(int j);
    void DrawMark(CUIControlImage* mark, const CUIControlBase* at);

    CUISkillBase* m_pOwner;
    CUIControlBase* m_pMoveBar = nullptr;
    CUIControlBase* m_pClose = nullptr;
    CUIControlTextBox* m_pSkillPointText = nullptr;
    CUIControlBase* m_pApply = nullptr;
    CUIControlImage* m_pStep1Mark = nullptr;
    CUIControlImage* m_pStep2Mark = nullptr;
    CUIControlButton* m_pTab1 = nullptr;
    CUIControlButton* m_pTab2 = nullptr;
    int32_t m_TabTarget1 = 0;
    int32_t m_TabTarget2 = 0;
    int32_t m_SlotCount = 0;
    std::vector<int32_t> m_SlotSkills;
    int32_t m_EnchantableCount = 0;
    std::vector<int32_t> m_EnchantableSkills;
    std::vector<CUIControlButton*> m_SkillButtons;
    std::vector<CUIControlButton*> m_RaiseButtons;
    std::vector<CUIControlTextBox*> m_LevelTexts;
    std::vector<CUIControlButton*> m_EnchantButtons;
};
