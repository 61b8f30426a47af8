/*
 * Builds and runs the older completion page: one list holds the quest's closing text, blank rows
 * over which the reward icons are drawn, and the money, experience and special reward lines. Show
 * loads all this from the quest held by id, and Draw works out through PlaceRewardRows which icons
 * the scrolled list has room for. The mouse methods test against those same places, so a click
 * follows what was last drawn. A release on control 3 checks the number of picked rewards and, in
 * recharge mode, the pick from window 116 before the quest manager gets the request; control 1
 * refuses.
 */
#include <algorithm>
#include <string>

#include "core/HalixException.h"
#include "core/HalixID2.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "tables/CItemScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "windows/quest/CUINpcQuest.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/quest/QuestWorld.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kCompleteCompleteControls = 4;
constexpr int32_t kCompleteColourText = 21;
constexpr int32_t kCompleteTextMoney = 205;
constexpr int32_t kCompleteTextCountUnit = 1100003;
constexpr int32_t kCompleteTextPickRewards = 11013;
constexpr int32_t kCompleteRechargeWindow = 116;
constexpr int32_t kCompleteSpecialRecharge = 204;
constexpr int32_t kCompleteRechargeValue = 4;
// FillRewards adds this many blank rows per reward and PlaceRewardRows steps by the same number,
// so icons and rows stay aligned.
constexpr int kCompleteRowsPerReward = 3;
constexpr uint32_t kCompleteNameColour = 0xFF000000;
constexpr int32_t kCompleteEffectId = 3;
constexpr int32_t kCompleteEffectSubtype = 83;

}  // namespace

CUINpcQuestComplete::CUINpcQuestComplete(CUINpcQuest* host, int32_t id, int x, int y, int width, int height)
    : CUINpcQuestBase(host, id, kCompleteCompleteControls, x, y, width, height) {}

CUINpcQuestComplete::~CUINpcQuestComplete() = default;

int32_t CUINpcQuestComplete::DistanceNpc() const {
    const QuestSystem* quest = GetQuest();
    return quest ? quest->GetRecord()->GetEndNpcId() : -1;
}

void CUINpcQuestComplete::OnOutOfRange() {
    // Walking away leaves the quest in the same state as a release on control 1.
    if (QuestSystem* quest = GetQuest()) quest->SetState(QuestSystem::kCompletionRefused);
}

// m_pHoverItem points into m_Items without owning anything, so it has to be dropped whenever the
// items are freed. The two recharge fields are not touched here.
void CUINpcQuestComplete::ClearRewards() {
    for (auto& item : m_Items) item.reset();
    std::fill(std::begin(m_Selected), std::end(m_Selected), 0);
    for (RowPlace& row : m_Rows) row.enabled = false;
    m_MoneyLine.clear();
    m_ExpLine.clear();
    m_RewardCount = 0;
    m_ChoiceCount = 0;
    m_pHoverItem = nullptr;
}

void CUINpcQuestComplete::Show() {
    m_Visible = 1;
    QuestSystem* quest = GetQuest();
    if (!quest) {
        HalixException(10, "CUINpcQuestComplete::Activate", "no function info");
        Hide();
        return;
    }
    CUIControlListBox* list = GetTextList();
    if (!list) return;
    list->Clear();
    ClearRewards();
    std::string text;
    quest->LoadDialogText(text);
    if (!text.empty()) AddText(text, kCompleteColourText, 0);
    // Taken before the separator is added, so reward 0 is drawn on the separator's own row and
    // reward i three rows further down for each i. Taken later, the icons would no longer match
    // their blank rows.
    m_FirstRewardRow = list->GetRowCount();
    AddSeparator();
    FillRewards();
    CheckRechargeReward();
    list->SetTopRow(0);
}

// Adds the blank reward rows ahead of the money, experience and special lines. PlaceRewardRows
// relies on that order, because it expects the rewards to start at m_FirstRewardRow with no text
// between them.
void CUINpcQuestComplete::FillRewards() {
    const QuestSystem* quest = GetQuest();
    if (!quest) return;
    const QuestDataRecord& definition = *quest->GetRecord();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const std::vector<QuestRewardItem>& rewards = definition.GetRewardItems();
    // The page has six reward rows; further rewards are not shown.
    const int shown = static_cast<int>(std::min<size_t>(rewards.size(), kRewardRows));
    for (int i = 0; i < shown; ++i) {
        const QuestRewardItem& reward = rewards[static_cast<size_t>(i)];
        // The item may be null, when there is no catalogue or it could not be created. It still
        // takes its index and its three rows, and Draw skips it.
        m_Items[i].reset(catalogue ? catalogue->CreateItemFromID(HalixID2(
                                         static_cast<uint32_t>(reward.itemType), static_cast<uint32_t>(i)))
                                   : nullptr);
        if (HalixItem* item = m_Items[i].get()) {
            // A count above the item's maximum stack is not written, so the item keeps the stack
            // it was created with.
            if (item->GetAttribute(kItemAttrMaxStack) >= reward.count)
                item->SetAttribute(kItemAttrStack, reward.count);
            // The clamp keeps the loop within kMaxOptions entries whatever count the record holds,
            // negative ones included.
            for (int k = 0; k < std::clamp(reward.optionCount, 0, QuestRewardItem::kMaxOptions); ++k)
                item->SetAttribute(reward.options[static_cast<size_t>(k)].first,
                                   reward.options[static_cast<size_t>(k)].second);
        }
        for (int r = 0; r < kCompleteRowsPerReward; ++r) AddSeparator();
    }
    m_RewardCount = shown;
    // With 3 rewards and a choice count of 3, all three flags are set below and ToggleReward
    // ignores clicks. With 3 rewards and a count of 1 no flag is set, and the player has to pick.
    m_ChoiceCount = definition.GetRewardChoiceCount();
    // All rewards are given: the flags of the rows that hold one.
    if (m_RewardCount > 0 && m_ChoiceCount == m_RewardCount)
        std::fill(m_Selected, m_Selected + m_RewardCount, 1);
    QuestSystemManager& manager = QuestSystemManager::Instance();
    if (definition.GetRewardMoney() != 0) {
        const std::string money = questworld::Text(kCompleteTextMoney);
        // The same text stands before the colon as the label and after the amount as the unit.
        m_MoneyLine =
            questworld::Format("%s : %u %s", money.c_str(), definition.GetRewardMoney(), money.c_str());
        AddText(m_MoneyLine, kCompleteColourText, 0);
    }
    manager.BuildExpLine(definition, m_ExpLine);
    if (!m_ExpLine.empty()) AddText(m_ExpLine, kCompleteColourText, 0);
    std::string special;
    QuestSystemManager::BuildSpecialRewardLine(definition, special);
    if (!special.empty()) AddText(special, kCompleteColourText, 0);
}

void CUINpcQuestComplete::CheckRechargeReward() {
    const QuestSystem* quest = GetQuest();
    if (!quest) return;
    const QuestSpecialReward& special = quest->GetRecord()->GetSpecialReward();
    if (special.kind != kCompleteSpecialRecharge || special.value != kCompleteRechargeValue) return;
    // Set before the window manager is looked up, so OnLButtonUp asks for a pick even when window
    // 116 could not be opened.
    m_RechargeMode = true;
    CUIWindowMgr* windows = m_pHost ? m_pHost->GetWindows() : nullptr;
    if (!windows) return;
    windows->OpenWindowById(kCompleteRechargeWindow, 0);
    // The window picks for the quest only beside its end NPC; without it, it opens as it is.
    const SceneGraphEntity* endNpc = FindNpc(quest->GetRecord()->GetEndNpcId());
    if (const auto& pick = GetQuestHooks().startRechargePick;
        pick && endNpc && windows->IsWindowOpen(kCompleteRechargeWindow))
        pick(endNpc->GetSceneKey());
}

int CUINpcQuestComplete::CountSelected() const {
    // Counted afresh from the 0 or 1 flags on each call, so there is no running total to keep in
    // step.
    return static_cast<int>(std::count(std::begin(m_Selected), std::end(m_Selected), 1));
}

// With fewer than two to choose, a click moves the mark to the clicked row. With more, it switches
// that row on or off up to the limit: if 2 of 3 may be picked and rows 0 and 1 are marked, a click
// on row 2 is ignored until one of them is clicked off.
void CUINpcQuestComplete::ToggleReward(int row) {
    if (row < 0 || row >= m_RewardCount || row >= kRewardRows || m_ChoiceCount >= m_RewardCount) return;
    if (m_ChoiceCount < 2) {
        std::fill(std::begin(m_Selected), std::end(m_Selected), 0);
        m_Selected[row] = 1;
    } else if (m_Selected[row]) {
        m_Selected[row] = 0;
    } else if (CountSelected() < m_ChoiceCount) {
        m_Selected[row] = 1;
    }
}

bool CUINpcQuestComplete::OnLButtonDown() {
    {
        // The mark changes on the press, not the release, and a row scrolled out of the list is
        // disabled and cannot be hit. The base handler still gets the press afterwards.
        if (const InputDeviceClass* input = InputDeviceClass::GetInstance())
            for (int row = 0; row < kRewardRows; ++row)
                if (m_Rows[row].enabled && IsPointInRect(input->GetMouseX(), input->GetMouseY(),
                                                         m_Rows[row].x, m_Rows[row].y, kRowSize, kRowSize))
                    ToggleReward(row);
    }
    return CUINpcQuestBase::OnLButtonDown();
}

bool CUINpcQuestComplete::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released < 0) return false;
    QuestSystem* quest = GetQuest();
    if (released == 1) {
        if (quest) quest->SetState(QuestSystem::kCompletionRefused);
        CloseHost();
        return true;
    }
    if (released != 3 || !quest) return true;
    QuestSystemManager& manager = QuestSystemManager::Instance();
    // A wrong number of picks shows a message with the required count and leaves the page open.
    if (m_ChoiceCount > 0 && CountSelected() != m_ChoiceCount) {
        manager.ShowQuestMessage(questworld::Format("%d %s ", static_cast<int>(m_ChoiceCount),
                                                    questworld::Text(kCompleteTextCountUnit).c_str()) +
                                 questworld::Text(kCompleteTextPickRewards));
        return false;
    }
    // The flags go to the quest before the recharge check, so each further attempt while the page
    // waits writes them again.
    if (m_ChoiceCount > 0) quest->SetChosenRewardsFromFlags(m_Selected, kRewardRows);
    CUIWindowMgr* windows = m_pHost ? m_pHost->GetWindows() : nullptr;
    if (m_RechargeMode) {
        // The killer is chosen in the recall window; once it is closed, the row it kept selected is the
        // pick. Without one the page waits, keeping the choice of an earlier completion.
        if (windows && windows->IsWindowOpen(kCompleteRechargeWindow)) return false;
        if (const auto& selection = GetQuestHooks().rechargeSelection)
            if (const int32_t choice = selection(); choice != 0) m_RechargeChoice = choice;
        // Both 0 and -1 mean that nothing was picked; -1 is the value the field starts with.
        if (m_RechargeChoice == 0 || m_RechargeChoice == -1) return false;
    }
    // The last recall choice stays with the page and goes with every later completion.
    manager.RequestComplete(quest, m_RechargeChoice);
    CloseHost();
    if (CPlayer* player = CPlayer::GetLocalPlayer())
        Services().Skills().PlayEtcEffect(player, kCompleteEffectId, kCompleteEffectSubtype);
    return true;
}

bool CUINpcQuestComplete::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    // Looked up anew on each move, so leaving an icon also ends its tooltip.
    m_pHoverItem = nullptr;
    if (const InputDeviceClass* input = InputDeviceClass::GetInstance())
        for (int row = 0; row < kRewardRows; ++row)
            if (m_Rows[row].enabled && IsPointInRect(input->GetMouseX(), input->GetMouseY(), m_Rows[row].x,
                                                     m_Rows[row].y, kRowSize, kRowSize))
                m_pHoverItem = m_Items[row].get();
    return IsMouseOver();
}

void CUINpcQuestComplete::Hide() {
    m_Visible = 0;
    SetQuest(nullptr);
    // CheckRechargeReward only sets this flag, so without the reset the next quest shown here
    // would wait for a pick too.
    m_RechargeMode = false;
}

void CUINpcQuestComplete::PlaceRewardRows() {
    for (RowPlace& row : m_Rows) row.enabled = false;
    const CUIControlListBox* list = GetTextList();
    if (!list) return;
    const int top = list->m_TopRow;
    const int visible = list->GetVisibleRowCount();
    const int first = m_FirstRewardRow;
    if (first >= top + visible) return;
    // Rounds up to the first reward whose top row has not scrolled off. With first 4 and top 6
    // this gives (6 - 4 + 2) / 3 = 1, and reward 1 starts at row 7. A reward that has lost only
    // its first row is left out as a whole.
    int i = first >= top ? 0 : (top - first + kCompleteRowsPerReward - 1) / kCompleteRowsPerReward;
    // Falling back to 0 places nothing: the list is then scrolled past first, so no visible row
    // can equal it.
    if (i > kRewardRows) i = 0;
    const int step = list->m_FontHeight + list->m_RowGap;
    int y = list->m_Y + list->m_TopOffset;
    for (int j = top; j < top + visible && i < m_RewardCount && i < kRewardRows; ++j, y += step) {
        if (j >= first && j == first + kCompleteRowsPerReward * i) {
            // With top 0, first 4 and a step of 15, reward 0 lies 4 * 15 + 5 = 65 pixels below the
            // list's first row.
            m_Rows[i] = {list->m_X, y + 5, true};
            ++i;
        }
    }
}

void CUINpcQuestComplete::Draw() {
    CUINpcQuestBase::Draw();
    // Done after the base has drawn the list and before the icons, which have to lie over its
    // blank rows.
    PlaceRewardRows();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CUIControlListBox* list = GetTextList();
    if (!catalogue || !list) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    FontClass* fonts = FontClass::GetInstance();
    for (int row = 0; row < kRewardRows; ++row) {
        HalixItem* item = m_Items[row].get();
        if (!m_Rows[row].enabled || !item) continue;
        const int x = m_Rows[row].x, y = m_Rows[row].y;
        if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item))) {
            const RECT source{0, 0, kRowSize, kRowSize};
            if (m_Selected[row])
                batcher.DrawTextureRect(icon, &source, x, y, 2);
            else
                batcher.DrawTextureRectColorEx(icon, &source, x, y, 128, 255, 255, 255, 2, 0.0f, 1.0f);
        }
        if (!fonts) continue;
        const std::string name = item->GetItemName();
        // The name starts 20 pixels right of the 32 pixel icon and ends at the list's right edge,
        // since x is the list's own left edge.
        fonts->DrawTextInRect(2, RECT{x + 52, y, x + list->m_Width, y + kRowSize}, 1, kCompleteNameColour, 2,
                              0, name.c_str());
        if (item->GetCurStack() >= 2)
            fonts->PutStringToRect(2, RECT{x + 2, y + 20, x + 32, y + 30}, 7, FontClass::kWhite, 2, "%d",
                                   item->GetCurStack());
    }
    // Comes last so that the tooltip lies over the rows.
    if (m_pHoverItem) catalogue->ShowItemToolTip(m_pHoverItem, 0, 0, 0, 0, 0);
}
