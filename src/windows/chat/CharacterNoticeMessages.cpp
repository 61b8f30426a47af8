/*
 * Handles server messages that mostly end in a chat line: pet hits, a player's request, parts
 * mode, display options, named notices and divorce. Each reader takes a fixed-size block, gives up
 * quietly when it comes back empty, and then acts on the scene, the local player or the message
 * boxes. The helpers at the top do the shared lookups and return null for whatever is absent, so a
 * reader can skip that step. RegisterCharacterNoticeMessages ties the readers to their message ids
 * and has to run before they can be reached through them.
 */
#include "windows/chat/CharacterNoticeMessages.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixID2.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "entity/ItemPetEntity.h"
#include "entity/NetEntityClass2.h"
#include "item/CEquipManager.h"
#include "item/EntityEquipSide.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/BitmapFont.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "windows/hud/CCharacterCostumeWindow.h"
#include "windows/hud/CCharacterWindowManager.h"
#include "world/SceneGraphClass.h"

namespace {

using NoticeSizes = CharacterNoticeSizes;
constexpr int kNoticeKind = 12;
constexpr uint32_t kNoticePlayerKind = 3;
constexpr uint32_t kCostumeShownBit = 0x10;
constexpr int kCostumeSlot = 14;
constexpr int kArmourSlots[] = {1, 2, 3, 4};
constexpr int kCostumeSlots[] = {7, 8, 14, 28};

// An empty result means the block could not be read. Readers must test for it before they index
// the body or build a ByteReader on it.
std::vector<uint8_t> NoticeBody(CPacketReader* reader, size_t size, const char* what) {
    return ReadFixedBlock(reader, size, "character notice", what);
}

void NoticeLine(const std::string& line, int kind) {
    Services().Chat().AddSystemMessage(line.c_str(), kind);
}

HalixID2 NoticeKey(ByteReader& r) {
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    return HalixID2(type, id);
}

SceneGraphClass* NoticeGraph() {
    return SceneGraphClass::GetInstance();
}

// Null when there is no scene, when the key isn't in it, or when the object is of another type.
NetEntityClass2* NoticeEntity(const HalixID2& key) {
    SceneGraphClass* graph = NoticeGraph();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->FindEntity(key)) : nullptr;
}

bool IsLocalKey(const HalixID2& key) {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    return local && local->GetID() == key;
}

// The local player's own pet in the scene (the first one still there).
NetEntityClass2* LocalPet(CPlayer& player) {
    std::vector<HalixID2>* pets = player.GetScenePetKeys();
    if (!pets) return nullptr;
    // The list can hold keys whose pets are no longer in the scene, so it is searched until one is
    // found.
    for (const HalixID2& key : *pets)
        if (NetEntityClass2* pet = NoticeEntity(key)) return pet;
    return nullptr;
}

// "<pet> <904> <damage><906> <who>": the pet is named by its owner's pet item, "PET" when that item has
// no script. The pet's hit effect plays on the pet when it is known.
void PetHitLine(const NetEntityClass2* owner, NetEntityClass2* pet, int32_t damage, int32_t whoText) {
    // Taken from the owner, not the pet, so the line can name the pet even when `pet` is null.
    const CItemScript* item = ItemPetEntity::GetItemPetItem(owner);
    std::string line = item ? item->m_Name : std::string("PET");
    line += GameText(904);
    line += " " + std::to_string(damage) + GameText(906) + " " + GameText(whoText);
    NoticeLine(line, 9);
    if (!pet) {
        ClientLogOnce("notice.pet-unknown", "pet hit: the attacking pet is not known; no hit effect");
        return;
    }
    // Only the low 16 bits of the type word are passed on. The high 16 hold the kind that 0x1827
    // checks, so 0x00030005 would be passed as 5.
    Services().Skills().StartEntityEffect(pet, pet->GetID().m_Type & 0xFFFF, 51);
}

// Puts the items of `on` on the actor and takes the visuals of `off` off.
void DressSlots(CPlayer& player, const int (&on)[4], const int (&off)[4]) {
    CEquipManager* equip = CEquipManager::GetInstance();
    HalixActorClass* actor = player.GetActor();
    const HalixItemSlotManager* slots = player.GetItemSlots();
    // Everything needed is checked before the first change, so the actor is never left half
    // dressed for want of one of these.
    if (!equip || !actor || !actor->CheckLoaded() || !slots) return;
    EntityEquipSide side(&player);
    // The old visuals come off before the new ones go on. EquipItem takes the item to put on third
    // and the item to take off fourth. Empty slots are skipped in both loops, and the items stay
    // in their slots, as only the actor's look is being changed.
    for (int slot : off)
        if (HalixItem* item = slots->GetItem(HalixItemSlotManager::kEquipInven, slot))
            equip->EquipItem(&side, actor->GetActorInstance(), nullptr, item, slot, true);
    for (int slot : on)
        if (HalixItem* item = slots->GetItem(HalixItemSlotManager::kEquipInven, slot))
            equip->EquipItem(&side, actor->GetActorInstance(), item, nullptr, slot, true);
}

// Puts the name from the message in front of the given text; 0x1A18 and 0x1A19 differ only in that
// text.
void NamedNotice(CPacketReader* reader, int32_t textId, const char* what) {
    const std::vector<uint8_t> body = NoticeBody(reader, NoticeSizes::kNamedNotice, what);
    if (body.empty()) return;
    NoticeLine(SocialFieldText(body.data(), NoticeSizes::kNamedNotice) + GameText(textId), kNoticeKind);
}

}  // namespace

// Reads the attacker's key, the target's key and the damage, in that order. The floating number
// needs positive damage and a target in the scene, but the chat lines have no such condition and
// appear for 0 damage as well. Nothing is written to chat unless the local player is the attacker
// or the target.
int Unflat_130F(CPacketReader* reader) {
    const std::vector<uint8_t> body = NoticeBody(reader, NoticeSizes::kPetHit, "0x130F");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const HalixID2 attacker = NoticeKey(r);
    const HalixID2 target = NoticeKey(r);
    const int32_t damage = r.I32();
    if (damage > 0 && NoticeEntity(target))
        if (BitmapFont* numbers = BitmapFont::GetInstance())
            numbers->AddStrikeInfo(target, std::to_string(damage), 7, 0.12f, 1);
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return 0;
    if (local->GetID() == attacker) {
        // The line needs only a pet; its effect needs the pet in the scene.
        const std::vector<HalixID2>* pets = local->GetScenePetKeys();
        if ((pets && !pets->empty()) || local->HasItemPet()) {
            NetEntityClass2* pet = LocalPet(*local);
            // A pet in the scene is preferred, and the item pet is the fallback. If neither is
            // found the line still appears, without the effect.
            PetHitLine(local, pet ? pet : FindItemPet(local), damage, 1601);
        }
    } else if (local->GetID() == target) {
        if (NetEntityClass2* owner = NoticeEntity(attacker))
            PetHitLine(owner, FindItemPet(owner), damage, 1602);
    }
    return 0;
}

int Unflat_160F(CPacketReader* reader) {
    const std::vector<uint8_t> body = NoticeBody(reader, NoticeSizes::kPlayerRequest, "0x160F");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    // The parameter doesn't follow the result byte directly, so the reader is moved to it before
    // the 16-bit read.
    r.Seek(2);
    const uint16_t parameter = r.U16();
    const uint32_t playerId = r.U32();
    // Errors are handled before the feature check, so they are reported even while the feature is
    // off.
    if (result != 0) {
        CSkillSlotManager::ReportSkillError(result);
        return 0;
    }
    if (!CFeatureSwitch::Instance().IsEnabled(105)) return 0;
    SceneGraphClass* graph = NoticeGraph();
    const auto* player =
        dynamic_cast<const EntityObjectClass*>(graph ? graph->FindPlayerById(playerId) : nullptr);
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!player || !boxes) return 0;
    const std::string text = player->GetName() + GameText(1905200);
    if (CUIMsgBox* box =
            boxes->ShowMessageBox(0, 49, player->GetID(), 0, 0, 0, 0, text.c_str(), true, true, 0.0f)) {
        // The box carries the parameter with it, since nothing else here keeps it once this
        // function returns.
        box->m_Extra = parameter;
        box->CenterOnUpperScreen();
    }
    return 0;
}

int Unflat_1827(CPacketReader* reader) {
    const std::vector<uint8_t> body = NoticeBody(reader, NoticeSizes::kPartsMode, "0x1827");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const bool on = r.U8() != 0;
    // A braced list is evaluated from left to right, so the first key read is surely keys[0]. As
    // arguments of an ordinary call, the two reads could happen in either order.
    const HalixID2 keys[2] = {NoticeKey(r), NoticeKey(r)};
    if (result != 0 || !NoticeGraph()) return 0;
    const uint16_t mode = on ? 2 : 1;
    bool local = false;
    for (const HalixID2& key : keys) {
        NetEntityClass2* entity = NoticeEntity(key);
        if (!entity || (key.m_Type >> 16) != kNoticePlayerKind) continue;
        // Only switches between modes 1 and 2. An entity whose parts mode is 0 is left alone, and
        // one already in the wanted mode isn't set again.
        if (entity->GetPartsMode() != 0 && entity->GetPartsMode() != mode) entity->SetPartsMode(mode);
        local = local || IsLocalKey(key);
    }
    // Sent after the loop, so the line appears once at most, and only when the local player was
    // one of the entities found.
    if (on && local) NoticeLine(GameText(3740), kNoticeKind);
    return 0;
}

// A non-zero result leaves the options untouched and only reports text 5620. On success the
// options are stored first, then the costume page and the actor's look are brought into line with
// them.
int Unflat_1A16(CPacketReader* reader) {
    const std::vector<uint8_t> body = NoticeBody(reader, NoticeSizes::kDisplayOptions, "0x1A16");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const int32_t options = r.I32();
    if (result != 0) {
        NoticeLine(GameText(5620), kNoticeKind);
        return 0;
    }
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return 0;
    player->SetCharacterOptions(options);
    // The costume page asks for the costume with the bit set and without it, so the bit shows it.
    const bool shown = (static_cast<uint32_t>(options) & kCostumeShownBit) != 0;
    if (CCharacterWindowManager* window = CCharacterWindowManager::Find())
        if (CCharacterCostumeWindow* page = window->GetCostumeWindow()) page->ShowCostumeState(shown);
    const HalixItemSlotManager* slots = player->GetItemSlots();
    // Hiding the costume puts the armour back on. Showing it needs an item in slot 14; without one
    // the armour stays on, as otherwise the actor would lose its armour with nothing to replace
    // it.
    if (!shown)
        DressSlots(*player, kArmourSlots, kCostumeSlots);
    else if (slots && slots->GetItem(HalixItemSlotManager::kEquipInven, kCostumeSlot))
        DressSlots(*player, kCostumeSlots, kArmourSlots);
    NoticeLine(GameText(5619), kNoticeKind);
    return 0;
}

int Unflat_1A18(CPacketReader* reader) {
    NamedNotice(reader, 7564, "0x1A18");
    return 0;
}

int Unflat_1A19(CPacketReader* reader) {
    NamedNotice(reader, 7565, "0x1A19");
    return 0;
}

int Unflat_RCM_MAP_SET_DIVORCE(CPacketReader* reader) {
    const std::vector<uint8_t> body = NoticeBody(reader, NoticeSizes::kDivorce, "0x1A1A");
    if (body.empty()) return 0;
    // Result 156 has its own message, any other non-zero result ends silently, and only 0 goes on
    // to the steps below.
    if (body[0] == 156) {
        NoticeLine(GameText(4328), kNoticeKind);
        return 0;
    }
    if (body[0] != 0) return 0;
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) {
        HalixItem* ring = nullptr;
        // Asks for one item of kind 130 at most, so further ones are kept. Having none is no
        // obstacle: the boxes are closed and both lines are shown all the same.
        if (items->CollectItemsOfKind(130, &ring, 1, HalixItemSlotManager::kNoFilter, 0,
                                      HalixItemSlotManager::kNoFilter, 0) > 0 &&
            ring)
            items->DeleteSlotItem(ring, __LINE__, "Windows/CharacterNoticeMessages", "RCM_MAP_SET_DIVORCE");
    }
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(0, 55, true);
    NoticeLine(GameText(4317), kNoticeKind);
    NoticeLine(GameText(4318), kNoticeKind);
    return 0;
}

int Unflat_1A1E(CPacketReader* reader) {
    const std::vector<uint8_t> body = NoticeBody(reader, NoticeSizes::kNotice, "0x1A1E");
    if (body.empty()) return 0;
    // Values 0 to 3 select texts 3736 to 3739, so 2 gives 3738. A higher value still sends a line,
    // but an empty one.
    NoticeLine(body[0] <= 3 ? GameText(3736 + body[0]) : "", 6);
    return 0;
}

int RegisterCharacterNoticeMessages() {
// Naming the reader once gives both the function pointer and, through #read, its name as a string,
// so the two can't drift apart.
#define ZERAV_NOTICE_READ(id, read)       \
    MessageFunctions {                    \
        id, nullptr, nullptr, #read, read \
    }
    // Static, so the table stays valid after this function returns. A new reader has to be added
    // here under its id.
    static const MessageFunctions kFunctions[] = {
        ZERAV_NOTICE_READ(0x130F, Unflat_130F),
        ZERAV_NOTICE_READ(0x160F, Unflat_160F),
        ZERAV_NOTICE_READ(0x1827, Unflat_1827),
        ZERAV_NOTICE_READ(0x1A16, Unflat_1A16),
        ZERAV_NOTICE_READ(0x1A18, Unflat_1A18),
        ZERAV_NOTICE_READ(0x1A19, Unflat_1A19),
        ZERAV_NOTICE_READ(0x1A1A, Unflat_RCM_MAP_SET_DIVORCE),
        ZERAV_NOTICE_READ(0x1A1E, Unflat_1A1E),
    };
#undef ZERAV_NOTICE_READ
    return RegisterMessageFunctions(kFunctions);
}
