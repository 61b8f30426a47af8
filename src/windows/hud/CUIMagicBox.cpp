/*
 * Holds the items of an opened treasure box and turns clicks on them into requests. The 0x1409
 * handler unpacks the reply, fills the window through LoadContents and then opens it. The slots
 * own their items, while the mouse handler may borrow a pointer to one, so removal passes through
 * DeleteSlot. The box key set by LoadContents ties the rest together: Update measures the distance
 * to that box, and the take, take-all and close requests name it.
 */
#include "windows/hud/CUIMagicBox.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/CDisposer.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/ReceiveRecords.h"
#include "tables/CItemScript.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kBoxHeldKind = 16;
constexpr int32_t kBoxUnknownItemError = 3;
constexpr size_t kBoxContentsSize = 570;
constexpr size_t kBoxRecordsAt = 20;
constexpr int kBoxMaxRecords = 10;

// No length is passed, so the body must already have the layout that the id calls for. Without a
// disposer the request is dropped silently.
void SendBoxRequest(uint16_t id, const void* body) {
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(id, body);
}

}  // namespace

CUIMagicBox::CUIMagicBox(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadCountedLayout(*this, "Treasure.ui", kControlCount);
}

CUIMagicBox::~CUIMagicBox() {
    // Clearing by hand, before the array destroys its pointers, lets the mouse handler forget
    // items that are about to be freed.
    ClearItems();
}

CUIMagicBox* CUIMagicBox::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIMagicBox*>(windows->FindWindowById(kWindowId)) : nullptr;
}

int CUIMagicBox::GetFirstVisible() const {
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScroll));
    // The upper bound is kSlots, not the last full page. At position 6 the rows ask for slots 6 to
    // 8, and GetSlotItem answers null for those, so they draw empty.
    return bar ? std::clamp(bar->m_Position, 0, kSlots) : 0;
}

HalixItem* CUIMagicBox::GetSlotItem(int slot) const {
    return slot >= 0 && slot < kSlots ? m_Items[static_cast<size_t>(slot)].get() : nullptr;
}

// The slot index is not checked here; callers pass values from 0 to kSlots - 1.
void CUIMagicBox::DeleteSlot(int slot) {
    auto& item = m_Items[static_cast<size_t>(slot)];
    if (!item) return;
    // The mouse handler may still hold this raw pointer from a pick-up, so it must drop it before
    // reset frees the item.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ForgetItem(item.get());
    item.reset();
}

void CUIMagicBox::ClearItems() {
    for (int slot = 0; slot < kSlots; ++slot) DeleteSlot(slot);
    m_Count = 0;
}

void CUIMagicBox::LoadContents(const HalixID2& box, const GR_Item* records, int count) {
    ClearItems();
    m_BoxKey = box;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // A reply can carry ten records but there are six slots, so a count of 10 becomes 6 and a
    // negative one becomes 0.
    count = std::clamp(count, 0, kSlots);
    for (int i = 0; i < count && catalogue && records; ++i) {
        // The slot takes ownership of the new item. Item i stays in slot i even when an earlier
        // record made nothing, so m_Count can be lower than the index of the last filled slot plus
        // one.
        m_Items[static_cast<size_t>(i)].reset(catalogue->CreateItemFromGR(records[i]));
        if (m_Items[static_cast<size_t>(i)]) ++m_Count;
    }
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll))) {
        bar->SetRange(0, kSlots, kVisible, 0);
        bar->SetRect(bar->m_X, bar->m_Y, bar->m_Width, bar->m_Height);
    }
}

void CUIMagicBox::RemoveItem(uint32_t type) {
    for (int slot = 0; slot < kSlots; ++slot) {
        const HalixItem* item = GetSlotItem(slot);
        // Matching is by type alone and ends at the first hit, so two items of one type need two
        // calls. Later items keep their slots and a gap remains.
        if (!item || item->GetID().m_Type != type) continue;
        DeleteSlot(slot);
        m_Count = std::max(0, m_Count - 1);
        return;
    }
}

bool CUIMagicBox::OnLButtonDown() {
    // Taking the press does not end the loop: the remaining controls are offered it too, and the
    // method returns false even after a pick-up.
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnLButtonDown()) continue;
        if (index == kDragBar) GrabWindow(*this, m_DragX, m_DragY);
        if (index < kFirstSlot || index >= kFirstSlot + kVisible) continue;
        // Slot controls are 2 to 4. With the list scrolled to 2, a press on control 3 means slot 3
        // - 2 + 2 = 3.
        const int slot = index - kFirstSlot + GetFirstVisible();
        HalixItem* item = GetSlotItem(slot);
        const CItemScript* script = item ? item->GetScript() : nullptr;
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        if (!script || !mouse) continue;
        if (!script->m_Sound1.empty()) Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
        // The item stays owned by its slot; the mouse handler gets a pointer, with the slot and
        // the box key recorded as the source.
        mouse->PickUpItem(item, kBoxHeldKind);
        mouse->SetSourceSlot(slot);
        mouse->SetSourceOwnerId(m_BoxKey);
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        if (CMouseCursor* cursor = CMouseCursor::GetInstance(); cursor && catalogue)
            cursor->SetCursorImage(catalogue->GetItemIconNoLog(item));
    }
    return false;
}

// The first control that takes the double click ends the search with true, even if its slot is
// empty or its item has no script.
bool CUIMagicBox::OnLButtonDblClk() {
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnLButtonDblClk()) continue;
        if (index >= kFirstSlot && index < kFirstSlot + kVisible) {
            const HalixItem* item = GetSlotItem(index - kFirstSlot + GetFirstVisible());
            if (item) {
                const CItemScript* script = item->GetScript();
                HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
                if (!script) {
                    HalixItemManager::ShowItemErrorCode(kBoxUnknownItemError);
                } else if (items) {
                    if (!script->m_Sound1.empty())
                        Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
                    // Sends the box id and the item type onward and leaves the slot filled;
                    // RemoveItem or ClearItems empties it.
                    items->TryOpenMagicBox(m_BoxKey.m_ID, item->GetID().m_Type);
                }
            }
        }
        return true;
    }
    return false;
}

bool CUIMagicBox::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    Services().Sound().PlayInterfaceSound("click.wav");
    if (index == kClose) {
        if (m_pWindows)
            m_pWindows->CloseWindowById(kWindowId);
        else
            Hide();
    } else if (index == kTakeAll) {
        uint8_t body[4];
        // The id goes out low byte first: 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i) body[i] = static_cast<uint8_t>(m_BoxKey.m_ID >> (8 * i));
        SendBoxRequest(kTakeAllRequest, body);
    }
    return true;
}

void CUIMagicBox::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIMagicBox::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kDragBar), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIMagicBox::Update(float) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const SceneGraphEntity* box = graph && !m_BoxKey.IsNull() ? graph->FindEntity(m_BoxKey) : nullptr;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // A null box key, a box gone from the scene or a missing local player each count as a reason
    // to close.
    bool keep = box && player;
    if (keep) {
        const D3DXVECTOR3& a = box->GetScenePosition();
        const D3DXVECTOR3& b = player->GetPosition();
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        // The limit itself is still in range: offsets of 600, 0 and 800 give exactly 1000 and keep
        // the window open.
        keep = std::sqrt(dx * dx + dy * dy + dz * dz) <= kMaxDistance;
    }
    if (!keep && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

void CUIMagicBox::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const int first = GetFirstVisible();
    for (int i = 0; i < kVisible; ++i) {
        // The name is blanked first, so a row scrolled onto an empty slot does not keep the
        // previous item's name.
        SetControlText(*this, kFirstName + i, "");
        const int slot = first + i;
        HalixItem* item = slot < kSlots ? GetSlotItem(slot) : nullptr;
        const CUIControlBase* place = GetControl(kFirstSlot + i);
        if (!item || !place) continue;
        if (catalogue) {
            UI2DBatcher& batcher = GetUI2DBatcher();
            if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
                batcher.DrawTexture(icon, place->m_X, place->m_Y, 2);
        }
        SetControlText(*this, kFirstName + i, item->GetItemName());
    }
    // Drawing the controls comes last because the loop above has just set the name texts they
    // show.
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIMagicBox::Hide() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // The close request is sent only while the box is still in the scene; a vanished box is closed
    // without a message.
    if (graph && !m_BoxKey.IsNull() && graph->FindEntity(m_BoxKey)) {
        uint8_t body[8];
        for (int i = 0; i < 4; ++i) {
            // Eight bytes, type first and then id, each low byte first.
            body[i] = static_cast<uint8_t>(m_BoxKey.m_Type >> (8 * i));
            body[4 + i] = static_cast<uint8_t>(m_BoxKey.m_ID >> (8 * i));
        }
        SendBoxRequest(kCloseRequest, body);
    }
    CUIBase::Hide();
    ClearItems();
}

// The given width and height are ignored, so the window keeps the size it has.
void CUIMagicBox::SetRect(int x, int y, int, int) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

int Unflat_1409(CPacketReader* reader) {
    // Ties the record size to the fixed offsets used below: after a 20-byte head, 550 bytes are
    // left, 55 for each of ten records.
    static_assert(ItemList10Record::kSize == kBoxContentsSize);
    const std::vector<uint8_t> body = ReadItemRecordBody<ItemList10Record>(reader, "treasure box contents");
    if (body.empty()) return 0;
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
        return 0;
    }
    ByteReader r(body.data(), body.size());
    const HalixID2 box = ReadItemKeyAt(r, 1);
    const HalixID2 opener = ReadItemKeyAt(r, 9);
    // This byte is only tested against zero; the number of items comes from trimming the empty
    // records further down.
    const bool show = body[19] != 0;
    // The key result is passed on before the show test, so it is handled even when the reply opens
    // no window.
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal())
        items->UseMagicBoxKeyResult(opener.m_Type, opener.m_ID);
    if (!show) return 0;
    std::vector<GR_Item> records;
    for (int i = 0; i < kBoxMaxRecords; ++i)
        records.push_back(ReadItemRecordAt(r, kBoxRecordsAt + static_cast<size_t>(i) * sizeof(GR_Item)));
    // The places after the last item are empty records, not items.
    while (!records.empty() && records.back().type == 0) records.pop_back();
    // Only trailing empties were dropped: types 5, 0, 7 followed by zeros give a count of 3, and
    // the gap keeps its slot.
    const int count = static_cast<int>(records.size());
    CUIMagicBox* window = CUIMagicBox::Find();
    if (!window) return 0;
    // Filling comes before opening, because Update asks for the window to be closed while the box
    // key is null or names no entity in the scene.
    window->LoadContents(box, records.data(), count);
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
        windows->OpenWindowById(CUIMagicBox::kWindowId, 0);
    Services().Sound().PlayInterfaceSound("open_box.wav");
    return 0;
}

int RegisterMagicBoxMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1409, nullptr, nullptr, "Unflat_1409", Unflat_1409},
    };
    return RegisterMessageFunctions(kFunctions);
}
