/*
 * Lets the player use an item to accuse the current target, and applies the server's answer.
 * TakeAccusationItem starts it: the window holds the item, notes the target and is then toggled by
 * the window manager. Accuse sends both and leaves the item held; Unflat_141E later releases it,
 * closes the window and reports the result. Cancelling releases the item without sending anything.
 * While an item is held it is marked in use, so each way out has to go through ReleaseItem.
 */
#include "windows/hud/CUIAutoCheckWindow.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "net/CPendingProtocolList.h"
#include "net/messages/SocialMessageHooks.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr int kAccuseNoticeKind = 9;
constexpr int kAccuseResultKind = 12;
constexpr int kAccuseRowColour = 13;
// One result byte, type and id of 4 bytes each, three single bytes and a 4-byte value: 1 + 8 + 3 +
// 4 = 16.
constexpr size_t kAccuseReplySize = 16;
// Item type and id, 4 bytes each, then inventory and slot, one byte each, then the 4-byte target
// id: 8 + 2 + 4 = 14.
constexpr size_t kAccuseRequestSize = 14;

std::string AccuseText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void AccuseChat(const std::string& line, int kind) {
    Services().Chat().AddSystemMessage(line.c_str(), kind);
}

// Writes the lowest byte first whatever the machine's own byte order; out must have room for 4
// bytes.
void PutLe32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

CUIAutoCheckWindow::CUIAutoCheckWindow(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, "Auto_1.ui", kControlCount)) return;
    SetPosition(g_ScreenWidth / 2 - m_Width / 2, g_ScreenHeight / 2 - m_Height / 2);
}

CUIAutoCheckWindow* CUIAutoCheckWindow::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIAutoCheckWindow*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// The window keeps the item's key, not a pointer, and looks the item up each time. An item that
// has left the inventory therefore comes back as null instead of a dangling pointer.
HalixItem* CUIAutoCheckWindow::GetItem() const {
    const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    return items && !m_ItemKey.IsNull() ? items->FindItemByID2(m_ItemKey) : nullptr;
}

// Whatever was held before is released first, so at most one item is marked in use by this window.
// That also clears m_TargetId, which is why Prepare has to run afterwards.
void CUIAutoCheckWindow::HoldItem(HalixItem* item) {
    ReleaseItem();
    if (!item) return;
    item->SetInUse(true);
    m_ItemKey = item->GetID();
}

// The key and target are cleared even if the item can no longer be found. Calling it with nothing
// held is harmless.
void CUIAutoCheckWindow::ReleaseItem() {
    if (HalixItem* item = GetItem()) item->SetInUse(false);
    m_ItemKey = HalixID2();
    m_TargetId = 0;
}

void CUIAutoCheckWindow::Prepare() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // The target is fixed at this moment. Accuse sends this id, so choosing another target while
    // the window is open does not change who is accused.
    m_TargetId = player ? player->GetSceneTarget().m_ID : 0;
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kExplanation));
    if (!list) return;
    list->Clear();
    list->m_TopOffset = 7;
    list->SetRowGap(10);
    for (int32_t id : {1900004, 1900055, 1900056, 1900057, 1900058})
        list->AddText(AccuseText(id).c_str(), kAccuseRowColour, 0);
}

// Returns true only when the request was sent. The item stays in use and the window stays open,
// because both wait for the reply.
bool CUIAutoCheckWindow::Accuse() {
    Services().Sound().PlayInterfaceSound("accusation.wav");
    const HalixItem* item = GetItem();
    CDisposer* disposer = CDisposer::GetInstance();
    if (!item || !disposer) return false;
    uint8_t body[kAccuseRequestSize];
    PutLe32(body, item->GetID().m_Type);
    PutLe32(body + 4, item->GetID().m_ID);
    body[8] = static_cast<uint8_t>(item->GetInven());
    body[9] = static_cast<uint8_t>(item->GetSlot());
    PutLe32(body + 10, m_TargetId);
    // SendProtocol gives 0 on success; only then is the request noted as pending, since a failed
    // send will get no reply to remove it.
    if (disposer->SendProtocol(kAccuseRequest, body) != 0) return false;
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance())
        pending->AddPending(kAccuseRequest);
    return true;
}

bool CUIAutoCheckWindow::OnLButtonDown() {
    return PressFirstControl(kDragBar, m_DragX, m_DragY) >= 0;
}

// Accusing does not close the window, while either cancel button does. The result is false in
// every case, whichever control took the release.
bool CUIAutoCheckWindow::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index == kAccuse) {
        Accuse();
    } else if (index == kCancel || index == kCancelToo) {
        Services().Sound().PlayInterfaceSound("click.wav");
        // Must happen before the window closes, or the item would stay marked in use.
        if (!m_ItemKey.IsNull()) ReleaseItem();
        AccuseChat(AccuseText(10003), kAccuseNoticeKind);
        if (m_pWindows)
            m_pWindows->CloseWindowById(kWindowId);
        else
            Hide();
    }
    return false;
}

bool CUIAutoCheckWindow::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kDragBar), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIAutoCheckWindow::OnMouseWheel(int delta) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kExplanation));
    return list && list->OnMouseWheel(delta);
}

void CUIAutoCheckWindow::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIAutoCheckWindow::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// Returns true once the item has been handed to the window. The refusals come before HoldItem, so
// a refused attempt leaves an item held earlier as it was.
bool TakeAccusationItem(HalixItem* item) {
    CUIAutoCheckWindow* window = CUIAutoCheckWindow::Find();
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (!item || !window || !windows) return false;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
    // An active effect from set A refuses the accusation with a chat line before the item is
    // touched.
    if (skills && skills->HasEffectFromSetA()) {
        AccuseChat(AccuseText(1900073), kAccuseResultKind);
        return false;
    }
    window->HoldItem(item);
    Services().Sound().PlayInterfaceSound("autoitem.wav");
    // Has to follow HoldItem, whose release step would otherwise wipe the target id stored here.
    window->Prepare();
    windows->ToggleWindowById(CUIAutoCheckWindow::kWindowId);
    return true;
}

// Ends the accusation on every path: the held item is released and the pending entry removed,
// whether the reply is complete, cut short or carries an error.
int Unflat_141E(CPacketReader* reader) {
    size_t received = 0;
    const std::vector<uint8_t> body = ReadSocialBlock(reader, kAccuseReplySize, &received);
    if (received < kAccuseReplySize) {
        ClientLog("accusation reply cut short (%zu of %zu bytes); ignored", received, kAccuseReplySize);
        // Nothing of it is applied, but the accusation it answers ends.
        if (CUIAutoCheckWindow* window = CUIAutoCheckWindow::Find()) window->ReleaseItem();
        if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance())
            pending->RemovePending(0x141E);
        return 0;
    }
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const uint8_t inven = r.U8();
    const uint8_t slot = r.U8();
    const uint8_t extra = r.U8();
    const int32_t value = r.I32();
    if (CUIAutoCheckWindow* window = CUIAutoCheckWindow::Find()) {
        // Released before the result is handled, so the item is no longer marked in use when the
        // slot manager applies the outcome.
        window->ReleaseItem();
        // A reply never opens the window: it only closes one that waits for it.
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        if (windows && windows->IsWindowOpen(CUIAutoCheckWindow::kWindowId))
            windows->CloseWindowById(CUIAutoCheckWindow::kWindowId);
    }
    switch (result) {
        case 0:
            if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal())
                items->UseAutoItemResult(type, id, inven, slot, true, extra);
            AccuseChat(AccuseText(1900014), kAccuseResultKind);
            break;
        case 19:
            AccuseChat(AccuseText(1900074), kAccuseResultKind);
            break;
        case 100:
            AccuseChat(AccuseText(1900020), kAccuseResultKind);
            break;
        case 106: {
            // Values up to 60 are shown as they are with text 1900026; larger ones are divided by
            // 60, rounding down, with text 1900015. So 60 shows 60, 61 shows 1 and 150 shows 2.
            const bool seconds = value <= 60;
            AccuseChat(AccuseText(1900021) + " " + std::to_string(seconds ? value : value / 60) + " " +
                           AccuseText(seconds ? 1900026 : 1900015),
                       kAccuseResultKind);
            break;
        }
        case 107:
            AccuseChat(AccuseText(1900016), kAccuseResultKind);
            break;
        default:
            // Codes without a line of their own here go to the general item error display.
            HalixItemManager::ShowItemErrorCode(result);
            break;
    }
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance()) pending->RemovePending(0x141E);
    return 0;
}
