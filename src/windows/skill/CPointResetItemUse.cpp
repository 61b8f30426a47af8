/*
 * Runs one timed item use at a time. BeginUse records the item and starts the gauge, Update counts
 * the seconds, and SendUseRequest builds the request once the time is up. The use then ends in
 * OnUseResult, or in CancelUse when it is given up. m_Busy stays set from the start until one of
 * those two, and m_Sent marks the part spent waiting for the reply.
 */
#include "windows/skill/CPointResetItemUse.h"

#include <array>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIGauge.h"

namespace {

constexpr int32_t kItemUseSkillPointWindow = 222;
constexpr int kItemUseResultKind = 12;

void ItemUseChat(int32_t textId) {
    const char* text = GameText(textId);
    Services().Chat().AddSystemMessage(text ? text : "", kItemUseResultKind);
}

void ItemUseEffect(int32_t kind) {
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(kind);
        effects->SetEffectsLifetime(2.0f);
    }
}

// SendUseRequest cancels the use for an id not listed here, so a new reset item needs its request
// id added.
bool ItemUseKnownRequest(uint16_t id) {
    return id == 0x1417 || id == 0x1418 || id == 0x1433;
}

}  // namespace

CPointResetItemUse::CPointResetItemUse(CUIWindowMgr* owner)
    : CUIGameWindow(owner, kWindowId, "CPointResetItemUse"), m_pOwner(owner) {}

// Defined here because the header only forward-declares CUIGauge, and unique_ptr needs the
// complete type to delete it.
CPointResetItemUse::~CPointResetItemUse() {
    CloseGauge();
}

CPointResetItemUse* CPointResetItemUse::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CPointResetItemUse*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CPointResetItemUse::BeginUse(uint32_t itemType, uint32_t itemId, uint16_t requestId, uint8_t choice) {
    if (!CPlayer::GetLocalPlayer() || m_Busy) return;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    const HalixID2 item(itemType, itemId);
    // An item that is already gone never starts a gauge; the slot manager just gets the cancel
    // code for that id.
    if (!slots || !slots->FindItemByID2(item)) {
        if (slots) slots->UseStatPointResetItemResult(kCancelCode, itemType, itemId, 0, 0, 0, 0);
        return;
    }
    m_RequestId = requestId;
    m_Item = item;
    m_Choice = choice;
    m_Sent = false;
    StartProgressGauge();
    m_Busy = 1;
}

void CPointResetItemUse::StartProgressGauge() {
    CloseGauge();
    m_pGauge = std::make_unique<CUIGauge>(nullptr);
    m_pGauge->m_Total = m_UseSeconds;
    m_pGauge->m_Elapsed = 0.0f;
    m_pGauge->Show();
    m_Elapsed = 0.0f;
    Services().Sound().PlayInterfaceSound("ing.wav");
}

void CPointResetItemUse::Update(float elapsedSeconds) {
    if (!m_pGauge || !m_Busy) return;
    m_pGauge->Update(elapsedSeconds);
    m_Elapsed += elapsedSeconds;
    // m_Elapsed keeps growing while the reply is awaited, so m_Sent is what stops a second
    // request. With frames of 0.5 seconds the sixth one reaches 3.0 and sends.
    if (m_Elapsed >= m_UseSeconds && !m_Sent) SendUseRequest();
}

void CPointResetItemUse::SendUseRequest() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // The item is looked up again because it may have left the slots during the wait. A missing
    // slot manager, an unknown request id and a missing item all end as null and cancel the use.
    HalixItem* item = slots && ItemUseKnownRequest(m_RequestId) ? slots->FindItemByID2(m_Item) : nullptr;
    if (!item) {
        CancelUse();
        return;
    }
    // Bytes 0 to 3 hold the item type and 4 to 7 its id, lowest byte first: type 0x01020304 goes
    // out as 04 03 02 01. Bytes 8 and 9 are the item's inventory and slot. Byte 10, the choice, is
    // sent only with 0x1418, so the length is 11 there and 10 otherwise.
    std::array<uint8_t, 11> body{};
    for (int i = 0; i < 4; ++i) {
        body[static_cast<size_t>(i)] = static_cast<uint8_t>(m_Item.m_Type >> (8 * i));
        body[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(m_Item.m_ID >> (8 * i));
    }
    body[8] = static_cast<uint8_t>(item->GetInven());
    body[9] = static_cast<uint8_t>(item->GetSlot());
    const bool withChoice = m_RequestId == 0x1418;
    if (withChoice) body[10] = m_Choice != 0 ? 1 : 0;
    // A send that fails would leave the item locked and this window busy for good.
    if (!slots->SendRequest(m_RequestId, body.data(), withChoice ? 11 : 10, item, item->GetInven(),
                            item->GetSlot())) {
        ClientLog("point reset item: the use request 0x%04X could not be sent", m_RequestId);
        CancelUse();
        return;
    }
    m_Sent = true;
}

void CPointResetItemUse::CancelUse() {
    CloseGauge();
    m_Busy = 0;
    m_Sent = false;
    // The release reads m_Item, so it must come before the id is cleared.
    ReleaseItem();
    m_Item = HalixID2();
}

void CPointResetItemUse::ReleaseItem() {
    if (!CPlayer::GetLocalPlayer()) return;
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        slots->UseStatPointResetItemResult(kCancelCode, m_Item.m_Type, m_Item.m_ID, 0, 0, 0, 0);
}

void CPointResetItemUse::OnUseResult(int32_t code, bool success) {
    const uint16_t request = m_RequestId;
    // The state is cleared before the code is checked, so a non-zero code also frees the window
    // for the next use, just without sound, effect or chat line.
    CloseGauge();
    m_Busy = 0;
    m_Sent = false;
    m_Item = HalixID2();
    if (!CPlayer::GetLocalPlayer() || code != 0) return;
    if (m_pOwner) m_pOwner->RequestCloseWindow(kItemUseSkillPointWindow);
    const bool skill = request == 0x1418;
    if (success) {
        Services().Sound().PlayInterfaceSound("suces.wav");
        ItemUseEffect(CUIEffect::kSuccess);
        ItemUseChat(skill ? 2807 : 2809);
    } else {
        Services().Sound().PlayInterfaceSound("fail.wav");
        ItemUseEffect(CUIEffect::kFailure);
        ItemUseChat(skill ? 2808 : 2810);
    }
}

void CPointResetItemUse::Draw() {
    if (m_pGauge) m_pGauge->Draw();
}

// Hiding the window during a use gives the use up and releases the item.
void CPointResetItemUse::Hide() {
    CUIBase::Hide();
    if (m_Busy) CancelUse();
}

void CPointResetItemUse::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    // The gauge keeps its own rectangle and does not follow the window's; it is only laid out
    // again with the values it has.
    if (m_pGauge) m_pGauge->SetRect(m_pGauge->m_X, m_pGauge->m_Y, m_pGauge->m_Width, m_pGauge->m_Height);
}

// Does nothing without a gauge, so the cancel, result, restart and destructor paths can call it in
// any state.
void CPointResetItemUse::CloseGauge() {
    if (!m_pGauge) return;
    m_pGauge->Hide();
    m_pGauge.reset();
}
