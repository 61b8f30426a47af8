/*
 * Runs one processing recipe from display to result. Showing the window loads the recipe into the
 * product and material entries, and Update and Draw keep recounting what the bag holds. The
 * process button starts a gauge, and when that is full Update sends the request and closes the
 * window. The object keeps the wait and a copy of the materials sent, so the reply handler can
 * settle the request after the window has closed. The slot manager's request and busy marks are
 * shared with other item actions, so they are released only while this window's own wait stands.
 */
#include "windows/craft/CUIProcessingInfo.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "core/StateID.h"
#include "entity/CPlayer.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/CEntityMessageRouter.h"
#include "platform/win32/Time.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CUIProcessingList.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIGauge.h"

namespace {

void ProcessingChat(int32_t text) {
    Services().Chat().AddSystemMessage(GameText(text), 12);
}

// An entry of the item type: its icon and name.
CraftListEntry ProcessingEntryOf(int32_t type) {
    // The id is set even for a type without a script; such an entry just gets no name from here.
    CraftListEntry entry;
    entry.m_Id = type;
    entry.m_Icon = CraftIconOf(type);
    if (const CItemScript* script = CraftItemScript(type)) entry.m_Name = script->m_Name;
    return entry;
}

}  // namespace

// The output is reset before the size check, so a null or short body leaves a default reply and
// not the remains of an earlier one. The result byte is read first, then the item record.
bool ReadProcessingReply(const uint8_t* body, size_t size, ProcessingReply& out) {
    out = ProcessingReply{};
    if (!body || size < ProcessingReply::kSize) return false;
    ByteReader r(body, size);
    out.result = r.U8();
    out.product = ReadItemRecordAt(r, 1);
    return true;
}

// A layout that fails to load ends construction early, with no rectangle kept and the scroll range
// not set.
CUIProcessingInfo::CUIProcessingInfo(CUIWindowMgr* windows)
    : CUIGameWindow(windows, kWindowId, "CUIProcessingInfo"), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    m_Layout.Keep(*this);
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll))) bar->SetRange(0, 5, 5, 0);
}

CUIProcessingInfo::~CUIProcessingInfo() = default;

CUIProcessingInfo* CUIProcessingInfo::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIProcessingInfo*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Gives 0 when the control is missing or is no scroll bar, and raises a negative position to 0, so
// callers can use it in an array index without testing the lower bound.
int CUIProcessingInfo::ScrollPosition() const {
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScroll));
    return bar ? std::max(bar->m_Position, 0) : 0;
}

// Reads m_Recipe, so the recipe has to be set before Show. Everything is cleared first: an unknown
// recipe leaves an empty product, no materials and a time of 0.
void CUIProcessingInfo::LoadProcessing() {
    m_Product.Clear();
    for (CraftListEntry& material : m_Materials) material.Clear();
    m_ProcessingTime = 0;
    const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
    const ItemRecipeInfoRecord* recipe =
        craft ? craft->FindRecipeInfo(static_cast<int32_t>(m_Recipe)) : nullptr;
    if (!recipe) return;
    m_Product = ProcessingEntryOf(recipe->m_ProductType);
    m_Product.m_Value1 = recipe->m_ProcessValue1;
    m_ProcessingTime = recipe->m_ProcessValue2;
    size_t next = 0;
    for (int k = 0; k < kRecipeMaterials; ++k) {
        const RecipeMaterial& material = recipe->m_Materials[static_cast<size_t>(k)];
        // Empty recipe slots are skipped and the rest packed to the front: types 70, 0, 90 become
        // entries 0 and 1. At most five are written, so the ten-entry array cannot overflow.
        if (material.m_ItemType == 0) continue;
        CraftListEntry entry = ProcessingEntryOf(material.m_ItemType);
        entry.m_Value1 = material.m_Count;
        m_Materials[next++] = entry;
    }
}

// Only the first five entries are counted, as LoadProcessing fills no more. An empty entry, or a
// missing slot manager, gives 0.
void CUIProcessingInfo::UpdateOwnedCounts() {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    for (int k = 0; k < kRecipeMaterials; ++k) {
        CraftListEntry& entry = m_Materials[static_cast<size_t>(k)];
        entry.m_Value2 =
            slots && entry.m_Id != 0 ? slots->CountItemsOfType(static_cast<uint32_t>(entry.m_Id)) : 0;
    }
}

// The scarcest material decides, with whole runs only: needing 3 with 10 owned allows 3, needing 2
// with 5 owned allows 2, so the result is 2. The limit of 9999 stands when no entry has a needed
// count. It depends on the owned counts, so UpdateOwnedCounts has to run first.
void CUIProcessingInfo::ComputeMaxCount() {
    int32_t most = 9999;
    for (int k = 0; k < kRecipeMaterials; ++k) {
        const CraftListEntry& entry = m_Materials[static_cast<size_t>(k)];
        if (entry.m_Id > 0 && entry.m_Value1 > 0) most = std::min(most, entry.m_Value2 / entry.m_Value1);
    }
    m_MaxCount = most;
}

void CUIProcessingInfo::Show() {
    // An overdue wait is settled on opening too, so it does not block a new run.
    CheckReplyTimeout();
    LoadProcessing();
    CUIBase::Show();
}

// Clears both marks whoever set them. Callers therefore test m_Waiting first.
void CUIProcessingInfo::ReleaseMarks() {
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) {
        slots->ReleaseRequest();
        slots->SetBusyState(0);
    }
}

void CUIProcessingInfo::Hide() {
    CUIBase::Hide();
    // The recipe is forgotten on closing, so it must be set again before the next Show.
    m_Recipe = 0;
    if (m_pGauge) m_pGauge->Hide();
    m_pGauge.reset();
    // A run cut short sent nothing: its busy mark goes, and the request flag stays with whoever set it.
    // A request that went out keeps both for its answer.
    if (m_Running && !m_Waiting)
        if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->SetBusyState(0);
    m_Running = false;
}

void CUIProcessingInfo::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void CUIProcessingInfo::KeepPositionOnResize() {
    CraftKeepPosition(*this);
}

void CUIProcessingInfo::ResetToLayoutPosition() {
    m_Layout.Restore(*this);
}

// The busy mark is taken for the whole gauge run, before a request exists. A negative recipe time
// counts as 0.
void CUIProcessingInfo::StartProcessing() {
    m_pGauge = std::make_unique<CUIGauge>(this);
    m_pGauge->m_Total = static_cast<float>(std::max(m_ProcessingTime, 0));
    m_pGauge->m_Elapsed = 0.0f;
    m_pGauge->Show();
    Services().Sound().PlayInterfaceSound("processing.wav");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (CPlayer::GetLocalPlayer() && slots) {
        slots->SetBusyState(kBusyCode);
        m_Running = true;
    }
}

// The order matters. The recipe is written to the packet before Hide sets it to 0, and m_Waiting
// is set before Hide looks at it. If the request is not sent, m_Waiting stays false and Hide takes
// the busy mark back.
void CUIProcessingInfo::Send() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    ByteWriter w;
    w.I32(static_cast<int32_t>(m_Recipe)).U32(m_Npc.m_Type).U32(m_Npc.m_ID);
    if (slots && !slots->IsRequestPending() &&
        slots->SendPlainRequest(ProcessingReply::kMessage, w.Bytes().data(), w.Bytes().size())) {
        m_Waiting = true;
        m_SentAt = win32::timeGetTime();
        // The reply may come after the window has been opened on another recipe, which overwrites
        // m_Materials; this copy still names what the request uses up.
        for (int k = 0; k < kRecipeMaterials; ++k)
            m_SentMaterials[static_cast<size_t>(k)] = m_Materials[static_cast<size_t>(k)];
    }
    if (m_pGauge) m_pGauge->Hide();
    Hide();
    if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

// Unlike the time-out, this forgets the sent materials as well, so a later reply would use up
// nothing.
void CUIProcessingInfo::AbandonRequest() {
    if (!m_Waiting) return;
    m_Waiting = false;
    for (CraftListEntry& sent : m_SentMaterials) sent.Clear();
    ReleaseMarks();
}

void CUIProcessingInfo::CheckReplyTimeout() {
    // The unsigned difference stays right when the millisecond clock wraps: sent at 0xFFFFFF00 and
    // checked at 0x100 gives 512 ms, still in time.
    if (!m_Waiting || win32::timeGetTime() - m_SentAt < kReplyTimeoutMs) return;
    ClientLog("processing: no answer in %u ms; the item requests are free again", kReplyTimeoutMs);
    // The sent materials are kept on purpose, because a late success still has to consume them.
    m_Waiting = false;
    ReleaseMarks();
}

void CUIProcessingInfo::Update(float elapsedSeconds) {
    m_Elapsed = elapsedSeconds;
    CheckReplyTimeout();
    UpdateOwnedCounts();
    ComputeMaxCount();
    if (m_pGauge) {
        m_pGauge->Update(elapsedSeconds);
        // With another item request still on the wire, the full gauge waits for its answer or time-out.
        const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
        // Send destroys the gauge through Hide, so m_pGauge must not be used after this call.
        if (m_pGauge->IsFull() && !(slots && slots->IsRequestPending())) Send();
        return;
    }
    // Reached only without a gauge: walking away from the NPC closes an idle window but does not
    // cut a run short.
    if (!m_Running && !CraftNpcInRange(m_Npc) && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

void CUIProcessingInfo::OnProcessingResult(const ProcessingReply& reply) {
    CUIEffectMgr* effects = CUIEffectMgr::GetInstance();
    // Zero is success. Any other code is shown to the player and leaves the bag as it is.
    if (reply.result != 0) {
        Services().Sound().PlayInterfaceSound("fail.wav");
        ProcessingChat(6552);
        if (effects) {
            effects->AddEffect(CUIEffect::kFailure);
            effects->SetEffectsLifetime(2.0f);
        }
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowSocketResult(reply.result);
    } else {
        Services().Sound().PlayInterfaceSound("suces.wav");
        ProcessingChat(6551);
        if (effects) {
            effects->AddEffect(CUIEffect::kSuccess);
            effects->SetEffectsLifetime(2.0f);
        }
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
        // The server picks the bag and slot; the item goes where the reply says. A product type of
        // 0 places nothing, yet the materials are still used up.
        if (catalogue && slots && reply.product.type != 0)
            if (HalixItem* product = catalogue->CreateItemFromGR(reply.product))
                slots->PlaceNewItem(product, reply.product.inven, reply.product.slot,
                                    "Craft Processing Result");
        // Also after the time-out: what the request named is gone on the server's side.
        ConsumeMaterials();
    }
    // A late answer finds its marks released by the time-out; they may be another request's by now.
    if (m_Waiting) ReleaseMarks();
    m_Waiting = false;
    // Must follow ConsumeMaterials, which reads this list. Once it is cleared, a repeated reply
    // takes no materials a second time.
    for (CraftListEntry& sent : m_SentMaterials) sent.Clear();
    m_Running = false;
}

// Takes the needed count of each sent material stack by stack. With 5 needed and stacks of 3 and
// 4, the first is deleted, leaving 2 to take, and the second is cut to 2.
void CUIProcessingInfo::ConsumeMaterials() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return;
    for (const CraftListEntry& entry : m_SentMaterials) {
        if (entry.m_Id == 0 || entry.m_Value1 <= 0) continue;
        int32_t left = entry.m_Value1;
        while (left > 0) {
            HalixItem* item = slots->FindItemByType(static_cast<uint32_t>(entry.m_Id));
            if (!item) break;
            // A stack below 1 counts as 1, so the remainder shrinks on every pass and the loop
            // ends.
            const int32_t stack = std::max(item->GetCurStack(), 1);
            // A stack equal to the remainder takes the other branch and is deleted, so no item is
            // left with a count of 0.
            if (stack > left) {
                item->SetCurStack(stack - left, "Craft Processing Use");
                left = 0;
            } else {
                left -= stack;
                slots->DeleteSlotItem(item, __LINE__, "Interface3\\CraftSystem\\UIProcessingInfo",
                                      "Craft Processing Use");
            }
        }
    }
}

bool CUIProcessingInfo::OnLButtonDown() {
    return PressFirstControl(kTitle, m_DragX, m_DragY) >= 0;
}

bool CUIProcessingInfo::OnLButtonDblClk() {
    for (int index = 0; index < GetControlCount(); ++index)
        if (CUIControlBase* control = GetControl(index); control && control->OnLButtonDblClk()) return true;
    return false;
}

// The first control that accepts the release handles it, and the rest are not asked.
bool CUIProcessingInfo::OnLButtonUp() {
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnLButtonUp()) continue;
        Services().Sound().PlayInterfaceSound("click.wav");
        if (index == kBack || index == kBackLower) {
            // Going back is ignored while the gauge runs.
            if (!m_Running && m_pWindows) {
                m_pWindows->RequestCloseWindow(kWindowId);
                m_pWindows->RequestOpenWindow(CUIProcessingList::kWindowId);
            }
        } else if (index == kProcess) {
            const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
            int inven = 0, slot = 0;
            // The product needs a free slot, so a full bag is refused before any gauge starts.
            if (!slots || !slots->FindEmptyInvenSlot(&inven, &slot)) {
                ProcessingChat(1102);
                return false;
            }
            // One run at a time: neither a filling gauge nor an unanswered request allows another
            // start.
            if (!m_Running && !m_Waiting) {
                // Counted afresh at the click, so the check does not rest on figures from the last
                // frame.
                UpdateOwnedCounts();
                ComputeMaxCount();
                if (m_MaxCount < 1) {
                    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
                        catalogue->ShowSocketResult(19);
                } else {
                    StartProcessing();
                }
            }
        }
        return true;
    }
    return false;
}

bool CUIProcessingInfo::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    // Reset on every move, so the tooltip goes once the pointer leaves the icons.
    m_HoveredType = 0;
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnMouseHover()) continue;
        if (index == kProductIcon) m_HoveredType = m_Product.m_Id;
        if (index >= kFirstMaterialIcon && index < kFirstMaterialIcon + kRecipeMaterials) {
            // Turns the icon under the pointer into a list entry: scrolled by 2, control 5 is
            // entry 2 + 5 - 4 = 3.
            const int k = ScrollPosition() + index - kFirstMaterialIcon;
            if (k < kMaterials) m_HoveredType = m_Materials[static_cast<size_t>(k)].m_Id;
        }
        return true;
    }
    return IsMouseOver();
}

void CUIProcessingInfo::Draw() {
    // These go first so that the item icons are drawn over them. The texts set below appear with
    // the control pass near the end.
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    CraftDrawIcon(m_Product.m_Icon, GetControl(kProductIcon));
    UpdateOwnedCounts();
    ComputeMaxCount();
    char text[64];
    for (int r = 0; r < kRecipeMaterials; ++r) {
        const int k = ScrollPosition() + r;
        if (k >= kMaterials) break;
        const CraftListEntry& entry = m_Materials[static_cast<size_t>(k)];
        CraftDrawIcon(entry.m_Icon, GetControl(kFirstMaterialIcon + r));
        // The row's text boxes are reused as the list scrolls, so an empty entry has to blank them
        // or the old numbers would stay.
        if (entry.m_Id == 0) {
            SetControlText(*this, kFirstOwned + r, "");
            SetControlText(*this, kFirstNeeded + r, "");
            continue;
        }
        std::snprintf(text, sizeof text, "%d", entry.m_Value2);
        SetControlText(*this, kFirstOwned + r, text);
        // The owned number changes colour when it falls short: 4 owned of 5 needed takes the first
        // colour, 5 of 5 the second.
        if (auto* owned = dynamic_cast<CUIControlTextBox*>(GetControl(kFirstOwned + r)))
            owned->m_Colour = entry.m_Value1 > entry.m_Value2 ? 0xFFFF0000u : 0xFFC8FF0Bu;
        std::snprintf(text, sizeof text, "%d", entry.m_Value1);
        SetControlText(*this, kFirstNeeded + r, text);
    }
    SetControlText(*this, kProductName, m_Product.m_Name);
    std::snprintf(text, sizeof text, "%d", m_MaxCount);
    SetControlText(*this, kMaxCountText, text);
    SetControlText(*this, kTimeText, std::to_string(m_ProcessingTime) + " " + GameText(111005));
    if (m_HoveredType > 0)
        if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(m_HoveredType), 1, 0, 0, nullptr, nullptr, 0,
                                           0);
    for (int index = 0; index < GetControlCount(); ++index) DrawControl(GetControl(index));
    if (m_pGauge) m_pGauge->Draw();
}

// Handles the server's answer to the processing request. A reply too short to read only ends the
// wait; a complete one goes to the window, if it is found.
int Unflat_2315(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, ProcessingReply::kSize, "processing");
    ProcessingReply reply;
    CUIProcessingInfo* window = CUIProcessingInfo::Find();
    if (!ReadProcessingReply(body.data(), body.size(), reply)) {
        // A cut answer still ends the wait; nothing is made or used up.
        if (window) window->AbandonRequest();
        return 0;
    }
    if (window) window->OnProcessingResult(reply);
    // Sent after every complete reply, refusals included, and even when the window is not found.
    if (CPlayer* local = CPlayer::GetLocalPlayer())
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
            router->SendEntityMessage(513, local->GetID(), local->GetID(), StateID(0x60006));
    return 0;
}
