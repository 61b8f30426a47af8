/*
 * Runs one class page of the skill window: it binds the controls of a loaded layout to skill ids,
 * then turns mouse input and drawing into calls on the owning window and the local player's
 * skills. Control lists and skill lists run in parallel, so index i means the same skill for an
 * icon, its raise button and its level text. The owner holds the state shared between pages: the
 * pending reinforcement, the tooltip skill and the drag offset. Press and release handlers return
 * true once a control has taken the event, which ends the search. Learned records are looked up on
 * use and not kept.
 */
#include "windows/skill/CUISkillCommon.h"

#include <algorithm>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/SkillTables.h"
#include "render/HalixTexture.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/skill/CUISkillBase.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr int kNoticeKind = 12;
constexpr int kSkillNoticeKind = 10;

// Shows nothing when the text table is not loaded or the text is missing or empty.
void SystemText(int32_t textId, int kind) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(textId) : nullptr;
    if (text && *text) Services().Chat().AddSystemMessage(text, kind);
}

void PlaySound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

bool FeatureOn(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// Null means not learned, and also covers no local player and ids of 0 or below. The sign test
// comes before the cast, which would turn a negative id into a huge unsigned one.
const LearnedSkill* FindLearned(int32_t skillId) {
    CSkillSlotManager* skills = CUISkillBase::LocalSkills();
    return skills && skillId > 0 ? skills->FindSkill(static_cast<uint32_t>(skillId)) : nullptr;
}

// Without a player or a region map the answer is false, so the callers' actions stay allowed.
bool InPrison() {
    CPlayer* player = CUISkillBase::LocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    return player && regions && regions->IsInPrison(player->GetPosition());
}

}  // namespace

CUISkillCommon::CUISkillCommon(int32_t id, CUISkillBase* owner) : CUIBase(id), m_pOwner(owner) {}

CUISkillCommon::~CUISkillCommon() = default;

// A layout that yields no controls fails here, before the class step, which would have nothing to
// bind.
bool CUISkillCommon::LoadPage(const char* layoutFile) {
    LoadWindowLayout(*this, layoutFile);
    if (GetControlCount() == 0) return false;
    ArrangeControls();
    InitClassSkills();
    return true;
}

// The two counts must be set before TakeControls, which computes control indexes from them.
void CUISkillCommon::InitFromRow(const ClassSkillPageRow& row) {
    m_TabTarget1 = row.tabs[0];
    m_TabTarget2 = row.tabs[1];
    m_SlotCount = static_cast<int32_t>(row.slotSkills.size());
    m_EnchantableCount = static_cast<int32_t>(row.enchantableSkills.size());
    TakeControls();
    // Sizes the lists and fills them with 0, the id for "no skill". The setters below refuse an
    // index beyond the list, so without this step every id would be dropped.
    m_SlotSkills.assign(static_cast<size_t>(m_SlotCount), 0);
    m_EnchantableSkills.assign(static_cast<size_t>(m_EnchantableCount), 0);
    for (int i = 0; i < m_SlotCount; ++i) SetSlotSkill(i, row.slotSkills[static_cast<size_t>(i)]);
    for (int j = 0; j < m_EnchantableCount; ++j)
        SetEnchantableSkill(j, row.enchantableSkills[static_cast<size_t>(j)]);
}

// The layout is addressed purely by index: n icons, n raise buttons, n level texts, m enchant
// slots, then apply and the two step marks. With n = 10 and m = 4, counted from kFirstSlotControl,
// icons start at 0, raise buttons at 10, texts at 20, enchant slots at 30, apply is 34 and the
// marks are 35 and 36. A count that disagrees with the layout shifts everything behind it.
void CUISkillCommon::TakeControls() {
    const int n = m_SlotCount, m = m_EnchantableCount;
    // A control of another type becomes null here instead of being misused, so the lists may hold
    // nulls and their users test each entry.
    auto button = [this](int index) { return dynamic_cast<CUIControlButton*>(GetControl(index)); };
    auto text = [this](int index) { return dynamic_cast<CUIControlTextBox*>(GetControl(index)); };
    m_pMoveBar = GetControl(kMoveBar);
    m_pClose = GetControl(kClose);
    m_pTab1 = button(kTab1);
    m_pTab2 = button(kTab2);
    m_pSkillPointText = text(kSkillPointText);
    // Cleared first so that a second call replaces the entries instead of appending to them.
    m_SkillButtons.clear();
    m_RaiseButtons.clear();
    m_LevelTexts.clear();
    m_EnchantButtons.clear();
    for (int i = 0; i < n; ++i) {
        m_SkillButtons.push_back(button(kFirstSlotControl + i));
        m_RaiseButtons.push_back(button(kFirstSlotControl + n + i));
        m_LevelTexts.push_back(text(kFirstSlotControl + 2 * n + i));
    }
    for (int j = 0; j < m; ++j) {
        CUIControlButton* slot = button(kFirstSlotControl + 3 * n + j);
        // A disabled slot stays as a gap, so the later slots keep their skills.
        m_EnchantButtons.push_back(slot && slot->m_Enabled ? slot : nullptr);
    }
    m_pApply = GetControl(kFirstSlotControl + 3 * n + m);
    m_pStep1Mark = dynamic_cast<CUIControlImage*>(GetControl(kFirstSlotControl + 3 * n + m + 1));
    m_pStep2Mark = dynamic_cast<CUIControlImage*>(GetControl(kFirstSlotControl + 3 * n + m + 2));
}

bool CUISkillCommon::SetSlotSkill(int index, int32_t skillId) {
    if (index < 0 || index >= static_cast<int>(m_SlotSkills.size())) return false;
    m_SlotSkills[static_cast<size_t>(index)] = skillId;
    return true;
}

bool CUISkillCommon::SetEnchantableSkill(int index, int32_t skillId) {
    if (index < 0 || index >= static_cast<int>(m_EnchantableSkills.size())) return false;
    m_EnchantableSkills[static_cast<size_t>(index)] = skillId;
    return true;
}

// An index outside the list gives 0, the same value as an empty slot, so callers need only the one
// test.
int32_t CUISkillCommon::GetSlotSkill(int index) const {
    return index >= 0 && index < static_cast<int>(m_SlotSkills.size())
               ? m_SlotSkills[static_cast<size_t>(index)]
               : 0;
}

int32_t CUISkillCommon::GetEnchantableSkill(int index) const {
    return index >= 0 && index < static_cast<int>(m_EnchantableSkills.size())
               ? m_EnchantableSkills[static_cast<size_t>(index)]
               : 0;
}

// 0 is refused explicitly because unfilled entries of the list are 0 and would otherwise match.
bool CUISkillCommon::IsEnchantable(int32_t skillId) const {
    return skillId != 0 && std::find(m_EnchantableSkills.begin(), m_EnchantableSkills.end(), skillId) !=
                               m_EnchantableSkills.end();
}

// Both must agree: the owner accepts the item for this skill, and the skill is in this page's
// enchantable list.
bool CUISkillCommon::CanReinforceHere(int32_t skillId, int32_t inventory, int32_t slot) {
    return m_pOwner && m_pOwner->CanReinforce(skillId, inventory, slot) && IsEnchantable(skillId);
}

// The row in which the id stands is the page index. 154 is in the second row and gives 1; 165 is
// in none and gives -1.
int CUISkillCommon::PageIndexOfId(int32_t id) {
    static constexpr int32_t kPages[3][7] = {{147, 150, 153, 156, 159, 162, 167},
                                             {148, 151, 154, 157, 160, 163, 168},
                                             {149, 152, 155, 158, 161, 164, 169}};
    for (int page = 0; page < 3; ++page)
        if (std::find(std::begin(kPages[page]), std::end(kPages[page]), id) != std::end(kPages[page]))
            return page;
    return -1;
}

// A tab target that is no known page id gives -1 and leaves the current page showing.
void CUISkillCommon::SwitchToTab(int tab) {
    const int page = PageIndexOfId(GetTabTarget(tab));
    if (page >= 0 && m_pOwner) m_pOwner->SwitchToPage(page);
}

// Only checks that a point is left and passes the request on; the point count is not changed here.
// A missing player or stats record is reported like having no points.
void CUISkillCommon::RaiseSkill(int32_t skillId) {
    CPlayer* player = CUISkillBase::LocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!stats || stats->m_SkillPoints <= 0) {
        SystemText(kNoPointsText, kSkillNoticeKind);
        return;
    }
    // player cannot be null here: stats would then be null too and the method would have returned.
    if (CSkillSlotManager* skills = player->GetSkillSlotManager())
        skills->LearnSkill(static_cast<uint16_t>(skillId));
}

// The controls must be arranged again after the move, or they would keep the places worked out for
// the old position.
void CUISkillCommon::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

bool CUISkillCommon::OnLButtonDown() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (m_pMoveBar && m_pMoveBar->OnLButtonDown()) {
        // Stores where inside the page the bar was gripped, so the window can follow the mouse
        // without jumping. With the mouse at x 510 and the page at x 400 the offset is 110.
        if (m_pOwner && input) m_pOwner->SetDragOffset(input->GetMouseX() - m_X, input->GetMouseY() - m_Y);
        return true;
    }
    for (CUIControlBase* control :
         {m_pClose, static_cast<CUIControlBase*>(m_pTab1), static_cast<CUIControlBase*>(m_pTab2), m_pApply})
        if (control && control->OnLButtonDown()) return true;
    for (int i = 0; i < static_cast<int>(m_SkillButtons.size()); ++i) {
        CUIControlButton* icon = m_SkillButtons[static_cast<size_t>(i)];
        if (!icon || !icon->OnLButtonDown()) continue;
        // A learned skill is picked up to be dropped on a quick slot.
        if (FindLearned(GetSlotSkill(i))) {
            PlaySound("pickup.wav");
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetHeldSkill(GetSlotSkill(i));
        }
        return true;
    }
    for (const auto* list : {&m_RaiseButtons, &m_EnchantButtons})
        for (CUIControlButton* control : *list)
            if (control && control->OnLButtonDown()) return true;
    return false;
}

// True means the release was used up. False lets the caller go on to the next icon, with the item
// still in hand.
bool CUISkillCommon::DropOnSkillIcon(int i) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* item = mouse ? mouse->GetHeldItem() : nullptr;
    CUIControlButton* icon = GetSkillButton(i);
    if (!item || !icon || !icon->OnLButtonUpInside() || !m_pOwner) return false;
    const int32_t skill = GetSlotSkill(i);
    // The return item is tested before reinforcement and ends the drop either way. With its
    // feature off it goes through the reinforcement check like any other item.
    if (FeatureOn(kReturnItemFeature) && item->GetAttribute(0) == kReturnItemKind) {
        PlaySound("click.wav");
        m_pOwner->PrepareReturn(skill, mouse->m_SourcePage, mouse->m_SourceSlot);
        mouse->ResetHeld();
        return true;
    }
    if (!CanReinforceHere(skill, mouse->m_SourcePage, mouse->m_SourceSlot)) return false;
    // The source page and slot are read from the mouse handler, so the hand is reset only after
    // this call.
    m_pOwner->PrepareReinforce(skill, mouse->m_SourcePage, mouse->m_SourceSlot);
    mouse->ResetHeld();
    return true;
}

// Unlike a drop on an icon, a refused item still returns true here: the release landed on this
// slot and goes no further, and the item stays in hand.
bool CUISkillCommon::DropOnEnchantSlot(int j) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* item = mouse ? mouse->GetHeldItem() : nullptr;
    CUIControlButton* slot = GetEnchantButton(j);
    if (!item || !slot || !slot->OnLButtonUpInside() || !m_pOwner) return false;
    const int32_t skill = GetEnchantableSkill(j);
    if (!m_pOwner->CanReinforce(skill, mouse->m_SourcePage, mouse->m_SourceSlot)) return true;
    // The skill comes from the enchantable list itself, so this fails only for an empty slot,
    // whose id is 0.
    if (IsEnchantable(skill)) {
        m_pOwner->PrepareReinforce(skill, mouse->m_SourcePage, mouse->m_SourceSlot);
        mouse->ResetHeld();
    }
    return true;
}

// The order matters: the frame controls are tried first, then the prison check, then icons, raise
// buttons and enchant slots. Each icon or enchant slot is asked for a click first and for an item
// drop second.
bool CUISkillCommon::OnLButtonUp() {
    if (m_pMoveBar && m_pMoveBar->OnLButtonUp()) return true;
    if (m_pClose && m_pClose->OnLButtonUp()) {
        if (CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindowMgr() : nullptr)
            windows->CloseWindowById(m_pOwner->GetId());
        return true;
    }
    for (int k = 0; k < 2; ++k) {
        CUIControlButton* tab = GetTabButton(k);
        if (!tab || !tab->OnLButtonUp()) continue;
        // With the feature off the click on the tab is still taken, but the page does not change.
        if (FeatureOn(kTabFeature)) SwitchToTab(k);
        return true;
    }
    if (m_pApply && m_pApply->OnLButtonUp()) {
        if (m_pOwner) m_pOwner->OpenReinforceConfirm();
        PlaySound("click.wav");
        return true;
    }
    // Placed below the move bar, close, tabs and apply, so these keep working in prison, while
    // using or raising skills and dropping items do not.
    if (InPrison()) {
        SystemText(kPrisonText, kNoticeKind);
        return false;
    }
    for (int i = 0; i < static_cast<int>(m_SkillButtons.size()); ++i) {
        CUIControlButton* icon = m_SkillButtons[static_cast<size_t>(i)];
        if (icon && icon->OnLButtonUp()) {
            const int32_t skill = GetSlotSkill(i);
            CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindowMgr() : nullptr;
            // This one skill opens or closes a window instead of being used through the skill
            // manager.
            if (skill == kPortalWarpSkill) {
                if (windows) windows->ToggleWindowById(kPortalWarpWindow);
            } else if (CSkillSlotManager* skills = CUISkillBase::LocalSkills()) {
                skills->UseSkill(static_cast<uint32_t>(skill));
            }
            return true;
        }
        if (DropOnSkillIcon(i)) return true;
    }
    for (int i = 0; i < static_cast<int>(m_RaiseButtons.size()); ++i) {
        CUIControlButton* raise = m_RaiseButtons[static_cast<size_t>(i)];
        if (!raise || !raise->OnLButtonUp()) continue;
        RaiseSkill(GetSlotSkill(i));
        PlaySound("click.wav");
        return true;
    }
    for (int j = 0; j < static_cast<int>(m_EnchantButtons.size()); ++j) {
        CUIControlButton* slot = m_EnchantButtons[static_cast<size_t>(j)];
        if (slot && slot->OnLButtonUp()) {
            const int32_t skill = GetEnchantableSkill(j);
            // Clicking the slot of the pending skill calls the reinforcement off. The test for 0
            // is needed because an unset pending skill is also 0 and would match an empty slot.
            if (m_pOwner && skill != 0 &&
                (skill == m_pOwner->m_ReinforceSkill1 || skill == m_pOwner->m_ReinforceSkill2))
                m_pOwner->CancelReinforce();
            return true;
        }
        if (DropOnEnchantSlot(j)) return true;
    }
    return false;
}

bool CUISkillCommon::OnMouseMove() {
    if (m_pMoveBar && m_pMoveBar->m_Pressed && m_pOwner) m_pOwner->DragMove();
    const CMouseHandler* mouse = CMouseHandler::GetInstance();
    // While a skill is being carried, each mouse move sets its icon as the cursor image again.
    if (mouse && mouse->GetHeldKind() == CMouseHandler::kHeldSkill) {
        const CUITextureMgr* textures = CUITextureMgr::GetInstance();
        CMouseCursor* cursor = CMouseCursor::GetInstance();
        if (textures && cursor)
            cursor->SetCursorImage(textures->GetSkillIconTexture(static_cast<uint32_t>(mouse->m_HeldSkill)));
    }
    // No early exit, and the hover call stands before the owner test, so every icon gets the move.
    // If several report a hover, the last one sets the tooltip.
    for (int i = 0; i < static_cast<int>(m_SkillButtons.size()); ++i) {
        CUIControlButton* icon = m_SkillButtons[static_cast<size_t>(i)];
        if (icon && icon->OnMouseHover() && m_pOwner) m_pOwner->SetTooltip(GetSlotSkill(i));
    }
    for (CUIControlButton* raise : m_RaiseButtons)
        if (raise) raise->OnMouseHover();
    return IsMouseOver();
}

bool CUISkillCommon::OnRButtonDown() {
    for (CUIControlButton* icon : m_SkillButtons)
        if (icon && icon->OnRButtonDown()) return true;
    return false;
}

bool CUISkillCommon::OnRButtonUp() {
    for (int i = 0; i < static_cast<int>(m_SkillButtons.size()); ++i) {
        CUIControlButton* icon = m_SkillButtons[static_cast<size_t>(i)];
        if (!icon || !icon->OnRButtonUp()) continue;
        const int32_t skill = GetSlotSkill(i);
        const LearnedSkill* record = FindLearned(skill);
        CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindowMgr() : nullptr;
        CUISkillWindowHooks& hooks = CUISkillBase::Hooks();
        // Opens only when the explanation window exists, the hook is set and it accepts the skill.
        // The level passed is the stored one without bonus, 0 when not learned, so it differs from
        // the number drawn on the page.
        if (windows && windows->FindWindowById(kExplainWindow) && hooks.explainSkill &&
            hooks.explainSkill(skill, record ? record->m_Level : 0)) {
            PlaySound("openwindow.wav");
            windows->OpenWindowById(kExplainWindow, 0);
        }
        return true;
    }
    return false;
}

// Moves the one shared mark image to the given control and draws it at once, so a single image can
// mark several slots in a frame. A null slot, left as a gap, is skipped.
void CUISkillCommon::DrawMark(CUIControlImage* mark, const CUIControlBase* at) {
    if (!mark || !at) return;
    mark->SetPosition(at->m_X, at->m_Y);
    DrawControl(mark);
}

// Drawn from back to front: background, skill icons, marks of finished reinforcements, the other
// controls, then the highlight of a pending one. The texts are filled in before the controls are
// drawn, so they show this frame's values.
void CUISkillCommon::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    const CPlayer* player = CUISkillBase::LocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (m_pSkillPointText) m_pSkillPointText->SetText(std::to_string(stats ? stats->m_SkillPoints : 0));
    for (int i = 0; i < static_cast<int>(m_LevelTexts.size()); ++i) {
        CUIControlTextBox* level = m_LevelTexts[static_cast<size_t>(i)];
        if (!level) continue;
        const LearnedSkill* record = FindLearned(GetSlotSkill(i));
        if (!record) {
            level->SetText("0");
            level->m_Colour = kWhite;
            continue;
        }
        const int step = record->m_BonusLevel;
        // The stored level counts from 0, so 1 is added and an unlearned skill can show 0. Level 4
        // with a bonus of 1 shows 6 in yellow; with a bonus of 2 it shows 7 in red.
        level->SetText(std::to_string(record->m_Level + step + 1));
        level->m_Colour = step == 0 ? kWhite : step == 1 ? kYellow : kRed;
    }
    for (int i = 0; i < static_cast<int>(m_SkillButtons.size()); ++i) {
        const CUIControlButton* icon = m_SkillButtons[static_cast<size_t>(i)];
        const int32_t skill = GetSlotSkill(i);
        if (icon && skill != 0 && m_pOwner)
            m_pOwner->DrawSkillIcon(skill, icon->m_X, icon->m_Y, FindLearned(skill) != nullptr);
    }
    for (int j = 0; j < static_cast<int>(m_EnchantButtons.size()); ++j) {
        // An empty slot has id 0, for which no record is found, so it gets no mark.
        const LearnedSkill* record = FindLearned(GetEnchantableSkill(j));
        if (!record || record->m_BonusLevel == 0) continue;
        DrawMark(record->m_BonusLevel == 1 ? m_pStep1Mark : m_pStep2Mark,
                 m_EnchantButtons[static_cast<size_t>(j)]);
    }
    // The marks are left out because they have no place of their own; DrawMark puts them on a slot
    // when needed.
    for (CUIControlBase* control : m_Controls)
        if (control != m_pStep1Mark && control != m_pStep2Mark) DrawControl(control);
    // From here on only a pending reinforcement is drawn, above the controls.
    if (!m_pOwner || (m_pOwner->m_ReinforceSkill1 == 0 && m_pOwner->m_ReinforceSkill2 == 0)) return;
    for (int j = 0; j < static_cast<int>(m_EnchantButtons.size()); ++j) {
        const int32_t skill = GetEnchantableSkill(j);
        // The field that holds the skill decides the mark: the first step's is tried before the
        // second's.
        CUIControlImage* mark = skill == m_pOwner->m_ReinforceSkill1   ? m_pStep1Mark
                                : skill == m_pOwner->m_ReinforceSkill2 ? m_pStep2Mark
                                                                       : nullptr;
        // An empty slot equals an unset pending skill, both being 0, so a mark may have been
        // chosen for it; the id test drops it.
        if (skill == 0 || !mark) continue;
        DrawMark(mark, m_EnchantButtons[static_cast<size_t>(j)]);
        break;
    }
    // The same skill is then looked for among the icons, and the first match ends the search.
    for (int i = 0; i < static_cast<int>(m_SkillButtons.size()); ++i) {
        const int32_t skill = GetSlotSkill(i);
        CUIControlButton* icon = m_SkillButtons[static_cast<size_t>(i)];
        if (!icon || skill == 0 ||
            (skill != m_pOwner->m_ReinforceSkill1 && skill != m_pOwner->m_ReinforceSkill2))
            continue;
        // Three times over: a strong highlight of the skill being reinforced.
        for (int k = 0; k < 3; ++k) icon->DrawSecondChild();
        break;
    }
}
