/*
 * Sends the item pet requests and applies the server's messages to the pet entity, the pet windows
 * and the pet item's options. Most requests start with the ten bytes of PetItemBody for the active
 * pet item, whose id CUIPetMgr holds. Readers take a fixed-size body from PetBody, and those with
 * a result byte stop at a nonzero one after reporting it. 0x0102 brings the pet out, 0x0103 and
 * 0x0106 take it away through PetGone, and many handlers in between call RequestItemPetInfo, so
 * that the 0x0101 reply refreshes level, timers and growth. Pick-ups also share g_LastPickUp and
 * the slot manager's pending request.
 */
#include "windows/pets/ItemPetMessages.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/FloatToInt.h"
#include "core/ServiceHub.h"
#include "entity/CGroundItemBufferManager.h"
#include "entity/CPlayer.h"
#include "entity/ItemPetEntity.h"
#include "entity/NetEntityStateHooks.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/CDisposer.h"
#include "net/CEntityMessageRouter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SharedWriters.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/pets/CNpcPetRevivalTrade.h"
#include "windows/pets/CUIMiniPetStatus.h"
#include "windows/pets/CUIPetAbilityWindows.h"
#include "windows/pets/CUIPetLootPickOpt.h"
#include "windows/pets/CUIPetMgr.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kLootFeature = 77, kRebirthFeature = 174, kHealFeature = 167;
// ETC effects: healing on the player, a full bag on the looting pet.
constexpr int32_t kHealEtc = 134;
constexpr uint32_t kPetBagFullEtc = 132;
// Entity states of the looting pet. 0x0119 compares the last two with the state it receives, and
// 0x011C sends the first to the pet that picked something up.
constexpr uint32_t kPickUpState = 0x110001, kToItemState = 0x6001E, kReturnState = 0x6001F;

// The ground item of the last pick-up request that went out. The refusal branch of 0x011A hands it
// to the pet, and AbandonItemPetPickUp releases the request only for this id.
HalixID2 g_LastPickUp;

void PetChatLine(int32_t id, int kind = 6) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    // A missing table or text becomes an empty string, so no null pointer reaches the chat.
    Services().Chat().AddSystemMessage(text ? text : "", kind);
}

// The body of a reply of the family in a cleared record of its fixed size (the item record of 0x011A
// starts empty); a short body leaves the rest cleared, bytes past the size are not read.
std::optional<std::vector<uint8_t>> PetBody(CPacketReader* reader, uint16_t id) {
    // The size comes from ItemPetBodySize, which gives 0 for an id it does not list. Handlers
    // index the body directly, so a new reader needs its size entered there first.
    const size_t size = ItemPetBodySize(id);
    std::vector<uint8_t> body(size, 0);
    // These are body offsets. The item record starts at offset 1, after the result byte, so they
    // are bytes 44 and 45 of the record.
    if (id == 0x011A && size >= 47) body[45] = body[46] = 0xFF;
    const int remaining = reader ? reader->Remaining() : 0;
    // A negative count is taken as 0 before the cast, because as a size_t it would become huge and
    // pass for a long enough message.
    if (static_cast<size_t>(remaining > 0 ? remaining : 0) < size) {
        char key[32];
        // The key contains the message id, so each id is logged separately.
        std::snprintf(key, sizeof key, "itempet.size.%04X", id);
        ClientLogOnce(key, "item pet: message 0x%04X of %d bytes, %zu expected; the rest read as empty", id,
                      remaining, size);
    }
    if (reader && size) reader->ReadBytes(static_cast<int>(size), body.data());
    return body;
}

CPlayer* Local() {
    return CPlayer::GetLocalPlayer();
}

CUIPetAbilityWindow* KindWindow() {
    // Depends on the kind of the pet the local player has out. Without one there is no kind from 1
    // to 9 and the result is null, so callers that run before the pet exists use WindowOfKind with
    // a kind taken from the item.
    CUIPetMgr* mgr = CUIPetMgr::Find();
    return mgr ? mgr->WindowOfKind(GetItemPetKind(Local())) : nullptr;
}

CUIMiniPetStatus* MiniStatus() {
    CUIPetMgr* mgr = CUIPetMgr::Find();
    return mgr ? mgr->GetMiniStatus() : nullptr;
}

bool MatchesActive(const HalixItem* active, uint32_t type, uint32_t id, int inven, int slot) {
    // The place is compared as well as the id, so an item that has since been moved to another
    // slot does not match. A null active item never matches.
    return active && active->GetID().m_Type == type && active->GetID().m_ID == id &&
           active->GetInven() == inven && active->GetSlot() == slot;
}

void ReportMismatch(const char* subject) {
    SendBugReport(6200, subject, "Pet item check failed; a deeper trace is needed.");
}

bool SendPet(uint16_t id, const std::vector<uint8_t>& body) {
    return HalixItemSlotManager::SendUnlockedRequest(id, body.data(), body.size());
}

// The pet item body of the active pet item, when there is a local player with a pet.
std::optional<std::vector<uint8_t>> ActiveBody(bool needsEnabled) {
    // Gives nothing unless there is a local player, an active pet item and a pet entity, so
    // requests built on it do not go out before the pet is created. With needsEnabled the pet must
    // also be enabled; info, dismissal and the loot requests pass false and work for a disabled
    // pet too.
    CPlayer* local = Local();
    HalixItem* active = FindActivePetItem();
    if (!local || !active || !FindItemPet(local)) return std::nullopt;
    if (needsEnabled && !ItemPetEntity::IsItemPetEnabled(local)) return std::nullopt;
    return PetItemBody(*active);
}

ItemPetEntity* PlayerPet(uint32_t serial) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return FindItemPet(dynamic_cast<NetEntityClass2*>(graph ? graph->FindPlayerById(serial) : nullptr));
}

CPlayer* PlayerBySerial(uint32_t serial) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return dynamic_cast<CPlayer*>(graph ? graph->FindPlayerById(serial) : nullptr);
}

// While a pet is out the summoned item and every other pet item the player carries are held.
void SetPetItemsInUse(HalixItem* active, bool inUse) {
    // The active item is set on its own as well, so it is covered even if the collected list does
    // not contain it. Being in both only sets the same value twice.
    if (active) active->SetInUse(inUse);
    if (const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) {
        std::vector<HalixItem*> pets;
        slots->CollectPetItems(pets);
        for (HalixItem* item : pets) item->SetInUse(inUse);
    }
}

void PetGone(HalixItem* active, bool died) {
    // The windows are told first, because KindWindow finds its window through the player's current
    // pet, which DetachItemPet removes at the end. The caller resolves active beforehand, since
    // ClearPetItem makes FindActivePetItem return null.
    if (CUIPetAbilityWindow* window = KindWindow()) window->OnPetGone();
    if (CUIMiniPetStatus* mini = MiniStatus()) mini->OnPetGone();
    SetPetItemsInUse(active, false);
    if (CUIPetMgr* mgr = CUIPetMgr::Find()) mgr->ClearPetItem();
    DetachItemPet(Local(), true, died);
}

bool IsPetItemKindOf(const HalixItem& item) {
    const int32_t k = item.GetAttribute(0);
    // Attribute 0 decides: 67, 93 and 150 pass, while 69, 92 and 153 do not.
    return (k >= 66 && k <= 68) || k == 93 || (k >= 121 && k <= 123) || (k >= 148 && k <= 152);
}

}  // namespace

// ---- the active pet item and the requests ----

HalixItem* FindActivePetItem() {
    CUIPetMgr* mgr = CUIPetMgr::Find();
    HalixItem* item = mgr ? mgr->GetPetItem() : nullptr;
    // The held id alone is not enough: the item must also lie in a nonzero inventory and have an
    // attribute 0 that maps to a pet kind. Callers therefore get either a usable pet item or null.
    return item && item->GetInven() != 0 && GetItemPetKindIndex(item->GetAttribute(0)) != 0 ? item : nullptr;
}

std::vector<uint8_t> PetItemBody(const HalixItem& item) {
    // Ten bytes: type (4), id (4), inventory (1) and slot (1). The replies to 0x0102 and 0x0103
    // repeat these fields after the result byte, where MatchesActive compares them.
    ByteWriter w;
    w.U32(item.GetID().m_Type).U32(item.GetID().m_ID);
    w.U8(static_cast<uint8_t>(item.GetInven())).U8(static_cast<uint8_t>(item.GetSlot()));
    return w.Bytes();
}

bool SendSelectedItemPet() {
    // The pet stays out until the 0x0103 reply arrives; only that reply detaches it and frees the
    // items.
    const auto body = ActiveBody(false);
    return body && SendPet(0x0103, *body);
}

bool RequestItemPetInfo() {
    // The answer is handled by Unflat_0101. ActiveBody needs the pet entity, so a handler that
    // creates the pet has to do so before calling this.
    const auto body = ActiveBody(false);
    return body && SendPet(0x0101, *body);
}

bool RequestItemPetHealing() {
    // Kind 8 is the healing pet. Unlike the auto-heal switch below, healing also needs an enabled
    // pet.
    if (!CFeatureSwitch::Instance().IsEnabled(kHealFeature) || GetItemPetKind(Local()) != 8) return false;
    const auto body = ActiveBody(true);
    return body && SendPet(0x0120, *body);
}

bool SendItemPetAutoHeal() {
    CUIPetMgr* mgr = CUIPetMgr::Find();
    auto* healing = mgr ? dynamic_cast<CUIPetHealing*>(mgr->WindowOfKind(8)) : nullptr;
    auto body = ActiveBody(false);
    if (!healing || !body || GetItemPetKind(Local()) != 8) return false;
    // The current setting of the healing window goes out as an eleventh byte. Unflat_0122 compares
    // the returned flag with that same setting, so the window must already hold the new choice
    // when this is called.
    body->push_back(healing->GetAutoHeal());
    return SendPet(0x0122, *body);
}

bool RequestItemPetTeleport() {
    // Kind 3 is the teleport pet. For any other kind no body is built and nothing is sent.
    const auto body = GetItemPetKind(Local()) == 3 ? ActiveBody(true) : std::nullopt;
    return body && SendPet(0x0108, *body);
}

bool RequestItemPet010A() {
    const auto body = GetItemPetKind(Local()) == 3 ? ActiveBody(true) : std::nullopt;
    return body && SendPet(0x010A, *body);
}

bool SendItemPetPosition() {
    CPlayer* local = Local();
    const ItemPetEntity* pet = FindItemPet(local);
    auto body = ActiveBody(true);
    // A body also proves that the local player exists, which the position lookup below relies on.
    if (!pet || !body) return false;
    const D3DXVECTOR3 d = local->GetPosition() - pet->GetPosition();
    // Straight-line distance with height included. A pet 900 away in x and 1200 in z is exactly
    // 1500 away and still passes; anything farther sends nothing.
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > 1500.0f) return false;
    ByteWriter w;
    w.Bytes(body->data(), body->size())
        .F32(pet->GetPosition().x)
        .F32(pet->GetPosition().y)
        .F32(pet->GetPosition().z);
    return SendPet(0x0107, w.Bytes());
}

bool SendItemPetLootOption(uint32_t mask) {
    if (!CFeatureSwitch::Instance().IsEnabled(kLootFeature) || GetItemPetKind(Local()) != 4) return false;
    auto body = ActiveBody(false);
    if (!body) return false;
    // The low 16 bits go out low byte first: a mask of 0x1005 is sent as 05 10. Nothing is stored
    // here; the pet and its item take the mask when the 0x011B reply confirms it.
    body->push_back(static_cast<uint8_t>(mask & 0xFF));
    body->push_back(static_cast<uint8_t>((mask >> 8) & 0xFF));
    return SendPet(0x011B, *body);
}

bool SendItemPetLootMove(uint32_t state, const D3DXVECTOR3& pet, const D3DXVECTOR3& target) {
    if (!CFeatureSwitch::Instance().IsEnabled(kLootFeature) || GetItemPetKind(Local()) != 4) return false;
    auto body = ActiveBody(false);
    if (!body) return false;
    ByteWriter w;
    // 10 bytes of item, 4 of state and 24 for two positions make 38, the size Flat_0118 writes.
    // The two must be changed together.
    w.Bytes(body->data(), body->size())
        .U32(state)
        .F32(pet.x)
        .F32(pet.y)
        .F32(pet.z)
        .F32(target.x)
        .F32(target.y)
        .F32(target.z);
    return SendPet(0x0118, w.Bytes());
}

bool SendItemPetPickUp(const HalixID2& groundItem) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Nothing is sent while another item request is pending, because the replies release the slot
    // manager's request without checking which one it was.
    if (!CFeatureSwitch::Instance().IsEnabled(kLootFeature) || GetItemPetKind(Local()) != 4 || !slots ||
        slots->IsRequestPending())
        return false;
    auto body = ActiveBody(false);
    if (!body) return false;
    ByteWriter w;
    w.Bytes(body->data(), body->size()).U32(groundItem.m_Type).U32(groundItem.m_ID);
    if (!slots->SendPlainRequest(0x011A, w.Bytes().data(), w.Bytes().size())) return false;
    // Remembered only after the send succeeded, so a failed attempt leaves the previous id in
    // place.
    g_LastPickUp = groundItem;
    return true;
}

void AbandonItemPetPickUp(const HalixID2& groundItem) {
    // An id other than the last one sent is ignored, so giving up an old target does not release
    // the request of a newer one. The id is cleared before the release, and a second call for the
    // same item then does nothing.
    if (!(groundItem == g_LastPickUp)) return;
    g_LastPickUp = HalixID2();
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
}

bool SendPetRevivalAtNpc(uint32_t npcId, const HalixItem& pet) {
    if (!Local()) return false;
    ByteWriter w;
    // Ten bytes again, but in another layout than PetItemBody: the NPC's id stands first and the
    // pet is named by id, inventory and slot without its type.
    w.U32(npcId)
        .U32(pet.GetID().m_ID)
        .U8(static_cast<uint8_t>(pet.GetInven()))
        .U8(static_cast<uint8_t>(pet.GetSlot()));
    return SendPet(0x0115, w.Bytes());
}

bool SendPetRevivalItem(const HalixItem& revival, const HalixItem& pet) {
    if (!Local()) return false;
    // Two item bodies back to back, 20 bytes. The item being used comes first and the pet second,
    // the reverse of 0x0124 below.
    std::vector<uint8_t> body = PetItemBody(revival);
    const std::vector<uint8_t> second = PetItemBody(pet);
    body.insert(body.end(), second.begin(), second.end());
    return SendPet(0x011E, body);
}

bool SendPetRebirthCountUp(const HalixItem& pet, const HalixItem& count) {
    if (!Local()) return false;
    // Here the pet comes first and the count item second.
    std::vector<uint8_t> body = PetItemBody(pet);
    const std::vector<uint8_t> second = PetItemBody(count);
    body.insert(body.end(), second.begin(), second.end());
    return SendPet(0x0124, body);
}

// ---- the writer ----

int Flat_0118(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, 38);
}

// ---- the readers ----

size_t ItemPetBodySize(uint16_t id) {
    // Sizes of the received bodies, including the result byte where a message has one. They must
    // cover all that the reader takes: 0x0115 reads 1 + 4 + 1 + 1 + 1 + 1 + 2 + 1 + 4 + 4 = 20
    // bytes. An id that is not listed gives 0.
    switch (id) {
        case 0x0101:
            return 38;
        case 0x0102:
            return 17;
        case 0x0103:
            return 11;
        case 0x0104:
            return 8;
        case 0x0105:
            return 9;
        case 0x0106:
            return 10;
        case 0x0107:
        case 0x010A:
        case 0x0111:
        case 0x0112:
            return 1;
        case 0x0108:
            return 13;
        case 0x0109:
        case 0x010B:
            return 10;
        case 0x010C:
            return 14;
        case 0x010D:
        case 0x010F:
        case 0x0123:
            return 8;
        case 0x010E:
        case 0x0114:
            return 9;
        case 0x0110:
            return 11;
        case 0x0113:
            return 4;
        case 0x0115:
            return 20;
        case 0x0119:
            return 44;
        case 0x011A:
            return 61;
        case 0x011B:
            return 3;
        case 0x011C:
            return 24;
        case 0x011D:
            return 16;
        case 0x0120:
            return 21;
        case 0x0121:
            return 16;
        case 0x0122:
            return 2;
        default:
            return 0;
    }
}

int Unflat_0101(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0101);
    if (!body) return 0;
    ByteReader r(body->data(), body->size());
    const uint8_t result = r.U8();
    if (result != 0) {
        ReportItemPetResult(result);
        return 0;
    }
    // The step counts from 0 while levels count from 1, so step 1 is shown as level 2. The item's
    // option 41 keeps the step.
    const uint8_t step = r.U8();
    // Seek takes an offset from the start of the body, not a distance: bytes 2 to 5 are passed
    // over here, and 18 to 31 further down.
    r.Seek(6);
    const uint32_t starvation = r.U32();
    const uint32_t growth = r.U32();
    const uint32_t cool = r.U32();
    r.Seek(32);
    const uint32_t satiety = r.U32();
    const uint8_t status = r.U8();
    const uint8_t rebirths = r.U8();
    // The windows hold signed values, so anything above 0x7FFFFFFF is capped there instead of
    // turning negative.
    auto clampMs = [](uint32_t v) { return static_cast<int32_t>(v > 0x7FFFFFFFu ? 0x7FFFFFFFu : v); };
    // Without a pet out (a zone where pets may not come out) only the pet list's item takes the status.
    if (ItemPetEntity* pet = FindItemPet(Local())) {
        pet->SetLevel(step + 1);
        if (CUIPetAbilityWindow* window = KindWindow()) {
            window->m_level = step + 1;
            window->SetSatietyTime(clampMs(satiety));
            window->SetStarvationTime(clampMs(starvation));
            window->m_growth = clampMs(growth);
            // Only the teleport pet (3) and the healing pet (8) take a cool time.
            if (pet->GetPetKindIndex() == 3 || pet->GetPetKindIndex() == 8)
                window->SetCoolTime(clampMs(cool));
            window->m_rebirthused = rebirths;
        }
    }
    if (CUIMiniPetStatus* mini = MiniStatus()) {
        mini->m_level = step + 1;
        mini->SetSatietyTime(clampMs(satiety));
        mini->SetStarvationTime(clampMs(starvation));
    }
    if (HalixItem* active = FindActivePetItem()) {
        // Growth is split over two options, the high part in 42 and the low byte in 43: 1000 is
        // stored as 3 and 232, since 3 * 256 + 232 = 1000.
        const auto value = static_cast<int32_t>(growth);
        active->SetOption(41, step);
        active->SetOption(42, value / 256);
        active->SetOption(43, value % 256);
        active->SetOption(44, status);
        if (CFeatureSwitch::Instance().IsEnabled(kRebirthFeature)) active->SetOption(77, rebirths);
    }
    return 0;
}

int Unflat_0102(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0102);
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // The request is finished before anything is checked, so a refusal or a mismatch does not
    // leave it pending.
    if (slots) slots->FinishRequest();
    if (!body) return 0;
    ByteReader r(body->data(), body->size());
    const uint8_t result = r.U8();
    const uint32_t type = r.U32(), id = r.U32();
    const int inven = r.U8(), slot = r.U8();
    r.Seek(12);
    const bool enabled = r.U8() != 0;
    CUIPetMgr* mgr = CUIPetMgr::Find();
    if (result != 0) {
        ReportItemPetResult(result);
        // The id was held since the summon went out. Clearing it on refusal keeps
        // FindActivePetItem from returning an item whose pet never appeared.
        if (mgr) mgr->ClearPetItem();
        return 0;
    }
    CPlayer* local = Local();
    HalixItem* active = FindActivePetItem();
    if (!MatchesActive(active, type, id, inven, slot)) {
        ReportMismatch("Pet Item Server Info != Client Info");
        return 0;
    }
    // A summon answer while a pet is already out changes nothing.
    if (!local || FindItemPet(local)) return 0;
    // The kind comes from the item because the pet entity does not exist yet, which is also why
    // the windows are fetched by WindowOfKind here and not by KindWindow.
    const int32_t kind = GetItemPetKindIndex(active->GetAttribute(0));
    if (mgr) {
        if (CUIPetAbilityWindow* window = mgr->WindowOfKind(kind)) {
            window->RestartStarvationClock();
            window->RestartSatietyClock();
            if (kind == 3) window->RestartCoolClock();
            if (auto* healing = dynamic_cast<CUIPetHealing*>(window)) healing->SetAutoHealOn();
            if (auto* stat = dynamic_cast<CUIPetStat*>(window)) {
                // Set before the text is built, and true only for items whose attribute 0 is 150
                // while feature 197 is on.
                stat->m_onelevel =
                    CFeatureSwitch::Instance().IsEnabled(197) && active->GetAttribute(0) == 150;
                stat->BuildAbilityText();
            }
        }
        if (CUIMiniPetStatus* mini = mgr->GetMiniStatus()) {
            mini->Reset();
            mini->RestartSatietyClock();
            mini->RestartStarvationClock();
        }
        // Selecting comes before toggling, because the manager shows whichever window is current
        // at that moment.
        mgr->SelectPetWindow(static_cast<int16_t>(CUIPetMgr::WindowIndexOfKind(kind)));
        if (mgr->m_winmgr) mgr->m_winmgr->ToggleWindowById(CUIPetMgr::kWindowId);
    }
    SetPetItemsInUse(active, true);
    // Option 60 packs two style numbers: 515 gives 2 (515 / 256) and 3 (515 % 256).
    // OtherPlayersPet passes its tab and part bytes in the same two places.
    const int32_t style = active->GetOption(60);
    ItemPetEntity* pet =
        CreateItemPet(local, kind, active->GetOption(41) + 1, false, style / 256, style % 256);
    if (pet) {
        pet->SetEnabled(enabled);
        pet->SetPetItemType(type);
        // The low 16 bits of option 61 are the pick mask that Unflat_011B stored, so the choice
        // survives dismissing and summoning the pet again.
        if (kind == 4) pet->SetLootOptions(static_cast<uint32_t>(active->GetOption(61)) & 0xFFFF);
    }
    // Sent only now because ActiveBody needs the pet entity created above. The reply fills in the
    // timers, growth and level of the windows.
    RequestItemPetInfo();
    PetChatLine(enabled ? 5046 : 5253);
    if (!enabled)
        if (CUIPetAbilityWindow* window = mgr ? mgr->WindowOfKind(kind) : nullptr) window->StartHungerAlarm();
    return 0;
}

int Unflat_0103(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0103);
    if (!body) return 0;
    ByteReader r(body->data(), body->size());
    const uint8_t result = r.U8();
    const uint32_t type = r.U32(), id = r.U32();
    const int inven = r.U8(), slot = r.U8();
    // A refusal or a mismatch returns before anything is changed, so the pet stays out and its
    // items stay held.
    if (result != 0) {
        ReportItemPetResult(result);
        return 0;
    }
    HalixItem* active = FindActivePetItem();
    if (!MatchesActive(active, type, id, inven, slot)) {
        ReportMismatch("Pet Item Server Info != Client Info");
        return 0;
    }
    // The active item and every collected pet item get a new time stamp, not only the one being
    // dismissed.
    active->SetTimeStamp();
    if (const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) {
        std::vector<HalixItem*> pets;
        slots->CollectPetItems(pets);
        for (HalixItem* item : pets) item->SetTimeStamp();
    }
    PetGone(active, false);
    PetChatLine(5047);
    return 0;
}

int Unflat_0104(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0104);
    if (!body) return 0;
    ByteReader r(body->data(), body->size());
    const uint32_t first = r.U32(), second = r.U32();
    // Every reply lets the waiting food go, a refusal too.
    if (CUIPetAbilityWindow* window = KindWindow()) window->OnPetFoodResult(first, second);
    // Only the low byte of the first number is the result: 0x00000125 is result 0x25, that is 37.
    // The window gets both numbers whole.
    if ((first & 0xFF) != 0) {
        ReportItemPetResult(static_cast<int32_t>(first & 0xFF));
        return 0;
    }
    ItemPetEntity* pet = FindItemPet(Local());
    if (!pet) return 0;
    RequestItemPetInfo();
    // Aura mode 2 is the one Unflat_0113 puts on. Successful feeding takes it off, and a saved
    // mode other than 0 or 1 is then replaced by mode 0.
    if (pet->GetAuraMode() == 2) {
        pet->ClearAuraMode(2);
        if (pet->GetSavedAuraMode() != 0 && pet->GetSavedAuraMode() != 1) pet->SetAuraMode(0);
    }
    PetChatLine(5248);
    return 0;
}

int Unflat_0105(CPacketReader* reader) {
    if (!PetBody(reader, 0x0105)) return 0;
    // The body's contents are not used. With a pet out, the player gets text 5031 and the new
    // values come with the info reply.
    if (!FindItemPet(Local())) return 0;
    PetChatLine(5031);
    RequestItemPetInfo();
    return 0;
}

int Unflat_0106(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0106);
    if (!body) return 0;
    ByteReader r(body->data(), body->size());
    const uint32_t type = r.U32(), id = r.U32();
    const int inven = r.U8(), slot = r.U8();
    HalixItem* active = FindActivePetItem();
    const bool matches = MatchesActive(active, type, id, inven, slot);
    if (!FindItemPet(Local())) {
        ReportMismatch("UnFlat_ITEMPET_PetDead[==> Pet is not Active]");
        // With no pet entity there is nothing to detach, but the items would stay held and the id
        // set. Both are released here if the message names the active item.
        if (matches) {
            SetPetItemsInUse(active, false);
            if (CUIPetMgr* mgr = CUIPetMgr::Find()) mgr->ClearPetItem();
        }
        return 0;
    }
    if (!matches) {
        ReportMismatch(active ? "Pet Item Server Info != Client Info"
                              : "Pet Item Server Count != Client Count");
        return 0;
    }
    // Option 47 marks the pet item as dead, and Unflat_0115 sets it back to 0 on revival. It is
    // written while the item is still the active one, before PetGone clears the id.
    active->SetOption(47, 1);
    PetGone(active, true);
    PetChatLine(5040);
    return 0;
}

namespace {

// Shared by the replies to 0x0107 and 0x010A, which differ in their text and in whether aura mode
// 3 is put on or taken off. Only a teleport pet (kind 3) reacts, and a refusal leaves the aura as
// it was.
int ResultOnly(CPacketReader* reader, uint16_t id, int32_t text, bool clearMark) {
    const auto body = PetBody(reader, id);
    if (!body) return 0;
    if ((*body)[0] != 0) {
        ReportItemPetResult((*body)[0]);
        return 0;
    }
    ItemPetEntity* pet = FindItemPet(Local());
    if (!pet || pet->GetPetKindIndex() != 3) return 0;
    if (clearMark)
        pet->ClearAuraMode(3);
    else
        pet->SetAuraMode(3);
    RequestItemPetInfo();
    PetChatLine(text);
    return 0;
}

}  // namespace

int Unflat_0107(CPacketReader* reader) {
    return ResultOnly(reader, 0x0107, 5049, false);
}

int Unflat_010A(CPacketReader* reader) {
    return ResultOnly(reader, 0x010A, 4050, true);
}

int Unflat_0108(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0108);
    if (!body) return 0;
    ByteReader r(body->data(), body->size());
    const uint8_t result = r.U8();
    const float x = r.F32(), y = r.F32(), z = r.F32();
    if (result != 0) {
        ReportItemPetResult(result);
        return 0;
    }
    CPlayer* local = Local();
    ItemPetEntity* pet = FindItemPet(local);
    if (!pet || pet->GetPetKindIndex() != 3) return 0;
    // Aura mode 3 was put on when the position was saved (0x0107). It goes off here, after the
    // teleport, and also on 0x0109 and 0x010A.
    pet->ClearAuraMode(3);
    RequestItemPetInfo();
    // A NaN or infinite coordinate must reach neither the tile lookup nor the player's position.
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
        // A use being cast goes out before the player lands in a dungeon.
        constexpr float kTileSize = 262144.0f;
        // World coordinates are divided by the tile size to get tile numbers: an x of 524288 is
        // 2.0 tiles.
        if (CRegionAttrMap::IsDungeonTile(FloatToCell(x / kTileSize), FloatToCell(z / kTileSize)))
            Services().ItemWindows().UseItemMoved(*local, false, true);
        local->TeleportTo(D3DXVECTOR3(x, y, z));
        const float where[3] = {x, y, z};
        // The same three coordinates go back out with 0x1B02 once the player has been moved.
        if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(0x1B02, where);
    }
    PetChatLine(4052);
    return 0;
}

int Unflat_0109(CPacketReader* reader) {
    if (!PetBody(reader, 0x0109)) return 0;
    ItemPetEntity* pet = FindItemPet(Local());
    // Like the other handlers of aura mode 3, this one acts only for the teleport pet. The message
    // has no result that is checked; its arrival alone ends the mode.
    if (!pet || pet->GetPetKindIndex() != 3) return 0;
    PetChatLine(5039);
    pet->ClearAuraMode(3);
    RequestItemPetInfo();
    return 0;
}

int Unflat_010B(CPacketReader* reader) {
    // Nothing in the body is used; the message only causes the status to be fetched again.
    if (PetBody(reader, 0x010B)) RequestItemPetInfo();
    return 0;
}

namespace {

void OtherPlayersPet(const std::vector<uint8_t>& body, bool styled) {
    ByteReader r(body.data(), body.size());
    // The two messages differ by the part and tab bytes: 4 + 4 + 4 + 1 + 1 = 14 bytes for 0x010C
    // and 16 for 0x011D. The enabled flag moves with them, so it can be read only after the styled
    // branch.
    r.Seek(4);
    const uint32_t serial = r.U32(), itemType = r.U32();
    const uint8_t step = r.U8();
    uint8_t part = 0, tab = 0;
    if (styled) {
        part = r.U8();
        tab = r.U8();
    }
    const bool enabled = r.U8() != 0;
    CPlayer* owner = PlayerBySerial(serial);
    // An owner who already has a pet keeps it, so a repeated message creates no second one. Steps
    // 0 to 2 stand for levels 1 to 3.
    if (!owner || FindItemPet(owner) || step > 2) return;
    HalixItemManager* items = HalixItemManager::GetInstance();
    const CItemScript* script = items ? items->FindScript(itemType) : nullptr;
    // Another player's item is not at hand, so the kind comes from the item script of its type. An
    // unknown type gives 0 and no pet is created.
    const int32_t kind = script ? GetItemPetKindIndex(script->Kind()) : 0;
    if (kind == 0) return;
    // -1 for both style numbers stands for a message that carries no style.
    ItemPetEntity* pet = CreateItemPet(owner, kind, step + 1, false, styled ? tab : -1, styled ? part : -1);
    if (!pet) return;
    pet->SetEnabled(enabled);
    pet->SetPetItemType(itemType);
}

int DetachOther(CPacketReader* reader, uint16_t id, bool died) {
    const auto body = PetBody(reader, id);
    if (!body) return 0;
    ByteReader r(body->data(), body->size());
    r.Seek(4);
    // Only the entity is removed here. Windows, item options and the held id belong to the local
    // pet and are handled by PetGone.
    if (CPlayer* owner = PlayerBySerial(r.U32())) DetachItemPet(owner, true, died);
    return 0;
}

}  // namespace

int Unflat_010C(CPacketReader* reader) {
    if (const auto body = PetBody(reader, 0x010C)) OtherPlayersPet(*body, false);
    return 0;
}

int Unflat_011D(CPacketReader* reader) {
    if (const auto body = PetBody(reader, 0x011D)) OtherPlayersPet(*body, true);
    return 0;
}

int Unflat_010D(CPacketReader* reader) {
    return DetachOther(reader, 0x010D, false);
}

int Unflat_010F(CPacketReader* reader) {
    return DetachOther(reader, 0x010F, true);
}

int Unflat_010E(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x010E);
    if (!body) return 0;
    ByteReader r(body->data(), body->size());
    r.Seek(4);
    const uint32_t serial = r.U32();
    const uint8_t step = r.U8();
    ItemPetEntity* pet = PlayerPet(serial);
    EntityStatRecord* stats = pet ? pet->GetStats() : nullptr;
    // Levels only go up: step 1 means level 2, and a pet already at level 2 or 3 ignores it. A
    // repeated or late message therefore changes nothing.
    if (!stats || step < 1 || step > 2 || stats->m_Level >= step + 1) return 0;
    stats->m_Level = static_cast<uint8_t>(step + 1);
    // Shown at once, not only when the pet next stands idle.
    pet->ApplyStyle();
    pet->SetEnabled(true);
    return 0;
}

int Unflat_0110(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0110);
    if (!body) return 0;
    // The step is the last of the 11 bytes; the ten before it are not read.
    const uint8_t step = (*body)[10];
    ItemPetEntity* pet = FindItemPet(Local());
    EntityStatRecord* stats = pet ? pet->GetStats() : nullptr;
    // The same rule as in Unflat_010E. The effect, the text and the info request below therefore
    // come once per level gained.
    if (!stats || step < 1 || step > 2 || stats->m_Level >= step + 1) return 0;
    stats->m_Level = static_cast<uint8_t>(step + 1);
    // Shown at once, not only when the pet next stands idle.
    pet->ApplyStyle();
    pet->SetEnabled(true);
    pet->SetLevel(step + 1);
    if (CUIPetAbilityWindow* window = KindWindow()) window->m_level = step + 1;
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (auto* options = dynamic_cast<CUIPetLootPickOpt*>(
            windows ? windows->FindWindowById(CUIPetLootPickOpt::kWindowId) : nullptr))
        options->LoadOptions();
    pet->PlayPetEffect(ItemPetEntity::kLevelUpEffect);
    RequestItemPetInfo();
    // The item stores the step, not the level; Unflat_0102 adds the 1 again when the pet is next
    // summoned.
    if (HalixItem* active = FindActivePetItem()) active->SetOption(41, step);
    PetChatLine(4051);
    return 0;
}

int Unflat_0111(CPacketReader* reader) {
    if (!PetBody(reader, 0x0111)) return 0;
    ItemPetEntity* pet = FindItemPet(Local());
    if (!pet) return 0;
    pet->SetActionFlag(true);
    pet->SetHungry(true);
    PetChatLine(5252, 12);
    // The same alarm starts in Unflat_0102 when the pet is summoned disabled.
    if (CUIPetAbilityWindow* window = KindWindow()) window->StartHungerAlarm();
    return 0;
}

int Unflat_0112(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0112);
    if (!body) return 0;
    const bool enabled = (*body)[0] != 0;
    // For the player's own pet only; Unflat_0114 does the same for the pet of a player named by
    // serial. Text is printed just for disabling.
    SetItemPetEnabled(Local(), enabled);
    if (!enabled) PetChatLine(5250, 12);
    return 0;
}

int Unflat_0113(CPacketReader* reader) {
    if (!PetBody(reader, 0x0113)) return 0;
    ItemPetEntity* pet = FindItemPet(Local());
    if (!pet) return 0;
    // Read before the clearing below, which can change it. The saved mode is put on again unless
    // it is 1, and mode 2 comes last so that it ends up as the current one until the pet is fed
    // (0x0104).
    const int32_t saved = pet->GetSavedAuraMode();
    pet->ClearAuraMode(pet->GetAuraMode());
    if (saved != 1) pet->SetAuraMode(saved);
    pet->SetAuraMode(2);
    PetChatLine(5249, 12);
    return 0;
}

int Unflat_0114(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0114);
    if (!body) return 0;
    ByteReader r(body->data(), body->size());
    r.Seek(4);
    const uint32_t serial = r.U32();
    const bool enabled = r.U8() != 0;
    if (ItemPetEntity* pet = PlayerPet(serial)) pet->SetEnabled(enabled);
    return 0;
}

int Unflat_0115(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0115);
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!body || !slots) return 0;
    ByteReader r(body->data(), body->size());
    const uint8_t result = r.U8();
    if (result != 0) {
        ReportItemPetResult(result);
        return 0;
    }
    const uint32_t id = r.U32();
    const int inven = r.U8(), slot = r.U8();
    // The growth comes as two bytes, low one first, and they go into options 43 and 42 just as
    // Unflat_0101 splits it: low 232 and high 3 stand for 1000.
    const uint8_t low = r.U8(), high = r.U8();
    const uint16_t status = r.U16();
    const uint8_t rebirths = r.U8();
    // Read as two 32-bit halves into 64-bit variables, so that the shift by 32 below is done in 64
    // bits: low 5 and high 1 give 4294967301.
    const uint64_t moneyLow = r.U32();
    const uint64_t moneyHigh = r.U32();
    HalixItem* pet = slots->FindItemByID(id);
    // The item is found by id alone, so its place and kind are checked before any option is
    // written. It need not be the active pet, as a dead one has already lost its held id.
    if (!pet || pet->GetInven() != inven || pet->GetSlot() != slot || !IsPetItemKindOf(*pet)) return 0;
    pet->SetOption(43, low);
    pet->SetOption(42, high);
    pet->SetOption(44, status);
    if (CFeatureSwitch::Instance().IsEnabled(kRebirthFeature)) {
        pet->SetOption(77, rebirths);
        if (CUIPetAbilityWindow* window = KindWindow()) window->m_rebirthused = rebirths;
    }
    pet->SetOption(47, 0);
    // The feeding was paid for: the player's money as the server now has it.
    if (CPlayer* player = CPlayer::GetLocalPlayer())
        if (EntityStatRecord* stats = player->GetStats()) stats->m_Money = moneyLow | (moneyHigh << 32);
    PetChatLine(5066);
    return 0;
}

int Unflat_0119(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0119);
    if (!body || !CFeatureSwitch::Instance().IsEnabled(kLootFeature)) return 0;
    ByteReader r(body->data(), body->size());
    r.Seek(4);
    const uint32_t serial = r.U32();
    r.Seek(16);
    const uint32_t state = r.U32();
    const D3DXVECTOR3 at(r.F32(), r.F32(), r.F32());
    const D3DXVECTOR3 target(r.F32(), r.F32(), r.F32());
    const CPlayer* local = Local();
    // The player's own pet is moved by this client, which reports it with 0x0118. Applying the
    // message to it as well would pull it back to an older place.
    if (local && local->GetID().m_ID == serial) return 0;
    ItemPetEntity* pet = PlayerPet(serial);
    if (!pet || pet->GetPetKindIndex() != 4) return 0;
    // All six numbers are checked before the first is used, so a bad target does not leave the pet
    // moved halfway through the update.
    for (const float v : {at.x, at.y, at.z, target.x, target.y, target.z})
        if (!std::isfinite(v)) return 0;
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityPosition(pet, at.x, at.y, at.z);
    pet->SetMoveTarget(target, 0, 1);
    // Any other state only sets the position and the target. A return goes straight to the pet,
    // while a walk to an item is sent to it as a state change message.
    if (state == kReturnState) {
        pet->ReturnToOwner(false);
    } else if (state == kToItemState) {
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
            router->SendEntityMessage(kMsgStateChange, pet->GetID(), pet->GetID(), StateID(kToItemState));
    }
    return 0;
}

int Unflat_011A(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x011A);
    if (!body || !CFeatureSwitch::Instance().IsEnabled(kLootFeature)) return 0;
    ByteReader r(body->data(), body->size());
    const uint8_t result = r.U8();
    const GR_Item record = ReadItemRecordAt(r, 1);
    // The numbers after the record have fixed offsets, 56 for the value and 60 for the skip byte,
    // however far reading the record went.
    r.Seek(56);
    const uint32_t value = r.U32();
    const uint8_t skip = r.U8();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Released for refusals too, since otherwise SendItemPetPickUp would go on seeing a pending
    // request and the pet could pick up nothing more.
    if (slots) slots->ReleaseRequest();
    ItemPetEntity* pet = FindItemPet(Local());
    if (result != 0) {
        ReportItemPetResult(result);
        // Result 37 is the full bag: besides the usual report it plays a sound and starts the
        // effect on the pet.
        if (result == 37) {
            Services().Sound().PlayInterfaceSound("full.wav");
            if (pet) Services().Skills().Notice(pet, EntityStateNotice::kEtcEffectStart, kPetBagFullEtc);
        }
        // This handler takes no ground item id from the reply, so the refused item is the one
        // remembered when the request was sent.
        if (pet && pet->GetPetKindIndex() == 4) pet->OnPickUpRefused(g_LastPickUp);
        return 0;
    }
    // A nonzero skip byte means success without a record to add to the bag.
    if (skip == 0 && slots) slots->PickUpItemResult(record, value);
    return 0;
}

int Unflat_011B(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x011B);
    if (!body || !CFeatureSwitch::Instance().IsEnabled(kLootFeature)) return 0;
    ByteReader r(body->data(), body->size());
    const uint8_t result = r.U8();
    const uint16_t mask = r.U16();
    if (result != 0) {
        ReportItemPetResult(result);
        return 0;
    }
    ItemPetEntity* pet = FindItemPet(Local());
    if (!pet || pet->GetPetKindIndex() != 4) return 0;
    // The mask is kept in two places: in the item, from which the next summon reads it, and in the
    // pet that is out now. A refusal returned earlier and left both unchanged.
    if (HalixItem* active = FindActivePetItem()) active->SetOption(61, mask);
    pet->SetLootOptions(mask);
    pet->ClearLootRequested();
    return 0;
}

int Unflat_011C(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x011C);
    if (!body || !CFeatureSwitch::Instance().IsEnabled(kLootFeature)) return 0;
    ByteReader r(body->data(), body->size());
    r.Seek(4);
    const uint32_t picker = r.U32();
    r.Seek(16);
    const uint32_t itemType = r.U32(), itemId = r.U32();
    const CPlayer* local = Local();
    // Only the player's own pick-up releases the request; one made by another player's pet must
    // not end a request that is still waiting here.
    if (local && local->GetID().m_ID == picker)
        if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
    ItemPetEntity* pet = PlayerPet(picker);
    if (pet && pet->GetPetKindIndex() == 4) {
        // The pending mark goes before the pet is told to enter the pick-up state.
        pet->SetPickUpPending(false);
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
            router->SendEntityMessage(kMsgStateChange, pet->GetID(), pet->GetID(), StateID(kPickUpState));
    }
    const HalixID2 ground(itemType, itemId);
    // The ground item is removed whoever picked it up, even if the picker's pet is not known here.
    // It has to leave both the ground item buffer and the scene.
    if (CGroundItemBufferManager* buffer = CGroundItemBufferManager::GetInstance())
        buffer->RemoveItem(ground);
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) graph->DeleteNetEntity(ground);
    return 0;
}

int Unflat_0120(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0120);
    if (!body || !CFeatureSwitch::Instance().IsEnabled(kHealFeature)) return 0;
    ByteReader r(body->data(), body->size());
    const uint32_t sequence = r.U32();
    // Here the result follows a 4-byte sequence number instead of standing first, and 4 + 1 + 4 *
    // 4 makes the 21 bytes.
    const uint8_t result = r.U8();
    const int32_t hp = r.I32(), maxHp = r.I32(), mp = r.I32(), maxMp = r.I32();
    if (result != 0) {
        ReportItemPetResult(result);
        return 0;
    }
    CPlayer* local = Local();
    ItemPetEntity* pet = FindItemPet(local);
    // Life or mana of 0 or less is not applied. A pet found for local also proves that local is
    // not null.
    if (!pet || pet->GetPetKindIndex() != 8 || hp <= 0 || mp <= 0) return 0;
    RequestItemPetInfo();
    local->ApplyLifeMana(2, sequence, hp, mp);
    local->SetMaxHP(maxHp);
    local->SetMaxMP(maxMp);
    Services().Skills().PlayEtcEffect(local, 0, kHealEtc);
    pet->SetAuraMode(0);
    pet->PlayPetEffect(ItemPetEntity::kHealEffect);
    // The healed amounts of the healing panel's level: attributes 90 to 92 (life) and 93 to 95 (mana).
    const CUIPetAbilityWindow* window = KindWindow();
    const HalixItem* item = FindActivePetItem();
    // The window's level comes from the info reply or a level-up, so without a window it counts as
    // 0. The healing is applied by then and only the chat line is left out.
    const int32_t level = window ? window->m_level : 0;
    if (!item || level < 1 || level > 3) return 0;
    // At level 2 these are attributes 89 + 2 = 91 and 92 + 2 = 94.
    const int32_t healedHp = item->GetAttribute(89 + level), healedMp = item->GetAttribute(92 + level);
    if (healedHp <= 0 || healedMp <= 0) return 0;
    char line[256];
    const auto text = [](int32_t id) {
        const char* t = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
        return t ? t : "";
    };
    std::snprintf(line, sizeof line, "%s %dHP, %dMP %s %s", text(5096), healedHp, healedMp, text(40102),
                  text(4103));
    Services().Chat().AddSystemMessage(line, 6);
    return 0;
}

int Unflat_0121(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0121);
    if (!body || !CFeatureSwitch::Instance().IsEnabled(kHealFeature)) return 0;
    ByteReader r(body->data(), body->size());
    r.Seek(4);
    const uint32_t serial = r.U32();
    ItemPetEntity* pet = PlayerPet(serial);
    // The effects need the pet's actor, so a pet without one is left alone. The life and mana
    // values are not touched here; this handler only shows the healing of the player named by the
    // serial.
    if (!pet || !pet->GetActor()) return 0;
    if (CPlayer* player = PlayerBySerial(serial)) Services().Skills().PlayEtcEffect(player, 0, kHealEtc);
    pet->SetAuraMode(0);
    pet->PlayPetEffect(ItemPetEntity::kHealEffect);
    return 0;
}

int Unflat_0123(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0123);
    if (!body || !CFeatureSwitch::Instance().IsEnabled(197)) return 0;
    ByteReader r(body->data(), body->size());
    r.Seek(4);
    ItemPetEntity* pet = PlayerPet(r.U32());
    // Like Unflat_0121, but behind feature 197 and with an effect on the pet only, none on the
    // player.
    if (!pet || !pet->GetActor()) return 0;
    pet->SetAuraMode(0);
    pet->PlayPetEffect(ItemPetEntity::kHealEffect);
    return 0;
}

int Unflat_0122(CPacketReader* reader) {
    const auto body = PetBody(reader, 0x0122);
    if (!body) return 0;
    const uint8_t result = (*body)[0], flag = (*body)[1];
    if (result != 0) {
        ReportItemPetResult(result);
        return 0;
    }
    CUIPetMgr* mgr = CUIPetMgr::Find();
    auto* healing = mgr ? dynamic_cast<CUIPetHealing*>(mgr->WindowOfKind(8)) : nullptr;
    // A flag that differs from the window's present setting answers an earlier choice, so it is
    // not announced. The window itself is never changed here.
    if (!healing || GetItemPetKind(Local()) != 8 || flag != healing->GetAutoHeal()) return 0;
    PetChatLine(flag ? 5804 : 5805);
    return 0;
}

int RegisterItemPetMessages() {
    // Each row holds the id, the writer's name and function, then the reader's. Only 0x0118 has a
    // writer here; the reply rows leave those columns null. A new reader needs a row here as well
    // as a size in ItemPetBodySize.
    static const MessageFunctions kFunctions[] = {
        {0x0101, nullptr, nullptr, "Unflat_0101", Unflat_0101},
        {0x0102, nullptr, nullptr, "Unflat_0102", Unflat_0102},
        {0x0103, nullptr, nullptr, "Unflat_0103", Unflat_0103},
        {0x0104, nullptr, nullptr, "Unflat_0104", Unflat_0104},
        {0x0105, nullptr, nullptr, "Unflat_0105", Unflat_0105},
        {0x0106, nullptr, nullptr, "Unflat_0106", Unflat_0106},
        {0x0107, nullptr, nullptr, "Unflat_0107", Unflat_0107},
        {0x0108, nullptr, nullptr, "Unflat_0108", Unflat_0108},
        {0x0109, nullptr, nullptr, "Unflat_0109", Unflat_0109},
        {0x010A, nullptr, nullptr, "Unflat_010A", Unflat_010A},
        {0x010B, nullptr, nullptr, "Unflat_010B", Unflat_010B},
        {0x010C, nullptr, nullptr, "Unflat_010C", Unflat_010C},
        {0x010D, nullptr, nullptr, "Unflat_010D", Unflat_010D},
        {0x010E, nullptr, nullptr, "Unflat_010E", Unflat_010E},
        {0x010F, nullptr, nullptr, "Unflat_010F", Unflat_010F},
        {0x0110, nullptr, nullptr, "Unflat_0110", Unflat_0110},
        {0x0111, nullptr, nullptr, "Unflat_0111", Unflat_0111},
        {0x0112, nullptr, nullptr, "Unflat_0112", Unflat_0112},
        {0x0113, nullptr, nullptr, "Unflat_0113", Unflat_0113},
        {0x0114, nullptr, nullptr, "Unflat_0114", Unflat_0114},
        {0x0115, nullptr, nullptr, "Unflat_0115", Unflat_0115},
        {0x0118, "Flat_0118", Flat_0118, nullptr, nullptr},
        {0x0119, nullptr, nullptr, "Unflat_0119", Unflat_0119},
        {0x011A, nullptr, nullptr, "Unflat_011A", Unflat_011A},
        {0x011B, nullptr, nullptr, "Unflat_011B", Unflat_011B},
        {0x011C, nullptr, nullptr, "Unflat_011C", Unflat_011C},
        {0x011D, nullptr, nullptr, "Unflat_011D", Unflat_011D},
        {0x0120, nullptr, nullptr, "Unflat_0120", Unflat_0120},
        {0x0121, nullptr, nullptr, "Unflat_0121", Unflat_0121},
        {0x0122, nullptr, nullptr, "Unflat_0122", Unflat_0122},
        {0x0123, nullptr, nullptr, "Unflat_0123", Unflat_0123},
    };
    // Ids the client sends. 0x011E and 0x0124 stand only in this list because they have no row in
    // the table above.
    static const uint16_t kSent[] = {0x0101, 0x0103, 0x0104, 0x0107, 0x0108, 0x010A, 0x0115,
                                     0x0118, 0x011A, 0x011B, 0x011E, 0x0120, 0x0122, 0x0124};
    MarkSentMessages("item pets", kSent);
    return RegisterMessageFunctions(kFunctions);
}
