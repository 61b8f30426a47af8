/*
 * Applies the server's crafting and gathering replies to the local player, players in view, item
 * slots and the crafting windows. Each reader takes its body through ReadItemReplyBody, gives up
 * on an empty one, and returns 0 whether the reply was accepted or refused. Where byte 0 is a
 * result code, anything but zero is a refusal. A production starts with 0x230A, which opens the
 * gauge and puts the player in the producing state; 0x230C and 0x230D act on that gauge, and
 * 0x230B brings the player back to idle.
 */
#include "windows/craft/ProductionMessages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/CEntityMessageRouter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/craft/CUIProductionGage.h"
#include "windows/craft/CUIProductionItem.h"
#include "windows/craft/CUIRecipeInfo.h"
#include "windows/craft/CUIRecipeSortList.h"
#include "world/SceneGraphClass.h"

namespace {

// Follows directly on 0x150001 to 0x150004, the states Unflat_2304 builds from the gathering kind.
constexpr uint32_t kProductionProducingState = 0x150005;
constexpr uint32_t kProductionIdleState = 0x60006;
constexpr uint32_t kProductionGatheredState = 0xD0001;
constexpr uint32_t kProductionPlayerKind = 3;
constexpr uint32_t kProductionResourceKind = 76;
constexpr int32_t kProductionToolUseOption = 84;
constexpr int32_t kProductionToolAttr = 129;
// The action reply holds 4 bytes and then ten entries of 11, 4 + 10 * 11 = 114, which is the size
// Unflat_230D asks for. These three values and that size must change together.
constexpr size_t kProductionEntryOffset = 4;
constexpr size_t kProductionEntrySize = 11;
constexpr size_t kProductionEntries = 10;
constexpr size_t kProductionStatBlockSize = 50;

CUIWindowMgr* ProductionWindows() {
    return CUIWindowMgr::GetInstance();
}

void ProductionSocketResult(int32_t code) {
    if (const HalixItemManager* items = HalixItemManager::GetInstance()) items->ShowSocketResult(code);
}

// The entity is both sender and receiver of its own state message. A null entity is ignored, so
// callers may pass the result of a failed lookup or cast directly.
void ProductionSendState(NetEntityClass2* entity, uint32_t state) {
    CEntityMessageRouter* router = CEntityMessageRouter::GetInstance();
    if (entity && router)
        router->SendEntityMessage(CEntityMessageRouter::kStateMessage, entity->GetID(), entity->GetID(),
                                  StateID(state));
}

// Has the scene work out the NPC quest states again. It runs after a change of craft type and
// after a successful production, and needs both a scene and a local player.
void ProductionQuestMarks() {
    if (SceneGraphClass* scene = SceneGraphClass::GetInstance(); scene && CPlayer::GetLocalPlayer())
        scene->UpdateNpcQuestStates();
}

// A player in view by its id, only when the type word names a player.
NetEntityClass2* ProductionPlayerOf(uint32_t typeWord, uint32_t id) {
    // The kind is the upper half of the type word: 0x00030001 gives 3 and passes, while 0x004C0001
    // gives 76, a gathering resource, and is turned away.
    if (typeWord >> 16 != kProductionPlayerKind) return nullptr;
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? dynamic_cast<NetEntityClass2*>(scene->FindPlayerById(id)) : nullptr;
}

// "<craft type name><6431>" or "<2807>" in kind 12.
void ProductionCraftTypeLine(int32_t type) {
    std::string line;
    if (type != 0) {
        const char* name =
            g_pTextTable ? g_pTextTable->GetCraftTypeText(static_cast<uint32_t>(type)) : nullptr;
        // A type without a name still gets its line, with only text 6431 in it.
        line = std::string(name ? name : "") + GameText(6431);
    } else {
        line = GameText(2807);
    }
    Services().Chat().AddSystemMessage(line.c_str(), 12);
}

// Both ends of the slot range are included. Only items in container 0 whose attribute 129 is above
// zero get one added to option 84; empty slots are passed over, and without a slot manager the
// loop does not start.
void ProductionRaiseToolUses(int firstSlot, int lastSlot) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    for (int slot = firstSlot; slot <= lastSlot && slots; ++slot)
        if (HalixItem* tool = slots->GetItem(0, slot); tool && tool->GetAttribute(kProductionToolAttr) > 0)
            tool->SetOption(kProductionToolUseOption, tool->GetOption(kProductionToolUseOption) + 1);
}

}  // namespace

// Body: result code, craft type, then a signed 16-bit level at offset 2. A refusal goes to
// ShowProcessingMessage, where the other readers with a code use the socket result texts or stay
// silent.
int Unflat_2301(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 4, "production type");
    if (body.empty()) return 0;
    if (body[0] != 0) {
        if (const HalixItemManager* items = HalixItemManager::GetInstance())
            items->ShowProcessingMessage(body[0]);
        return 0;
    }
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return 0;
    ByteReader r(body.data(), body.size());
    // Bytes 0 and 1 are taken straight from the body, so the reader still stands at 0 and has to
    // be moved to the level.
    r.Seek(2);
    player->SetCraftType(body[1]);
    player->SetCollectLevel(r.I16(), false);
    ProductionCraftTypeLine(body[1]);
    // Comes last so that the quest states are worked out with the new type and level in place.
    ProductionQuestMarks();
    return 0;
}

int Unflat_2304(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 9, "gathering of another player");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const uint8_t kind = r.U8();
    if (NetEntityClass2* player = ProductionPlayerOf(type, id)) {
        // Kind 3 gives state 0x150003; kind 0 or anything above 4 gives idle. The effect call
        // below still receives the kind as it came.
        ProductionSendState(player, kind >= 1 && kind <= 4 ? 0x150000u + kind : kProductionIdleState);
        player->StartProductionEffect(kind);
    }
    return 0;
}

// Body: the player's type word and id, then the resource's. The two halves are handled on their
// own, so a resource still changes state when its gatherer is not in view.
int Unflat_2305(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 16, "gathering end");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t playerType = r.U32();
    const uint32_t playerId = r.U32();
    // The type goes into a variable before the id is read, because C++ does not fix the order in
    // which arguments are evaluated. Two reads inside one call could swap type and id. The other
    // readers here that take such pairs do the same.
    const uint32_t resourceType = r.U32();
    const HalixID2 resource(resourceType, r.U32());
    if (NetEntityClass2* player = ProductionPlayerOf(playerType, playerId)) {
        ProductionSendState(player, kProductionIdleState);
        player->StopProductionEffects();
    }
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // The scene is asked only for ids of the resource kind. If the entity found is not a
    // NetEntityClass2, the cast gives null and ProductionSendState drops it.
    if (resource.m_Type >> 16 == kProductionResourceKind && scene)
        ProductionSendState(dynamic_cast<NetEntityClass2*>(scene->FindEntity(resource)),
                            kProductionGatheredState);
    return 0;
}

int Unflat_2306(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "recipe deletion");
    if (body.empty()) return 0;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body[0] != 0) {
        // After a refusal the recipe item stays, so only its selection is taken back.
        if (slots) slots->ClearSelectFlag();
        ProductionSocketResult(body[0]);
        return 0;
    }
    if (slots) slots->DeleteRecipeItemResult();
    Services().Chat().AddSystemMessage(GameText(6555), 12);
    return 0;
}

int Unflat_2307(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, CUIRecipeSortList::kReplySize, "recipe list");
    if (body.empty()) return 0;
    if (body[0] != 0) {
        ProductionSocketResult(body[0]);
        return 0;
    }
    CUIRecipeSortList* list = CUIRecipeSortList::Find(ProductionWindows());
    if (!list) return 0;
    // The list is stored before the window opens, so the window has the new entries from the
    // start.
    list->StoreRecipeListReply(body.data(), body.size());
    ProductionWindows()->OpenWindowById(CUIRecipeSortList::kWindowId, 0);
    return 0;
}

// A refusal ends here without any message to the player. Otherwise the body goes to the recipe
// window as its cooldown start, and the window is then asked to open.
int Unflat_2308(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 9, "recipe info");
    if (body.empty() || body[0] != 0) return 0;
    CUIRecipeInfo* info = CUIRecipeInfo::Find(ProductionWindows());
    if (!info) return 0;
    info->SetCooldownStart(body.data(), body.size());
    ProductionWindows()->RequestOpenWindow(CUIRecipeInfo::kWindowId);
    return 0;
}

// The recipe window is told of the reply before the result code is looked at, so it hears of
// refusals too. Only an accepted start uses up materials, closes that window, opens the gauge and
// changes the player's state.
int Unflat_230A(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, CUIProductionGage::kStartReplySize, "production start");
    if (body.empty()) return 0;
    if (CUIRecipeInfo* info = CUIRecipeInfo::Find(ProductionWindows())) info->OnProductionReply();
    if (body[0] != 0) {
        ProductionSocketResult(body[0]);
        return 0;
    }
    CUIWindowMgr* windows = ProductionWindows();
    if (CUIRecipeInfo* info = CUIRecipeInfo::Find(windows)) {
        // Must come before the window is closed, while it still stands for the recipe being
        // produced.
        info->ConsumeMaterials();
        windows->CloseWindowById(CUIRecipeInfo::kWindowId);
    }
    // The gauge is optional: without it the player still enters the producing state below.
    if (CUIProductionGage* gauge = CUIProductionGage::Find(windows)) {
        windows->OpenWindowById(CUIProductionGage::kWindowId, 0);
        // The steps start from the reply's body only once the gauge window has been opened.
        gauge->StartSteps(body.data(), body.size());
    }
    if (CPlayer* player = CPlayer::GetLocalPlayer()) {
        ProductionSendState(player, kProductionProducingState);
        // Unflat_2316 uses the same effect number 5 for other players, so a change here belongs
        // there as well.
        player->StartProductionEffect(5);
    }
    return 0;
}

// Only a success stores the result, refreshes the quest marks and counts a use on the tools.
int Unflat_230B(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, CUIProductionItem::kResultSize, "production result");
    if (body.empty()) return 0;
    if (body[0] != 0) {
        ProductionSocketResult(body[0]);
    } else {
        if (CUIProductionItem* item = CUIProductionItem::Find(ProductionWindows()))
            item->StoreResult(body.data(), body.size());
        ProductionQuestMarks();
        ProductionRaiseToolUses(23, 27);
    }
    // Runs after a refusal as well; otherwise a failed production would leave the player in the
    // producing state with its effects on.
    if (CPlayer* player = CPlayer::GetLocalPlayer()) {
        ProductionSendState(player, kProductionIdleState);
        player->StopProductionEffects();
    }
    return 0;
}

// This body has no result code: both bytes go to the gauge, and a zero in the first is not a sign
// of success.
int Unflat_230C(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 2, "production event");
    if (body.empty()) return 0;
    if (CUIProductionGage* gauge = CUIProductionGage::Find(ProductionWindows()))
        gauge->StartRedBox(body[0], body[1]);
    return 0;
}

// Body: result code, a signed 16-bit verdict at offset 1, the entry count at 3, then the entries.
// It takes the used action items out of the slots and shows the verdict on the gauge.
int Unflat_230D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 114, "action items");
    if (body.empty()) return 0;
    // Called before the code is tested, so the gauge also learns that a refused request has been
    // answered.
    if (CUIProductionGage* gauge = CUIProductionGage::Find(ProductionWindows())) gauge->OnActionReply();
    if (body[0] != 0) {
        ProductionSocketResult(body[0]);
        return 0;
    }
    ByteReader r(body.data(), body.size());
    r.Seek(1);
    const int32_t verdict = r.I16();
    // The body holds ten entries whatever the count says.
    const size_t fits = (body.size() - kProductionEntryOffset) / kProductionEntrySize;
    // The smallest of three limits holds. A count byte of 12 in a 114-byte body gives min(12, 10,
    // 10) = 10, and the difference is logged below.
    const size_t count = std::min<size_t>({body[3], kProductionEntries, fits});
    if (body[3] > count)
        ClientLogOnce("craft.action-count", "action items: count %u is more than the %zu entries; %zu used",
                      static_cast<unsigned>(body[3]), kProductionEntries, count);
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    for (size_t i = 0; i < count && slots; ++i) {
        // Each entry is found from its own offset, so nothing carries over from the one before.
        // Entry 2 starts at 4 + 2 * 11 = 26.
        r.Seek(kProductionEntryOffset + i * kProductionEntrySize);
        const uint32_t type = r.U32();
        const HalixID2 key(type, r.U32());
        // The used count is the last of the entry's 11 bytes; the two bytes after the 8-byte id
        // are not read.
        r.Seek(kProductionEntryOffset + i * kProductionEntrySize + 10);
        const int32_t used = r.U8();
        HalixItem* item = slots->FindItemByID2(key);
        // An entry that names no item in the slots, or a used count of zero, changes nothing.
        if (!item || used <= 0) continue;
        // A stack of 5 with 3 used is left with 2. With 5 or more used the whole slot item goes,
        // so a stack never drops to zero or below here.
        if (used >= item->GetCurStack())
            slots->DeleteSlotItem(item, __LINE__, "CraftSystem\\ProductionMessages", "ActionItem");
        else
            item->SetCurStack(item->GetCurStack() - used, "ActionItem");
    }
    if (CUIProductionGage* gauge = CUIProductionGage::Find(ProductionWindows())) {
        gauge->ShowActionResult(verdict);
        // The same signed verdict serves for the display and for the penalty.
        gauge->SetPenalty(verdict);
    }
    return 0;
}

// Byte 1 is the gathering type. Zero clears the flag and the state along with it, and the chat
// line then is text 2807; any other type sets both to 1.
int Unflat_230E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 2, "gathering type");
    if (body.empty()) return 0;
    if (body[0] != 0) {
        ProductionSocketResult(body[0]);
        return 0;
    }
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return 0;
    player->SetGatheringType(body[1]);
    player->SetGatheringFlag(body[1] != 0 ? 1 : 0);
    player->SetGatheringState(body[1] != 0 ? 1 : 0, false);
    ProductionCraftTypeLine(body[1]);
    return 0;
}

// Body: type word and id, with no result code. A player who is not in view is passed over, since
// there is nobody to animate.
int Unflat_2316(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 8, "production of another player");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t type = r.U32();
    if (NetEntityClass2* player = ProductionPlayerOf(type, r.U32())) {
        ProductionSendState(player, kProductionProducingState);
        player->StartProductionEffect(5);
    }
    return 0;
}

// The counterpart of Unflat_2316: it undoes both the state and the effect.
int Unflat_2317(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 8, "production end of another player");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t type = r.U32();
    if (NetEntityClass2* player = ProductionPlayerOf(type, r.U32())) {
        ProductionSendState(player, kProductionIdleState);
        player->StopProductionEffects();
    }
    return 0;
}

// Fixed offsets in a 19-byte body: item type at 0, count at 10, player id at 15. The bytes between
// them are not used.
int Unflat_231A(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 19, "crafted item notice");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t itemType = r.I32();
    r.Seek(10);
    const int count = r.U8();
    r.Seek(15);
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // Looked up by id alone, as no type word is read here.
    const auto* player =
        dynamic_cast<const EntityObjectClass*>(scene ? scene->FindPlayerById(r.U32()) : nullptr);
    const HalixItemManager* items = HalixItemManager::GetInstance();
    const CItemScript* script = items ? items->FindScript(static_cast<uint32_t>(itemType)) : nullptr;
    // The line needs the player's name, the item's name and the text table, so if one of them is
    // missing no line appears.
    if (!player || !script || !g_pTextTable) return 0;
    char line[512];
    // The values must keep the order of the format string: player name, item name, count.
    g_pTextTable->FormatText(1500303, line, sizeof(line), "%s,%s,%d", player->GetName().c_str(),
                             script->m_Name.c_str(), count);
    Services().Chat().AddSystemMessage(line, 12);
    return 0;
}

int Unflat_2318(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, kProductionStatBlockSize, "production stat block");
    if (body.empty()) return 0;
    // The block is passed on whole, without a result code being tested here.
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->ApplyStatBlock(body.data(), body.size());
    return 0;
}

// Four of the sent ids, 0x2307, 0x2308, 0x230A and 0x230D, also have a reader in the table below.
// 0x1826 is only marked as sent and gets no reader here.
int RegisterProductionMessages() {
    static const uint16_t kSent[] = {0x1826, 0x2307, 0x2308, 0x230A, 0x230D};
    MarkSentMessages("crafting windows", kSent);
    static const MessageFunctions kFunctions[] = {
        {0x2301, nullptr, nullptr, "Unflat_2301", Unflat_2301},
        {0x2304, nullptr, nullptr, "Unflat_2304", Unflat_2304},
        {0x2305, nullptr, nullptr, "Unflat_2305", Unflat_2305},
        {0x2306, nullptr, nullptr, "Unflat_2306", Unflat_2306},
        {0x2307, nullptr, nullptr, "Unflat_2307", Unflat_2307},
        {0x2308, nullptr, nullptr, "Unflat_2308", Unflat_2308},
        {0x230A, nullptr, nullptr, "Unflat_230A", Unflat_230A},
        {0x230B, nullptr, nullptr, "Unflat_230B", Unflat_230B},
        {0x230C, nullptr, nullptr, "Unflat_230C", Unflat_230C},
        {0x230D, nullptr, nullptr, "Unflat_230D", Unflat_230D},
        {0x230E, nullptr, nullptr, "Unflat_230E", Unflat_230E},
        {0x2316, nullptr, nullptr, "Unflat_2316", Unflat_2316},
        {0x2317, nullptr, nullptr, "Unflat_2317", Unflat_2317},
        {0x2318, nullptr, nullptr, "Unflat_2318", Unflat_2318},
        {0x231A, nullptr, nullptr, "Unflat_231A", Unflat_231A},
    };
    return RegisterMessageFunctions(kFunctions);
}
