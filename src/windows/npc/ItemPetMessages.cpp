/*
 * Handles three server replies about pet items. For the two rebirth replies the slot manager first
 * settles the used item, whatever the result; a refusal is then reported, and a success writes the
 * new values into the pet item's options. The pet is changed only if it is still where the reply
 * places it.
 */
#include "windows/npc/ItemPetMessages.h"

#include <vector>

#include "core/ByteReader.h"
#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/npc/CUIStyleShopPet.h"

namespace {

constexpr int32_t kRebirthText = 5066, kRebirthCountText = 5809;
constexpr int32_t kRebirthCountWindow = 350;

// Without a text table or a matching entry, an empty line goes to the chat rather than a null
// pointer.
void PetLine(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    Services().Chat().AddSystemMessage(text ? text : "", 6);
}

// The pet item the reply names, only where the reply says it lies and only when it is a pet item.
HalixItem* NamedPetItem(HalixItem* item, int inven, int slot) {
    // An item moved since the server answered fails this test, and its options stay unchanged.
    if (!item || item->GetInven() != inven || item->GetSlot() != slot) return nullptr;
    return CUIStyleShopPet::IsPetItemKind(item->GetAttribute(0)) ? item : nullptr;
}

}  // namespace

// The 15 bytes are read and dropped; no item or window changes.
int Unflat_0117(CPacketReader* reader) {
    ReadItemReplyBody(reader, 15, "item pet 0117");
    return 0;
}

int Unflat_011E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 25, "pet rebirth");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    if (body.empty()) {
        // A cut reply uses nothing up, but the item request it answers ends.
        slots->FinishRequest();
        return 0;
    }
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const int inven = r.U8();
    const int slot = r.U8();
    // The used item's fields end at byte 11; bytes 11 to 14 are skipped, and the pet's id starts
    // at 15.
    r.Seek(15);
    const uint32_t petId = r.U32();
    const int petInven = r.U8();
    const int petSlot = r.U8();
    const uint8_t a = r.U8();
    const uint8_t b = r.U8();
    const uint16_t c = r.U16();
    // Runs before the result test, so a refusal also reaches the slot manager.
    slots->UsePetRebirthItemResult(result, type, id, inven, slot);
    if (result != 0) {
        ReportItemPetResult(result);
        return 0;
    }
    if (HalixItem* pet = NamedPetItem(slots->FindItemByID(petId), petInven, petSlot)) {
        // The values cross over: the second byte goes to option 42 and the first to option 43.
        pet->SetOption(42, b);
        pet->SetOption(43, a);
        pet->SetOption(44, c);
        pet->SetOption(47, 0);
        PetLine(kRebirthText);
    }
    return 0;
}

// Here the pet comes first in the body and the used item second, the reverse of 0x011E. The fields
// fill all 22 bytes, the last being the new value for option 77.
int Unflat_0124(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 22, "pet rebirth count");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    if (body.empty()) {
        slots->FinishRequest();
        return 0;
    }
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const uint32_t petType = r.U32();
    const uint32_t petId = r.U32();
    const int petInven = r.U8();
    const int petSlot = r.U8();
    const uint32_t usedType = r.U32();
    const uint32_t usedId = r.U32();
    const uint16_t usedValue = r.U16();
    const uint8_t value = r.U8();
    slots->UsePetRebirthCountItemResult(result, usedType, usedId, usedValue);
    if (result != 0) {
        ReportItemPetResult(result);
        return 0;
    }
    // This reply carries the pet's type as well as its id, so the lookup uses both.
    if (HalixItem* pet = NamedPetItem(slots->FindItemByID2(HalixID2(petType, petId)), petInven, petSlot)) {
        pet->SetInUse(false);
        pet->SetOption(77, value);
        PetLine(kRebirthCountText);
        // Reached only on success with the pet found; after a refusal the window is left as it is.
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            windows->CloseWindowById(kRebirthCountWindow);
    }
    return 0;
}

int RegisterItemPetResultMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x0117, nullptr, nullptr, "Unflat_0117", Unflat_0117},
        {0x011E, nullptr, nullptr, "Unflat_011E", Unflat_011E},
        {0x0124, nullptr, nullptr, "Unflat_0124", Unflat_0124},
    };
    return RegisterMessageFunctions(kFunctions);
}
