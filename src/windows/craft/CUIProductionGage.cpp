/*
 * Plays back a production run as a gauge that rises and falls step by step. Show prepares the
 * recipe's target and action items, StartSteps turns the reply into running totals, and Update
 * calls Advance to derive fill, moving segment and texts from the time since m_StartTime, which
 * Draw then paints. StartRedBox, ShowActionResult and SetPenalty bring in the red-box event,
 * during which the gauge opens, places and closes the action window. Once the run is finished,
 * Update opens the item window.
 */
#include "windows/craft/CUIProductionGage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/ServiceHub.h"
#include "entity/NetEntityClass2.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "platform/win32/Time.h"
#include "tables/CExpTable.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CUIProductionAction.h"
#include "windows/craft/CUIProductionItem.h"

namespace {

constexpr int32_t kGaugeBonusAttr = 122;
constexpr int32_t kGaugeGroupAttr = 88;
// Both ends count, so the bonus of five tool slots is summed.
constexpr int kGaugeFirstTool = 23, kGaugeLastTool = 27;
constexpr uint32_t kGaugeBlack = 0xFF000000, kGaugeRed = 0xFFFF0000, kGaugeGreen = 0xFF00FF00,
                   kGaugeBlue = 0xFF0000FF;
// The crafting value of a craft level: the first of the level record's six values.
constexpr size_t kGaugeCraftValueWord = 2;

// Craft types 7 and 8 get neither zone lamps nor the step text.
bool GaugeHasZones(int32_t craftType) {
    return craftType != 7 && craftType != 8;
}

// Sums are built in 64 bits and cut back here, so an extreme value stops at the 32-bit limit
// instead of wrapping.
int32_t GaugeClamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Packs the message by hand, so that struct padding and the machine's byte order stay out of it.
// After the count byte, each entry holds type and id with the lowest byte first, then inven, slot
// and count. Unused entries are written too, which keeps the length the same for every request.
std::array<uint8_t, ProductionActionRequest::kSize> ProductionActionRequest::Bytes() const {
    std::array<uint8_t, kSize> out{};
    out[0] = count;
    for (size_t i = 0; i < kEntries; ++i) {
        uint8_t* at = out.data() + 1 + i * kEntrySize;
        const Entry& e = entries[i];
        for (int b = 0; b < 4; ++b) {
            at[b] = static_cast<uint8_t>(e.itemType >> (8 * b));
            at[4 + b] = static_cast<uint8_t>(e.itemId >> (8 * b));
        }
        at[8] = e.inven;
        at[9] = e.slot;
        at[10] = e.count;
    }
    return out;
}

// The value is clamped at both ends before it turns round, so the step need not divide 255. With
// step 13, a rising 247 would become 260, is held at 255, and the next call returns 242.
int CUIProductionGage::Pulse::Step(int step) {
    alpha += rising ? step : -step;
    if (alpha <= 0) {
        alpha = 0;
        rising = true;
    } else if (alpha >= 255) {
        alpha = 255;
        rising = false;
    }
    return alpha;
}

CUIProductionGage::CUIProductionGage(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    // Kept before the move below, so that the stored rectangle is the one loaded from the layout.
    m_Layout.Keep(*this);
    m_DragX = m_X;
    m_DragY = m_Y;
    CraftMoveWindow(*this, g_UIScreenWidth / 2 - m_Width / 2, g_UIScreenHeight / 2 + 20);
}

CUIProductionGage::~CUIProductionGage() = default;

CUIProductionGage* CUIProductionGage::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CUIProductionGage*>(windows->FindWindowById(kWindowId)) : nullptr;
}

uint32_t CUIProductionGage::Now() const {
    return win32::timeGetTime();
}

// Takes the channel by reference and zeroes it, so a second call does nothing and the member no
// longer names a stopped sound.
void CUIProductionGage::StopSound(int32_t& channel, float fadeSeconds) {
    if (channel == 0) return;
    Services().Sound().StopInterfaceSound(channel, fadeSeconds);
    channel = 0;
}

// Loads what depends on the recipe: target, action items, points per step and the matching texts.
// A recipe without an info record changes none of these, and the lamps are then laid out for the
// m_Recipe already set.
void CUIProductionGage::SetupRecipe(int32_t recipe) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    int64_t bonus = 0;
    for (int slot = kGaugeFirstTool; slot <= kGaugeLastTool && slots; ++slot)
        if (const HalixItem* tool = slots->GetItem(0, slot)) bonus += tool->GetAttribute(kGaugeBonusAttr);
    const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
    const ItemRecipeInfoRecord* info = craft ? craft->FindRecipeInfo(recipe) : nullptr;
    if (info) {
        m_ActionItemCount = info->m_GaugeValue;
        CraftSetText(*this, kTarget, CraftFormat("%s : %d", GameText(kTargetText), info->m_GaugeLength),
                     kGaugeBlack);
        m_Target = info->m_GaugeLength;
        m_Recipe = recipe;
        if (const CItemScript* script = CraftItemScript(recipe)) {
            int32_t group = -1;
            script->m_Attributes.Find(kGaugeGroupAttr, &group);
            // Found actions are packed from the front: if only actions 1, 3 and 4 have records,
            // they take indexes 0, 1 and 2. The button number is therefore not the action number;
            // the item's key keeps the link.
            size_t next = 0;
            for (int32_t action = 1; action <= 4; ++action) {
                const int32_t key = CCraftActionTable::MakeKey(group, action);
                const CraftActionRecord* record = craft->FindCraftAction(key);
                if (!record) continue;
                ProductionActionItem& item = m_ActionItems[next++];
                item.icon = CraftIconOf(record->m_IconItemType);
                item.key = key;
                item.itemType = record->m_IconItemType;
            }
        }
        const NetEntityClass2* player = CraftLocalPlayer();
        CExpTable levels(CraftDataFolder().c_str());
        const ExpEntry* level = levels.GetLevelRecord(player ? player->GetCraftLevel() : 0);
        const int64_t value = (level ? static_cast<int32_t>(level->words[kGaugeCraftValueWord]) : 0) + bonus;
        // The recipe's limit caps what a step is worth, but the text shows the uncapped value. A
        // level value of 120 with a tool bonus of 30 and a limit of 100 shows 150 and gives 100
        // points per step.
        m_StepPoints = GaugeClamp32(std::min<int64_t>(info->m_CounterLimit, value));
        CraftSetText(*this, kStepValue, CraftFormat("%d", GaugeClamp32(value)));
        CraftSetText(*this, kMaxStepValue, CraftFormat("%d", info->m_CounterLimit));
    }
    LayoutZoneLamps();
}

void CUIProductionGage::Show() {
    CUIBase::Show();
    m_StartTime = Now();
    m_PenaltyOffset = 0;
    // -1 means that no penalty is scheduled; Advance skips the penalty code until SetPenalty names
    // a step.
    m_PenaltyStep = -1;
    m_EventStep = 0;
    m_LostPoints = 0;
    if (const NetEntityClass2* player = CraftLocalPlayer()) {
        std::string level;
        FontClass::FormatMoney(level, player->GetCraftLevel());
        CraftSetText(*this, kCraftLevel, level);
        const char* sound = "product_piece.wav";
        switch (player->GetCraftType()) {
            case 7:
                sound = "product_accessory.wav";
                break;
            case 8:
                sound = "product_magic.wav";
                break;
            case 5:
                sound = "product_weapon.wav";
                break;
            default:
                break;
        }
        // A run started again must not leave the earlier loop playing.
        StopSound(m_ProductionSound, 0.0f);
        m_ProductionSound = Services().Sound().PlayInterfaceSound(sound, true);
    }
    m_Finished = 0;
    // Runs again even for the same recipe, because the worn tools and the craft level may have
    // changed since the last run.
    SetupRecipe(m_Recipe);
}

// Byte 1 of the reply is the step count and the step bytes start at byte 2; 1 is a rising step and
// any other value a falling one. The size is checked against the whole reply before a byte is
// read.
void CUIProductionGage::StartSteps(const uint8_t* reply, size_t size) {
    m_StepKinds.fill(0);
    m_Cumulative.fill(0);
    if (!reply || size < kStartReplySize) return;
    // The body holds at most 100 step bytes.
    const int n = std::min<int>(reply[1], kMaxSteps);
    for (int i = 0; i < n; ++i) m_StepKinds[static_cast<size_t>(i)] = reply[2 + i] == 1 ? 1 : 2;
    m_StepCount = n;
    m_StartTime = Now();
    const int64_t half = m_StepPoints / 2;
    int64_t sum = 0;
    // Each slot holds the total after that step. A rise adds the full points, a fall takes half of
    // them and stops at 0: with 100 points, one rise and three falls give 100, 50, 0, 0. Advance
    // relies on these totals, so it does not have to add up steps on each frame.
    for (int i = 0; i < n; ++i) {
        if (m_StepKinds[static_cast<size_t>(i)] == 1)
            sum += m_StepPoints;
        else
            sum = sum >= half ? sum - half : 0;
        m_Cumulative[static_cast<size_t>(i)] = GaugeClamp32(sum);
    }
}

// Starts two clocks at the same moment: m_RedBoxStart limits the event and m_RedBoxTime limits how
// long the result mark stays. The looping sound runs until UpdateTimers or Hide stops it, and an
// earlier loop is stopped first because its channel number is about to be overwritten.
void CUIProductionGage::StartRedBox(int32_t actionNumber, int32_t eventStep) {
    m_RedBoxStart = Now();
    m_RedBoxActive = true;
    m_RedBoxKey = CCraftActionTable::MakeKey(CraftPlayerType(), actionNumber);
    m_EventStep = eventStep;
    m_RedBoxTime = m_RedBoxStart;
    StopSound(m_RedBoxSound, 0.0f);
    m_RedBoxSound = Services().Sound().PlayInterfaceSound("redbox_item.wav", true);
}

// A verdict of -1 is a success and any other value a failure. Draw picks the mark from the stored
// 1 or 2.
void CUIProductionGage::ShowActionResult(int32_t verdict) {
    m_ActionResult = verdict == -1 ? 1 : 2;
    CraftSound(verdict == -1 ? "success_item.wav" : "fail_item.wav");
}

// The penalty is only scheduled here: an event at step 4 takes effect once the step index reaches
// 7. Clearing m_PenaltyApplied arms it for a single use.
void CUIProductionGage::SetPenalty(int32_t verdict) {
    m_Penalty = verdict;
    m_PenaltyStep = m_EventStep + 3;
    m_PenaltyApplied = 0;
}

// Penalties add up in m_PenaltyOffset, which Advance subtracts from the totals. The lost mark
// stands where the gauge was before this penalty: with a total of 300, an offset of 20 and a
// penalty of 50, the offset becomes 70 and the mark 300 - 70 + 50 = 280.
void CUIProductionGage::ApplyPenalty() {
    if (m_Penalty > 0) {
        m_PenaltyOffset = GaugeClamp32(static_cast<int64_t>(m_PenaltyOffset) + m_Penalty);
        if (m_PenaltyStep > 0 && m_PenaltyStep <= m_StepCount)
            m_LostPoints =
                GaugeClamp32(static_cast<int64_t>(m_Cumulative[static_cast<size_t>(m_PenaltyStep - 1)]) -
                             m_PenaltyOffset + m_Penalty);
    }
    // Set for a verdict of 0 or less as well; otherwise Advance would call this again on each
    // later frame.
    m_PenaltyApplied = 1;
}

// Zone bounds are millionths of the bar's width: a start of 400000 and a width of 200000 put the
// two middle lamps about 200 and 300 pixels along a 500-pixel bar. The outer lamps stand at the
// bar's ends, and all four rest on its top edge.
void CUIProductionGage::LayoutZoneLamps() {
    const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
    const ItemRecipeInfoRecord* info = craft ? craft->FindRecipeInfo(m_Recipe) : nullptr;
    const CUIControlBase* bar = GetControl(kBar);
    if (!info || !bar) return;
    const double bound1 = info->m_ZoneStart * 0.000001 * bar->m_Width;
    const double bound2 =
        (static_cast<double>(info->m_ZoneStart) + info->m_ZoneWidth) * 0.000001 * bar->m_Width;
    for (int k = 0; k < 4; ++k) {
        CUIControlBase* lamp = GetControl(kFirstLamp + k);
        if (!lamp) continue;
        // The half of an odd lamp is cut to whole pixels before it is subtracted.
        const double half = lamp->m_Width / 2;
        const double barX = bar->m_X;
        double x = barX - half;
        if (k == 1) x = bound1 + barX - half;
        if (k == 2) x = bound2 + barX - half;
        if (k == 3) x = barX + bar->m_Width - half;
        lamp->SetPosition(static_cast<int>(std::clamp(x, -1e9, 1e9)), bar->m_Y - lamp->m_Height);
    }
}

// Step and position come from the elapsed time, not from a count of frames, so the gauge runs
// equally fast at any frame rate. The quotient by kStepMs picks the step and the remainder places
// the moving segment within it.
void CUIProductionGage::Advance() {
    const uint32_t elapsed = Now() - m_StartTime;
    int stepIndex = static_cast<int>(std::min<uint32_t>(elapsed / kStepMs, INT32_MAX));
    const uint32_t rem = elapsed % kStepMs;
    if (!m_Finished) {
        // Each step counts as three seconds in the text: with ten steps it counts up to 30 and
        // stays there.
        const int total = m_StepCount * 3;
        CraftSetText(*this, kElapsed,
                     CraftFormat("%d%s(%d%s)", std::min<int>(static_cast<int>(elapsed / 1000), total),
                                 GameText(kSecondsText), total, GameText(kSecondsText)));
    }
    // Frames can be farther apart than a step: a step index past the penalty step still applies it.
    if (m_PenaltyStep != -1) {
        if (stepIndex >= m_PenaltyStep && !m_PenaltyApplied) ApplyPenalty();
        // The lost mark is visible only during the penalty step itself.
        if (stepIndex >= m_PenaltyStep + 1) m_LostPoints = 0;
    }
    m_SegmentControl = -1;
    m_SegmentWidth = 0;
    const CUIControlBase* bar = GetControl(kBar);
    if (bar) {
        // An index equal to m_StepCount means that the steps have run out. Capping it there keeps
        // stepIndex - 1 on the last total.
        stepIndex = std::min(stepIndex, m_StepCount);
        const double scale = m_Target > 0 ? static_cast<double>(bar->m_Width) / m_Target : 0.0;
        const int32_t half = m_StepPoints / 2;
        int64_t base = 0;
        if (stepIndex > 0) {
            const int32_t reached = m_Cumulative[static_cast<size_t>(stepIndex - 1)];
            // The offset is cut to the total reached, so base cannot fall below 0: a total of 40
            // with an offset of 60 leaves an offset of 40.
            if (m_PenaltyOffset > reached) m_PenaltyOffset = reached;
            base = static_cast<int64_t>(reached) - m_PenaltyOffset;
        }
        int32_t fill = static_cast<int32_t>(std::clamp<double>(std::trunc(base * scale), 0, bar->m_Width));
        int64_t shown = base;
        const int32_t craftType = CraftPlayerType();
        // Once finished with steps left over, the gauge is held full at the target, whatever the
        // remaining steps contain.
        if (m_Finished && stepIndex < m_StepCount) {
            fill = bar->m_Width;
            m_LostPoints = 0;
            shown = m_Target;
        } else if (stepIndex < m_StepCount && m_StepKinds[static_cast<size_t>(stepIndex)] == 1) {
            // A rise grows evenly from base: halfway through a 100-point step, with target 1000
            // and a 500-pixel bar, it adds 50 points or 25 pixels. A segment that would pass the
            // bar's end is cut there and finishes the run early.
            const double ramp = static_cast<double>(m_StepPoints) * rem / kStepMs;
            int32_t segment =
                static_cast<int32_t>(std::clamp<double>(std::trunc(ramp * scale), 0, bar->m_Width));
            if (fill + segment > bar->m_Width) {
                segment = bar->m_Width - fill;
                m_Finished = 1;
            }
            m_SegmentControl = kRisingSegment;
            m_SegmentX = bar->m_X + fill;
            m_SegmentWidth = segment;
            shown = static_cast<int64_t>(std::trunc(base + ramp));
            if (GaugeHasZones(craftType))
                CraftSetText(*this, kStepText,
                             CraftFormat("%s(%d)", GameText(kRisingText), GaugeClamp32(shown)), kGaugeBlue);
        } else if (stepIndex < m_StepCount) {
            const double ramp = static_cast<double>(half) * rem / kStepMs;
            const int32_t d =
                static_cast<int32_t>(std::clamp<double>(std::trunc(ramp * scale), 0, bar->m_Width));
            // The fill gives up d pixels and the falling segment covers exactly those, so a fill
            // of 200 with d at 30 is drawn as 170 plus 30. If fewer than d pixels are left, the
            // bar is simply empty.
            if (fill >= d) {
                m_SegmentControl = kFallingSegment;
                m_SegmentX = bar->m_X + fill - d;
                m_SegmentWidth = d;
                fill -= d;
                shown = static_cast<int64_t>(std::trunc(base - ramp));
            } else {
                fill = 0;
            }
            if (GaugeHasZones(craftType))
                CraftSetText(*this, kStepText,
                             CraftFormat("%s(%d)", GameText(kFallingText), GaugeClamp32(shown)), kGaugeRed);
        } else {
            if (GaugeHasZones(craftType)) CraftSetText(*this, kStepText, "");
            // Running out of steps ends the run even when the target was not reached.
            m_Finished = 1;
        }
        m_Fill = fill;
        m_ShownValue = GaugeClamp32(shown);
    }
    // The red-box action window opens 2 s into the event.
    if (m_pWindows && m_pWindows->FindWindowById(kActionWindowId) && m_RedBoxActive) {
        const uint32_t since = Now() - m_RedBoxStart;
        const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
        const CraftActionRecord* record = craft ? craft->FindCraftAction(m_RedBoxKey) : nullptr;
        if (since <= kRedBoxMs && since >= kActionOpenMs && !m_pWindows->IsWindowOpen(kActionWindowId) &&
            !m_Finished && record) {
            m_pWindows->OpenWindowById(kActionWindowId, 0);
            // SetAction must follow the opening, because the action window's Show resets its icon.
            if (CUIProductionAction* action = CUIProductionAction::Find(m_pWindows))
                action->SetAction(CraftIconOf(record->m_IconItemType), record->m_Description);
            PlaceActionWindow();
        }
    }
}

// Centres the action window above the gauge with its bottom edge on the gauge's top: for a gauge
// at x 300 and 400 wide, a window 200 wide goes to x 400.
void CUIProductionGage::PlaceActionWindow() {
    CUIBase* action = m_pWindows ? m_pWindows->FindWindowById(kActionWindowId) : nullptr;
    if (action) CraftMoveWindow(*action, m_X + (m_Width - action->m_Width) / 2, m_Y - action->m_Height);
}

void CUIProductionGage::UpdateTimers() {
    if (!m_pWindows || !m_pWindows->FindWindowById(kActionWindowId)) return;
    const uint32_t now = Now();
    // This branch also runs on each frame without an event, so what it does must bear repeating.
    // Clearing m_ActionPending lets the next event send a request.
    if (!m_RedBoxActive || now - m_RedBoxStart >= kRedBoxMs) {
        m_RedBoxActive = false;
        m_RedBoxKey = 0;
        m_ActionPending = false;
        StopSound(m_RedBoxSound, 0.0f);
        if (m_pWindows->IsWindowOpen(kActionWindowId)) m_pWindows->CloseWindowById(kActionWindowId);
    }
    // Once the event's time is over, a verdict that comes late is wiped at the next frame.
    if (now - m_RedBoxTime > kResultMarkMs) {
        m_ActionResult = 0;
        m_RedBoxTime = 0;
    }
}

// Advance goes first because it sets m_Finished. UpdateTimers goes last, so that it sees
// m_RedBoxActive cleared and closes the action window in the same call that opens the item window.
void CUIProductionGage::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    Advance();
    if (m_Finished && m_pWindows) {
        CUIBase* item = m_pWindows->FindWindowById(kItemWindowId);
        if (item && !m_pWindows->IsWindowOpen(kItemWindowId)) {
            m_RedBoxActive = false;
            m_pWindows->OpenWindowById(kItemWindowId, 0);
            CraftMoveWindow(*item, m_X + (m_Width - item->m_Width) / 2,
                            m_Y + (m_Height - item->m_Height) / 2);
        }
    }
    UpdateTimers();
}

// Gathers stacks until the needed number is covered: for 300, stacks of 200 and 150 give entries
// of 200 and 100. The result goes to out, and false means that it must not be sent.
bool CUIProductionGage::BuildActionRequest(int k, ProductionActionRequest& out) const {
    out = ProductionActionRequest();
    if (k < 0 || k >= 4) return false;
    const int32_t type = m_ActionItems[static_cast<size_t>(k)].itemType;
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    int32_t needed = m_ActionItemCount;
    if (type != 0 && slots) {
        for (HalixItem* stack : slots->CollectItemsOfType(static_cast<uint32_t>(type), INT_MAX)) {
            if (needed <= 0 || out.count >= ProductionActionRequest::kEntries) break;
            // The count travels in one byte, so a single stack supplies at most 255.
            const int32_t take = std::clamp<int32_t>(std::min(stack->GetCurStack(), needed), 0, 255);
            if (take <= 0) continue;
            ProductionActionRequest::Entry& e = out.entries[out.count++];
            e.itemType = stack->GetID().m_Type;
            e.itemId = stack->GetID().m_ID;
            e.inven = static_cast<uint8_t>(stack->GetInven());
            e.slot = static_cast<uint8_t>(stack->GetSlot());
            e.count = static_cast<uint8_t>(take);
            needed -= take;
        }
    }
    // Ten entries go out even when they fall short; only stacks running out first send nothing.
    if (needed > 0 && out.count < ProductionActionRequest::kEntries) {
        if (const CItemScript* script = CraftItemScript(type))
            Services().Chat().AddSystemMessage((script->m_Name + GameText(kNotEnoughText)).c_str(), 12);
        return false;
    }
    return true;
}

bool CUIProductionGage::OnLButtonDown() {
    PressFirstControl(kTitleBar, m_DragX, m_DragY);
    return false;
}

bool CUIProductionGage::OnLButtonUp() {
    int taken = -1;
    for (int index = 0; index < GetControlCount() && taken < 0; ++index)
        if (CUIControlBase* control = GetControl(index); control && control->OnLButtonUp()) taken = index;
    if (taken < 0) return false;
    if (taken >= kFirstActionButton && taken < kFirstActionButton + 4) {
        CraftSound("click_item.wav");
        ProductionActionRequest request;
        // One request may be pending at a time, and only while the action window is open.
        // BuildActionRequest is tested last because it can post a chat message, which would be out
        // of place when the click does not count. If CraftSend returns false, the button stays
        // usable.
        if (!m_ActionPending && m_pWindows && m_pWindows->IsWindowOpen(kActionWindowId) &&
            BuildActionRequest(taken - kFirstActionButton, request)) {
            const auto bytes = request.Bytes();
            m_ActionPending = CraftSend(kCraftActionRequest, bytes.data());
        }
    }
    return true;
}

bool CUIProductionGage::OnMouseMove() {
    if (const CUIControlBase* title = GetControl(kTitleBar); title && title->m_Pressed) {
        FollowDragHandle(*this, title, m_DragX, m_DragY);
        // The lamps are placed by calculation and the action window is a window of its own, so
        // both have to be moved along after the controls.
        ArrangeControls();
        PlaceActionWindow();
        LayoutZoneLamps();
    }
    m_HoveredItem = 0;
    const int hovered = CraftHoveredControl(*this);
    if (hovered < 0) {
        m_HoveredControl = -1;
        return IsMouseInRect(m_X, m_Y, m_Width, m_Height);
    }
    if (hovered >= kFirstActionButton && hovered < kFirstActionButton + 4) {
        m_HoveredItem = m_ActionItems[static_cast<size_t>(hovered - kFirstActionButton)].itemType;
        // m_HoveredControl still holds the control from the previous move, so the sound plays on
        // entering a button and not while the pointer stays on it.
        if (hovered != m_HoveredControl) CraftSound("over_item.wav");
    }
    m_HoveredControl = hovered;
    return true;
}

void CUIProductionGage::DrawPulsing(int control, Pulse& pulse, int step) {
    CraftDrawImageAlpha(GetControl(control), pulse.Step(step));
}

// The lamp of the zone that holds the value pulses, and the last one pulses from the target on.
// Bounds are cut to whole percents first: a start of 455000 with a target of 2000 gives 45 * 2000
// / 100 = 900.
void CUIProductionGage::DrawZoneLamps(int32_t value) {
    m_PulsingLamp = -1;
    if (!GaugeHasZones(CraftPlayerType())) return;
    const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
    const ItemRecipeInfoRecord* info = craft ? craft->FindRecipeInfo(m_Recipe) : nullptr;
    if (!info) return;
    const int64_t bound1 = static_cast<int64_t>(info->m_ZoneStart / 10000) * m_Target / 100;
    const int64_t bound2 =
        ((static_cast<int64_t>(info->m_ZoneStart) + info->m_ZoneWidth) / 10000) * m_Target / 100;
    int pulsing = kFirstLamp + 3;
    if (value < bound1)
        pulsing = kFirstLamp;
    else if (value < bound2)
        pulsing = kFirstLamp + 1;
    else if (value < m_Target)
        pulsing = kFirstLamp + 2;
    m_PulsingLamp = pulsing;
    for (int lamp = kFirstLamp; lamp < kFirstLamp + 4; ++lamp) {
        if (lamp == pulsing) {
            DrawPulsing(lamp, m_LampPulse, 13);
        } else if (const CUIControlBase* c = GetControl(lamp)) {
            CraftDrawImage(c, c->m_X, c->m_Y, c->m_Width, c->m_Height);
        }
    }
}

void CUIProductionGage::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int k = 0; k < 4; ++k)
        CraftDrawIcon(m_ActionItems[static_cast<size_t>(k)].icon, GetControl(kFirstActionButton + k));
    HalixItemManager* items = HalixItemManager::GetInstance();
    if (m_HoveredItem > 0 && items)
        items->ShowItemTypeToolTip(static_cast<uint32_t>(m_HoveredItem), 1, 0, 0, nullptr, nullptr, 0, 0);
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // The counts are written before the control loop below, so the texts it draws are those of
    // this frame.
    for (int k = 0; k < 4; ++k) {
        const int32_t type = m_ActionItems[static_cast<size_t>(k)].itemType;
        const int32_t owned = slots && type != 0 ? slots->CountItemsOfType(static_cast<uint32_t>(type)) : 0;
        CraftSetText(*this, kFirstActionCount + k, CraftFormat("%d/%d", owned, m_ActionItemCount),
                     owned < m_ActionItemCount ? kGaugeRed : kGaugeGreen);
    }
    if (m_RedBoxActive && Now() - m_RedBoxStart <= kRedBoxMs) DrawPulsing(kRedBox, m_RedBoxPulse, 25);
    if (const CUIControlBase* bar = GetControl(kBar)) {
        const double scale = m_Target > 0 ? static_cast<double>(bar->m_Width) / m_Target : 0.0;
        // Drawn before the fill, which then covers the mark where the two overlap.
        if (const CUIControlBase* lost = GetControl(kLostMark))
            CraftDrawImage(lost, lost->m_X, lost->m_Y, static_cast<int>(std::trunc(m_LostPoints * scale)),
                           lost->m_Height);
        CraftDrawImage(bar, bar->m_X, bar->m_Y, m_Fill, bar->m_Height);
        if (const CUIControlBase* segment = GetControl(m_SegmentControl)) {
            const CUIControlBase* rising = GetControl(kRisingSegment);
            CraftDrawImage(segment, m_SegmentX, bar->m_Y, m_SegmentWidth,
                           rising ? rising->m_Height : segment->m_Height);
        }
        DrawZoneLamps(m_ShownValue);
    }
    for (int index = 0; index < GetControlCount(); ++index) {
        // Leaves out the controls that are drawn above with a computed width or pulse, or only
        // under a condition. Drawing them here as well would show them at full size or at the
        // wrong time.
        const bool own = (index >= kRisingSegment && index <= kLostMark) ||
                         (index >= kFirstLamp && index < kFirstLamp + 4) ||
                         (index >= kRedBox && index <= kFailureMark);
        if (!own) DrawControl(GetControl(index));
    }
    if (m_ActionResult == 1) DrawPulsing(kSuccessMark, m_ResultPulse, 6);
    if (m_ActionResult == 2) DrawPulsing(kFailureMark, m_ResultPulse, 6);
}

void CUIProductionGage::Hide() {
    // The production loop fades out over two seconds, while the red-box loop stops at once.
    StopSound(m_ProductionSound, 2.0f);
    StopSound(m_RedBoxSound, 0.0f);
    m_RedBoxActive = false;
    m_RedBoxKey = 0;
    if (m_pWindows && m_pWindows->IsWindowOpen(kActionWindowId)) m_pWindows->CloseWindowById(kActionWindowId);
    CUIBase::Hide();
    // A result that waited for the end of this run would otherwise never reach the bag.
    if (CUIProductionItem* item = CUIProductionItem::Find(m_pWindows); item && !item->IsVisible())
        item->ApplyResult();
}

void CUIProductionGage::KeepPositionOnResize() {
    CraftKeepPosition(*this);
}

void CUIProductionGage::ResetToLayoutPosition() {
    m_Layout.Restore(*this);
    // Only x comes from the restored layout; y goes back to the place the constructor uses, which
    // is 404 on a screen 768 pixels high.
    CraftMoveWindow(*this, m_X, g_UIScreenHeight / 2 + 20);
}
