/*
 * Implements the newer quest dialog pages for the offer, the completion, talk dialogue and plain
 * text, along with the cache of NPC portraits they draw. The shared base loads a layout, scrolls
 * the text list by whole screens through m_TopRow and closes the host when the page's NPC is
 * missing or too far away. Reward pages add a second list whose blank rows carry the item icons,
 * with items and their places kept under one index. Show fills the lists, Update checks the
 * distance, Draw places the icons and the mouse methods test against those places. Accepting,
 * cancelling and completing go through the quest manager.
 */
#include "windows/quest/CUIQuestDlg.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "core/HalixID2.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "tables/CItemScript.h"
#include "tables/EntityScript.h"
#include "tables/QuestDataRecord.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/quest/CUINpcQuest.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/quest/QuestWorld.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kDlgColourText = 13;
constexpr int32_t kDlgColourReward = 16;
constexpr int32_t kDlgColourNoQuest = 14;
constexpr int32_t kDlgTextNoQuest = 1100000;
constexpr int32_t kDlgTextNoDialogue = 1100001;
constexpr int32_t kDlgTextCountUnit = 1100003;
constexpr int32_t kDlgTextPickRewards = 11013;
constexpr int32_t kDlgTextNoRecharge = 1100024;
constexpr int32_t kDlgRechargeWindow = 116;
constexpr int32_t kDlgSpecialRecharge = 204;
constexpr int32_t kDlgRechargeValue = 4;
constexpr int kDlgQuestMessageKind = 25;
// FillRewardList reserves this many rows per item and PlaceRewardRows steps by the same number;
// the two have to agree.
constexpr int kDlgRowsPerReward = 3;
constexpr int kDlgPortraitX = 23, kDlgPortraitY = 6;
constexpr const char* kDlgFrame = "Npc_Frame.gtx";

constexpr CUIQuestDlg_Base::Controls kRequestControls{8, 1, 2, 5, 6};
// The -1 stands for a page without a reward list; GetRewardList tests for it and returns null.
constexpr CUIQuestDlg_Base::Controls kNormalControls{6, 2, -1, 3, 4};
constexpr CUIQuestDlg_Base::Controls kCompleteControls{7, 1, 2, 4, 5};

bool MouseIn(int x, int y, int size) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInRect(input->GetMouseX(), input->GetMouseY(), x, y, size, size);
}

}  // namespace

// ---- portraits ----

NpcPortraitCache::NpcPortraitCache() {
    // Loads the plain frame, kept under the key -1, so it is normally ready before a page asks for
    // it.
    Load(-1);
}

// Returns true when the portrait is in the map, loading it on first use. Failures are not
// remembered, so an NPC without a portrait is looked up again on the next call and Draw shows
// nothing for it.
bool NpcPortraitCache::Load(int32_t npcType) {
    if (m_Portraits.count(npcType)) return true;
    std::string name = kDlgFrame;
    if (npcType != -1) {
        const auto* npc =
            dynamic_cast<const NpcScript*>(EntityTemplateDb::FindScript(static_cast<uint32_t>(npcType)));
        // The script's 32-bit value at 232 is the portrait flag, its text at 439 the portrait's file.
        if (!npc || npc->m_Int232 == 0 || npc->m_Text439.empty()) return false;
        name = npc->m_Text439;
    }
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!textures) return false;
    const std::string folder = QuestSystemManager::Instance().GetProgramFolder();
    const ResHandle handle = textures->LoadTexture(folder + "\\bitmaps\\interface4\\SystemSheet\\" + name,
                                                   CUITextureMgr::kLoadParameter);
    // Only handles that loaded reach the map, so an entry found by the check at the top is one
    // that can be drawn.
    if (handle.IsNull()) return false;
    m_Portraits[npcType] = handle;
    return true;
}

void NpcPortraitCache::Draw(int x, int y, int32_t npcType) {
    if (!Load(npcType)) return;
    const ResHandle handle = m_Portraits[npcType];
    if (handle.IsNull()) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* texture = batcher.GetTexture(handle))
        batcher.DrawTextureColor(texture, x, y, 255, 255, 255, 255, 2);
}

// ---- the shared page ----

CUIQuestDlg_Base::CUIQuestDlg_Base(CUINpcQuest* host, int32_t id, const char* layout,
                                   const Controls& controls, int x, int y, int width, int height)
    : CUIQuestPage(host, id, x, y, width, height), m_Ids(controls) {
    LoadWindowLayout(*this, layout);
    // A layout with another number of controls would make the indexes in m_Ids point at the wrong
    // ones. Clearing m_Openable makes GetTextList and GetRewardList return null, and the other
    // methods treat that as nothing to fill or draw.
    if (GetControlCount() != m_Ids.count) {
        m_Openable = 0;
        return;
    }
    for (CUIControlListBox* list : {GetTextList(), GetRewardList()}) {
        if (!list) continue;
        list->SetFont(7);
        list->SetRowGap(5);
    }
    // The text pages with their buttons, not with the list's scroll bar.
    if (CUIControlListBox* text = GetTextList(); text && text->m_pScrollBar)
        text->m_pScrollBar->SetVisible(false);
    ArrangeControls();
    UpdatePageButtons();
}

void CUIQuestDlg_Base::SetQuest(QuestSystem* quest) {
    CUIQuestPage::SetQuest(quest);
    // The start NPC is the default for both the distance check and the portrait. Without a quest
    // the -1 finds no NPC, so the base check fails and the next Update closes the host.
    m_NpcType = quest && quest->GetRecord() ? quest->GetRecord()->GetStartNpcId() : -1;
}

CUIControlListBox* CUIQuestDlg_Base::GetTextList() const {
    return m_Openable ? dynamic_cast<CUIControlListBox*>(GetControl(m_Ids.textList)) : nullptr;
}

CUIControlListBox* CUIQuestDlg_Base::GetRewardList() const {
    return m_Openable && m_Ids.rewardList >= 0
               ? dynamic_cast<CUIControlListBox*>(GetControl(m_Ids.rewardList))
               : nullptr;
}

bool CUIQuestDlg_Base::NpcInRange(int32_t npcType) const {
    // A missing NPC counts as out of range; a distance of exactly kRange still counts as in range.
    const SceneGraphEntity* npc = FindNpc(npcType);
    return npc && NpcDistance(*npc) <= kRange;
}

bool CUIQuestDlg_Base::CheckNpcDistance() const {
    return NpcInRange(m_NpcType);
}

void CUIQuestDlg_Base::DrawNpcPortrait() {
    if (m_NpcType != -1 && m_pHost)
        m_pHost->DrawNpcPortrait(m_X + kDlgPortraitX, m_Y + kDlgPortraitY, m_NpcType);
}

void CUIQuestDlg_Base::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    if (CheckNpcDistance()) return;
    // Runs before the close because it needs the quest, and Hide drops the quest's id. It is also
    // reached when the check failed for lack of a quest, so overrides have to cope with a null
    // one.
    OnOutOfRange();
    RequestCloseHost();
}

void CUIQuestDlg_Base::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    // Drawn after the controls so that it lies over them. The call is virtual: the completion and
    // talk pages show a different NPC from the start NPC.
    DrawNpcPortrait();
}

// Forgets the quest and the scroll position, so the page has to be given its quest again before
// the next Show.
void CUIQuestDlg_Base::Hide() {
    m_Visible = 0;
    PlaySound("openwindow.wav");
    m_TopRow = 0;
    m_QuestId = -1;
    m_QuestIsOffer = false;
}

void CUIQuestDlg_Base::SetPosition(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    // The controls carry screen positions of their own, which the reward rows read from the list
    // as well, so they have to follow each move of the window.
    ArrangeControls();
}

// Appends to whatever the list already holds and does not clear it. The row count has grown
// afterwards, so the page buttons are worked out again.
void CUIQuestDlg_Base::ShowLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) AddText(line, kDlgColourText, 0);
    AddText(" ", kDlgColourText, 2);
    UpdatePageButtons();
}

void CUIQuestDlg_Base::AddText(const std::string& text, int32_t colour, int32_t style) {
    if (CUIControlListBox* list = GetTextList()) list->AddText(text.c_str(), colour, 0, 0, 0, 0, style);
}

// Shows each button only if there is something to scroll to. With 25 rows and 10 visible, top 0
// shows only page down, top 10 shows both and top 20 only page up. Without a list both counts are
// 0 and page down is hidden. It has to run after each change of the rows or of m_TopRow.
void CUIQuestDlg_Base::UpdatePageButtons() {
    const CUIControlListBox* list = GetTextList();
    const int visible = list ? list->GetVisibleRowCount() : 0;
    const int rows = list ? list->GetRowCount() : 0;
    auto set = [this](int index, bool shown) {
        CUIControlBase* button = GetControl(index);
        if (!button) return;
        button->SetVisible(shown);
        // A button hidden under the mouse would otherwise come back still marked as hovered.
        if (!shown) button->m_Hover = 0;
    };
    set(m_Ids.pageUp, m_TopRow > 0);
    set(m_Ids.pageDown, m_TopRow + visible < rows);
}

void CUIQuestDlg_Base::PageUp() {
    CUIControlListBox* list = GetTextList();
    if (!list) return;
    // Stops at row 0, so a step back from a top row smaller than one screen does not go negative.
    m_TopRow = std::max(0, m_TopRow - list->GetVisibleRowCount());
    list->SetTopRow(m_TopRow);
    UpdatePageButtons();
}

void CUIQuestDlg_Base::PageDown() {
    CUIControlListBox* list = GetTextList();
    if (!list) return;
    const int visible = list->GetVisibleRowCount();
    // Moves by whole screens and may end on a partly filled one: 25 rows with 10 visible start at
    // 0, 10 and 20. At 20 only 5 rows are left, fewer than a screen, so the position stays.
    if (visible > 0 && list->GetRowCount() - m_TopRow >= visible) m_TopRow += visible;
    list->SetTopRow(m_TopRow);
    UpdatePageButtons();
}

// Tells whether the control was one of the two page buttons. The pages that call it take the
// release either way and ignore the answer.
bool CUIQuestDlg_Base::PageButtonReleased(int control) {
    if (control == m_Ids.pageUp) {
        PageUp();
        return true;
    }
    if (control == m_Ids.pageDown) {
        PageDown();
        return true;
    }
    return false;
}

// Puts the time attack lines first, then the period text, then the dialogue. The first two are
// each followed by a blank line only when they have something to say, so a plain quest starts
// straight with its dialogue.
void CUIQuestDlg_Base::FillText() {
    m_TopRow = 0;
    CUIControlListBox* list = GetTextList();
    if (!list) return;
    list->Clear();
    QuestSystem* quest = GetQuest();
    if (quest && quest->GetRecord()) {
        const QuestDataRecord& definition = *quest->GetRecord();
        std::vector<std::string> lines;
        QuestSystemManager::BuildTimeAttackInfo(definition, lines);
        for (const std::string& line : lines) AddText(line, kDlgColourText, 0);
        if (!lines.empty()) AddText(" ", kDlgColourText, 2);
        std::string text;
        QuestSystemManager::BuildPeriodText(definition, text);
        if (!text.empty()) {
            AddText(text, kDlgColourText, 0);
            AddText(" ", kDlgColourText, 2);
        }
        quest->LoadDialogText(text);
        if (!text.empty()) AddText(text, kDlgColourText, 0);
        list->SetTopRow(m_TopRow);
    }
    // Also reached without a quest, where the cleared list hides both buttons.
    UpdatePageButtons();
}

// ---- the plain text page ----

CUIQuestDlg_Normal::CUIQuestDlg_Normal(CUINpcQuest* host, int32_t id, int x, int y, int width, int height)
    : CUIQuestDlg_Base(host, id, "NpcQuest_New1_1.ui", kNormalControls, x, y, width, height) {}

// Shows the dialogue text alone, without the time attack and period parts that FillText puts in
// front.
void CUIQuestDlg_Normal::Show() {
    m_Visible = 1;
    PlaySound("openwindow.wav");
    m_TopRow = 0;
    CUIControlListBox* list = GetTextList();
    if (!list) return;
    list->Clear();
    if (QuestSystem* quest = GetQuest()) {
        std::string text;
        quest->LoadDialogText(text);
        if (!text.empty()) AddText(text, kDlgColourText, 0);
        list->SetTopRow(m_TopRow);
    }
    UpdatePageButtons();
}

void CUIQuestDlg_Normal::Hide() {
    CUIQuestDlg_Base::Hide();
    if (CUIControlListBox* list = GetTextList()) list->Clear();
}

bool CUIQuestDlg_Normal::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released < 0) return false;
    // Control 1 only closes the host and leaves the quest's state as it is. Any other release that
    // a control took is still reported as handled, whether or not it was a page button.
    if (released == 1) {
        PlaySound("click.wav");
        CloseHost();
    } else {
        PageButtonReleased(released);
    }
    return true;
}

// ---- reward rows ----

CUIQuestDlg_RewardPage::~CUIQuestDlg_RewardPage() = default;

// Rebuilds items and rows from the quest's record, without a fixed limit on their number. The old
// ones go first, so a page without a quest ends up with no rows and no hovered item left over from
// the previous one.
void CUIQuestDlg_RewardPage::FillRewards() {
    m_Items.clear();
    m_Rows.clear();
    m_pHoverItem = nullptr;
    const QuestSystem* quest = GetQuest();
    if (!quest || !quest->GetRecord()) return;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const std::vector<QuestRewardItem>& rewards = quest->GetRecord()->GetRewardItems();
    for (size_t i = 0; i < rewards.size(); ++i) {
        const QuestRewardItem& reward = rewards[i];
        std::unique_ptr<HalixItem> item(
            catalogue ? catalogue->CreateItemFromID(
                            HalixID2(static_cast<uint32_t>(reward.itemType), static_cast<uint32_t>(i)))
                      : nullptr);
        if (item) {
            item->SetAttribute(kItemAttrStack, reward.count);
            // The clamp keeps the loop within kMaxOptions entries whatever count the record holds.
            for (int k = 0; k < std::clamp(reward.optionCount, 0, QuestRewardItem::kMaxOptions); ++k)
                item->SetOption(reward.options[static_cast<size_t>(k)].first,
                                reward.options[static_cast<size_t>(k)].second);
        }
        // A reward whose item cannot be made keeps its row, so the rows stay the rewards' indexes.
        m_Items.push_back(std::move(item));
        m_Rows.emplace_back();
    }
}

// Needs FillRewards to have run, because the blank rows are counted from m_Items. With two one-row
// lines and two items, m_FirstRewardRow is 2, the list gets 2 + 1 + 6 = 9 rows, and the icons sit
// at rows 2 and 5.
void CUIQuestDlg_RewardPage::FillRewardList() {
    CUIControlListBox* list = GetRewardList();
    if (!list) return;
    list->Clear();
    m_FirstRewardRow = 0;
    const QuestSystem* quest = GetQuest();
    std::vector<std::string> lines;
    if (quest && quest->GetRecord())
        QuestSystemManager::Instance().BuildRewardLinesWithoutItems(*quest->GetRecord(), lines);
    for (const std::string& line : lines) list->AddText(line.c_str(), kDlgColourReward, 0, 0, 0, 0, 0);
    if (!lines.empty()) {
        // Read back from the list before the spacer is added, so the first icon starts on the
        // spacer's row.
        m_FirstRewardRow = list->GetRowCount();
        list->AddText(" ", kDlgColourText, 0, 0, 0, 0, 2);
    }
    // Three rows of room per reward item under the lines (or from the top without lines).
    for (size_t i = 0; i < m_Items.size() * kDlgRowsPerReward; ++i)
        list->AddText(" ", kDlgColourText, 0, 0, 0, 0, 2);
    list->SetTopRow(0);
}

void CUIQuestDlg_RewardPage::PlaceRewardRows() {
    // Switched off first, so after an early return no row can be hit by the mouse or drawn at an
    // outdated place.
    for (RowPlace& row : m_Rows) row.enabled = false;
    const CUIControlListBox* list = GetRewardList();
    if (!list) return;
    const int top = list->m_TopRow;
    const int visible = list->GetVisibleRowCount();
    const int first = m_FirstRewardRow;
    if (first >= top + visible) return;
    // Picks the first reward whose top row is still in view, rounding up. With first 2 and top 3
    // this is (3 - 2 + 2) / 3 = 1, whose row is 5. The conversion to size_t happens only when top
    // is past first, so the value is not negative.
    size_t i =
        first >= top ? 0 : static_cast<size_t>((top - first + kDlgRowsPerReward - 1) / kDlgRowsPerReward);
    if (i > m_Rows.size()) return;
    const int step = list->m_FontHeight + list->m_RowGap;
    int y = list->m_Y + list->m_TopOffset;
    // Walks the visible rows while y follows the list's row height. An icon is placed only where a
    // reward's first row comes up, and i then moves on to the next reward.
    for (int j = top; j < top + visible && i < m_Rows.size(); ++j, y += step)
        if (j >= first && j == first + kDlgRowsPerReward * static_cast<int>(i))
            m_Rows[i++] = {list->m_X, y + 5, true};
}

// Uses the places set by the last DrawRewards and covers only the icon's square, not the name
// beside it. Returns -1 when no icon is hit.
int CUIQuestDlg_RewardPage::RowUnderMouse() const {
    for (size_t row = 0; row < m_Rows.size(); ++row)
        if (m_Rows[row].enabled && MouseIn(m_Rows[row].x, m_Rows[row].y, kRowSize))
            return static_cast<int>(row);
    return -1;
}

bool CUIQuestDlg_RewardPage::OnMouseMove() {
    const bool over = CUIQuestDlg_Base::OnMouseMove();
    const int row = RowUnderMouse();
    // m_Items and m_Rows have the same length, so the row found can index the items directly. The
    // result is null for a reward whose item could not be made.
    m_pHoverItem = row >= 0 ? m_Items[static_cast<size_t>(row)].get() : nullptr;
    return over;
}

// Places the rows for the current scroll position, then draws icon, name and count over the list's
// blank rows. The offer passes false and draws each icon alike; the completion passes true to set
// the picked ones apart.
void CUIQuestDlg_RewardPage::DrawRewards(bool tintUnselected) {
    PlaceRewardRows();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CUIControlListBox* list = GetRewardList();
    if (!catalogue || !list) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    FontClass* fonts = FontClass::GetInstance();
    for (size_t row = 0; row < m_Rows.size(); ++row) {
        HalixItem* item = m_Items[row].get();
        if (!m_Rows[row].enabled || !item) continue;
        const int x = m_Rows[row].x, y = m_Rows[row].y;
        if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item))) {
            const RECT source{0, 0, kRowSize, kRowSize};
            if (!tintUnselected || IsSelected(row))
                batcher.DrawTextureRect(icon, &source, x, y, 2);
            else
                batcher.DrawTextureRectColorEx(icon, &source, x, y, 128, 255, 255, 255, 2, 0.0f, 1.0f);
        }
        if (!fonts) continue;
        const std::string name = item->GetItemName();
        fonts->DrawTextInRect(2, RECT{x + 52, y, x + list->m_Width, y + kRowSize}, 1, FontClass::kWhite, 2, 0,
                              name.c_str());
        // A stack of one is drawn without a number.
        if (item->GetCurStack() >= 2)
            fonts->PutStringToRect(2, RECT{x + 2, y + 20, x + 32, y + 30}, 7, FontClass::kWhite, 2, "%d",
                                   item->GetCurStack());
    }
}

// ---- the offer ----

CUIQuestDlg_Request::CUIQuestDlg_Request(CUINpcQuest* host, int32_t id, int x, int y, int width, int height)
    : CUIQuestDlg_RewardPage(host, id, "NpcQuest_New2.ui", kRequestControls, x, y, width, height) {}

bool CUIQuestDlg_Request::CheckNpcDistance() const {
    // An offer accepted or dropped since leaves nothing to show.
    return GetQuest() && CUIQuestDlg_Base::CheckNpcDistance();
}

void CUIQuestDlg_Request::OnOutOfRange() {
    QuestSystem* quest = GetQuest();
    // CheckNpcDistance also fails once the offered quest is gone, for example after it was
    // accepted. There must be no cancelling in that case, so this returns early.
    if (!quest) return;
    // The state is set first, while the quest pointer is still good to use; nothing touches it
    // after CancelOffer.
    quest->SetState(QuestSystem::kNone);
    QuestSystemManager::Instance().CancelOffer();
}

void CUIQuestDlg_Request::Show() {
    m_Visible = 1;
    PlaySound("openwindow.wav");
    // The order matters: FillRewardList counts the items that FillRewards made. Without a quest
    // both lists end up without rewards, and the text below replaces the dialogue until the next
    // Update closes the host.
    FillRewards();
    FillText();
    FillRewardList();
    if (!GetQuest())
        if (CUIControlListBox* list = GetTextList()) {
            list->Clear();
            AddText(questworld::Text(kDlgTextNoQuest), kDlgColourNoQuest, 2);
        }
}

void CUIQuestDlg_Request::Hide() {
    CUIQuestDlg_Base::Hide();
    for (CUIControlListBox* list : {GetTextList(), GetRewardList()})
        if (list) list->Clear();
}

bool CUIQuestDlg_Request::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released < 0) return false;
    QuestSystemManager& manager = QuestSystemManager::Instance();
    if (released == 3) {
        PlaySound("click.wav");
        // The host stays open: the accept reply decides what follows.
        manager.RequestAccept();
    } else if (released == 4) {
        PlaySound("click.wav");
        // Refusing by button marks the quest kRefused, whereas walking away sets it to kNone; both
        // then cancel the offer.
        if (QuestSystem* quest = GetQuest()) quest->SetState(QuestSystem::kRefused);
        manager.CancelOffer();
    } else {
        PageButtonReleased(released);
    }
    return true;
}

void CUIQuestDlg_Request::Draw() {
    CUIQuestDlg_Base::Draw();
    // Nothing can be picked on an offer, so no icon is tinted.
    DrawRewards(false);
    if (m_pHoverItem)
        if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowItemToolTip(m_pHoverItem, 0, 0, 0, 0, 0);
}

// ---- the completion ----

CUIQuestDlg_Complete::CUIQuestDlg_Complete(CUINpcQuest* host, int32_t id, int x, int y, int width, int height)
    : CUIQuestDlg_RewardPage(host, id, "NpcQuest_New3.ui", kCompleteControls, x, y, width, height) {}

bool CUIQuestDlg_Complete::CheckNpcDistance() const {
    const QuestSystem* quest = GetQuest();
    // Measured to the NPC where the quest ends, not to the start NPC that SetQuest stored.
    return quest && quest->GetRecord() && NpcInRange(quest->GetRecord()->GetEndNpcId());
}

void CUIQuestDlg_Complete::DrawNpcPortrait() {
    const QuestSystem* quest = GetQuest();
    if (quest && quest->GetRecord() && m_pHost)
        m_pHost->DrawNpcPortrait(m_X + kDlgPortraitX, m_Y + kDlgPortraitY, quest->GetRecord()->GetEndNpcId());
}

void CUIQuestDlg_Complete::OnOutOfRange() {
    // Only the state changes here, and the quest itself is kept.
    if (QuestSystem* quest = GetQuest()) quest->SetState(QuestSystem::kCompletionRefused);
}

void CUIQuestDlg_Complete::Show() {
    m_Visible = 1;
    PlaySound("openwindow.wav");
    FillRewards();
    // Sized after FillRewards, so that there is one flag per item. m_SelectedCount is a running
    // total and has to change along with the flags.
    m_Selected.assign(m_Items.size(), false);
    m_SelectedCount = 0;
    const QuestSystem* quest = GetQuest();
    if (quest && quest->GetRecord() && !m_Items.empty() &&
        quest->GetRecord()->GetRewardChoiceCount() >= static_cast<int32_t>(m_Items.size())) {
        // With 2 rewards and a choice count of 2, both are marked from the start and ToggleReward
        // leaves them alone. With 3 rewards and a count of 1, nothing is marked yet.
        m_Selected.assign(m_Items.size(), true);
        m_SelectedCount = static_cast<int32_t>(m_Items.size());
    }
    FillText();
    FillRewardList();
    if (!quest) {
        if (CUIControlListBox* list = GetTextList()) {
            list->Clear();
            AddText(questworld::Text(kDlgTextNoQuest), kDlgColourNoQuest, 2);
        }
        return;
    }
    // Comes last because it may close the host, which should not happen while the lists are still
    // being filled.
    CheckRechargeReward();
}

void CUIQuestDlg_Complete::Hide() {
    CUIQuestDlg_Base::Hide();
    for (CUIControlListBox* list : {GetTextList(), GetRewardList()})
        if (list) list->Clear();
    m_RechargeMode = false;
    // Cleared with the page, so a pick made for one completion is not sent along with the next.
    m_RechargeChoice = -1;
}

void CUIQuestDlg_Complete::CheckRechargeReward() {
    const QuestSystem* quest = GetQuest();
    if (!quest || !quest->GetRecord()) return;
    const QuestSpecialReward& special = quest->GetRecord()->GetSpecialReward();
    if (special.kind != kDlgSpecialRecharge || special.value != kDlgRechargeValue) return;
    CUIWindowMgr* windows = m_pHost ? m_pHost->GetWindows() : nullptr;
    // While a quest message box is open the page closes again and window 116 is not opened;
    // recharge mode stays off.
    if (const CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
        boxes && boxes->IsKindOpen(kDlgQuestMessageKind)) {
        CloseHost();
        return;
    }
    // Set even when there is no window manager, so ConfirmRecharge still insists on a pick.
    m_RechargeMode = true;
    if (!windows) return;
    windows->OpenWindowById(kDlgRechargeWindow, 0);
    // The window picks for the quest only beside its end NPC; without it, it opens as it is.
    const SceneGraphEntity* endNpc = FindNpc(quest->GetRecord()->GetEndNpcId());
    if (const auto& pick = GetQuestHooks().startRechargePick;
        pick && endNpc && windows->IsWindowOpen(kDlgRechargeWindow))
        pick(endNpc->GetSceneKey());
}

// Ignores clicks when all rewards are given anyway. Below the limit a click switches the row on or
// off; at the limit it can only switch one off. With 1 of 3 to choose and row 0 marked, a click on
// row 2 does nothing until row 0 is clicked off.
void CUIQuestDlg_Complete::ToggleReward(size_t row) {
    const QuestSystem* quest = GetQuest();
    if (!quest || !quest->GetRecord() || row >= m_Selected.size()) return;
    const int32_t choices = quest->GetRecord()->GetRewardChoiceCount();
    if (m_Items.empty() || choices >= static_cast<int32_t>(m_Items.size())) return;
    if (m_SelectedCount < choices) {
        m_Selected[row] = !m_Selected[row];
        m_SelectedCount += m_Selected[row] ? 1 : -1;
    } else if (m_Selected[row]) {
        m_Selected[row] = false;
        --m_SelectedCount;
    }
}

bool CUIQuestDlg_Complete::OnLButtonDown() {
    if (CUIQuestDlg_Base::OnLButtonDown()) return true;
    // Claims a press on a reward icon although the mark changes only on the release.
    return RowUnderMouse() >= 0;
}

// Returns true when the completion may go on, after handing the picks to the quest. A choice count
// of 0 or less has nothing to check or hand over. Expects a quest with a record, which OnLButtonUp
// makes sure of.
bool CUIQuestDlg_Complete::CheckRewardChoice(QuestSystem& quest) {
    const int32_t choices = quest.GetRecord()->GetRewardChoiceCount();
    if (choices <= 0) return true;
    if (m_SelectedCount == choices) {
        // One bit per reward, rounded up to whole 32-bit words. For 33 rewards that is (33 + 31) /
        // 32 = 2 words, and reward 32 becomes bit 0 of the second word.
        std::vector<uint32_t> words((m_Selected.size() + 31) / 32, 0);
        for (size_t i = 0; i < m_Selected.size(); ++i)
            if (m_Selected[i]) words[i / 32] |= 1u << (i % 32);
        quest.SetChosenRewardsFromBits(words.data(), words.size());
        return true;
    }
    QuestSystemManager::Instance().ShowQuestMessage(
        questworld::Format("%d %s ", static_cast<int>(choices), questworld::Text(kDlgTextCountUnit).c_str()) +
        questworld::Text(kDlgTextPickRewards));
    return false;
}

// Returns true at once for quests without the recharge reward. Otherwise the pick is read from the
// hook at the moment of the release, and each false result stops the completion.
bool CUIQuestDlg_Complete::ConfirmRecharge() {
    if (!m_RechargeMode) return true;
    CUIWindowMgr* windows = m_pHost ? m_pHost->GetWindows() : nullptr;
    if (windows && windows->FindWindowById(kDlgRechargeWindow)) {
        if (const auto& selection = GetQuestHooks().rechargeSelection) m_RechargeChoice = selection();
        // The choice is made in window 116 while it shows.
        if (!windows->IsWindowOpen(kDlgRechargeWindow)) return false;
    }
    // Both 0 and -1 mean that nothing was picked. The page, and window 116 if it can be reached,
    // then close with a message, and the quest stays uncompleted.
    if (m_RechargeChoice == 0 || m_RechargeChoice == -1) {
        CloseHost();
        if (windows) windows->CloseWindowById(kDlgRechargeWindow);
        QuestSystemManager::Instance().ShowQuestMessage(questworld::Text(kDlgTextNoRecharge));
        return false;
    }
    return true;
}

bool CUIQuestDlg_Complete::OnLButtonUp() {
    // The row buttons lie over the reward list: they take the release first.
    if (const int row = RowUnderMouse(); row >= 0) {
        PlaySound("click.wav");
        ToggleReward(static_cast<size_t>(row));
        return true;
    }
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released < 0) return false;
    if (released != 3) {
        PageButtonReleased(released);
        return true;
    }
    PlaySound("click.wav");
    QuestSystem* quest = GetQuest();
    if (!quest || !quest->GetRecord()) return true;
    // The reward choice is checked first, because ConfirmRecharge can close the host and should do
    // so only once the picks are complete. The release counts as handled even when either check
    // fails.
    if (!CheckRewardChoice(*quest) || !ConfirmRecharge()) return true;
    // Sent before the host closes, since Hide forgets both the quest's id and the recharge choice.
    QuestSystemManager::Instance().RequestComplete(quest, m_RechargeChoice);
    CUIWindowMgr* windows = m_pHost ? m_pHost->GetWindows() : nullptr;
    CloseHost();
    if (windows && windows->FindWindowById(kDlgRechargeWindow)) windows->CloseWindowById(kDlgRechargeWindow);
    if (CPlayer* player = CPlayer::GetLocalPlayer()) Services().Skills().PlayEtcEffect(player, 3, 83);
    return true;
}

void CUIQuestDlg_Complete::Draw() {
    CUIQuestDlg_Base::Draw();
    DrawRewards(true);
    if (m_pHoverItem)
        if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowItemToolTip(m_pHoverItem, 0, 0, 0, 0, 0);
}

// ---- the talk sub-quest's file ----

bool CUIQuestDlg_SubQuest::CheckNpcDistance() const {
    // The distance is measured to the sub-quest's target NPC. If the sub-quest no longer has a
    // record, the check fails and the host closes.
    const GotoType_SubQuestDataRecord* record = m_SubQuest.Record();
    return record && NpcInRange(record->GetTargetNpc());
}

void CUIQuestDlg_SubQuest::DrawNpcPortrait() {
    if (const GotoType_SubQuestDataRecord* record = m_SubQuest.Record(); record && m_pHost)
        m_pHost->DrawNpcPortrait(m_X + kDlgPortraitX, m_Y + kDlgPortraitY, record->GetTargetNpc());
}

// Fills the text from a dialogue file named by the sub-quest's record, not from the quest itself.
// A file that cannot be loaded is replaced by a fixed text, so the page does not stay empty.
void CUIQuestDlg_SubQuest::Show() {
    m_Visible = 1;
    const GotoType_SubQuestDataRecord* record = m_SubQuest.Record();
    CUIControlListBox* list = GetTextList();
    if (!record || !list) return;
    list->Clear();
    // The same class serves both talk pages, and the dialog id alone decides which of the record's
    // two file names is read.
    const bool retalk = m_Id == 145 || m_Id == 261;
    const std::string& name = retalk ? record->GetRetalkDialog() : record->GetTalkDialog();
    // A name shorter than five characters is treated as no dialogue at all, and the page hides
    // itself.
    if (name.size() < 5) {
        Hide();
        return;
    }
    std::vector<std::string> lines;
    if (QuestSystemManager::Instance().LoadTalkDialogLines(name, lines))
        for (const std::string& line : lines) AddText(line, kDlgColourText, 0);
    else
        AddText(questworld::Text(kDlgTextNoDialogue), kDlgColourText, 0);
    UpdatePageButtons();
}

// Builds the page for a dialog id and hands its ownership to the caller. The page keeps only a
// plain pointer to the host, so the host has to outlive it.
std::unique_ptr<CUIBase> CreateNewQuestPage(CUINpcQuest* host, int32_t id, int x, int y, int width,
                                            int height) {
    switch (id) {
        case 137:
        case 255:
            return std::make_unique<CUIQuestDlg_Request>(host, id, x, y, width, height);
        case 143:
        case 259:
            return std::make_unique<CUIQuestDlg_Complete>(host, id, x, y, width, height);
        case 144:
        case 145:
        case 260:
        case 261:
            return std::make_unique<CUIQuestDlg_SubQuest>(host, id, x, y, width, height);
        // Every id not listed above becomes a plain text page, so a page that needs rewards or a
        // talk file must have its own case here.
        default:
            return std::make_unique<CUIQuestDlg_Normal>(host, id, x, y, width, height);
    }
}
