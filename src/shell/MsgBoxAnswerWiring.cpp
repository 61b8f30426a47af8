/*
 * Carries out what the player decided in a message box. Each box kind has a handler in one table,
 * and installing registers them all with CUIMsgBox. A handler reads its data from the box's key
 * and extra value, checks again what may have changed while the question was open, and then sends
 * a request or calls a hook. Some kinds send a refusal on Cancel, while others simply do nothing,
 * so the two answers must not be treated alike.
 */
#include "shell/MsgBoxAnswerWiring.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "core/WorldExtent.h"
#include "entity/AttackRules.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/MsgBoxRequests.h"
#include "windows/chat/CPartyData.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/market/CItemInventory.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kAnswerChatKind = 12;
constexpr const char* kAnswerNoMoneyVoice = "SystemVoice\\sys_voice23.wav";
constexpr float kAnswerEntryRange = 1000.0f;
// This is 2 to the power of -18, so a tile is 262144 units wide: 600000 units give 2.28, which is
// cut to tile 2.
constexpr double kAnswerTileScale = 1.0 / 262144.0;  // world units to map tiles

using Answer = void (*)(CUIMsgBox& box, int answer);

bool AnswerOk(int answer) {
    return answer == CUIMsgBox::kOk;
}

uint8_t AnswerByte(int answer) {
    return AnswerOk(answer) ? 1 : 0;
}

// A box's key doubles as storage for two 32-bit request values; the first is its type half and the
// second, below, its id half.
uint32_t Word1(const CUIMsgBox& box) {
    return box.GetKey().m_Type;
}

uint32_t Word2(const CUIMsgBox& box) {
    return box.GetKey().m_ID;
}

// A missing text still produces a chat line, just an empty one.
void AnswerChat(int32_t textId) {
    const char* text = GameText(textId);
    Services().Chat().AddSystemMessage(text ? text : "", kAnswerChatKind);
}

// The size is passed apart from the body, so it has to be kept in step when a field is added.
void AnswerSend(uint16_t id, const ByteWriter& body, size_t size) {
    SendMsgBoxRequest(id, &body, size);
}

void AnswerSendEmpty(uint16_t id) {
    SendMsgBoxRequest(id, nullptr, 0);
}

bool AnswerWindowExists(int32_t id) {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows && windows->FindWindowById(id);
}

// A player without a stat record counts as having no money, so only a free or absent fee can be
// paid.
uint64_t AnswerMoney(const CPlayer& player) {
    const EntityStatRecord* stats = player.GetStats();
    return stats ? stats->m_Money : 0;
}

// A fee from the reserved table; -1 when the table or the value is absent, which every amount of money pays.
int64_t AnswerReservedFee(int section, int index) {
    return g_pReservedDefTable ? g_pReservedDefTable->GetInt(section, index) : -1;
}

// The first test also protects the cast: a fee of -1 would otherwise become a huge unsigned number
// that nobody could pay.
bool AnswerCanPay(const CPlayer& player, int64_t fee) {
    return fee <= 0 || AnswerMoney(player) >= static_cast<uint64_t>(fee);
}

// ---- Requests only. ----

void AnswerGuildJoinReply(CUIMsgBox& box, int answer) {  // 13
    // Cancel is sent as well, with a first byte of 0, so the other side learns of the refusal. The
    // size is 1 + 4 + 4 = 9.
    ByteWriter body;
    body.U8(AnswerByte(answer)).U32(MsgBoxLocalPlayerId()).U32(Word2(box));
    AnswerSend(0x1C05, body, 9);
}

// Kinds whose answer, OK or Cancel, is a byte followed by word 2.
template <uint16_t Id>
void AnswerByteAndWord2(CUIMsgBox& box, int answer) {  // 19, 40
    // The message number is a template argument, so the kinds share this body and still fit the
    // table's plain function pointer.
    ByteWriter body;
    body.U8(AnswerByte(answer)).U32(Word2(box));
    AnswerSend(Id, body, 5);
}

template <uint16_t Id>
void AnswerOkEmpty(CUIMsgBox&, int answer) {  // 15, 32, 41, 55
    if (AnswerOk(answer)) AnswerSendEmpty(Id);
}

// Shared by the three revive kinds: mode 1 carries the box's extra value and mode 2 sends 0 in its
// place. The size is 1 + 4 + 2 = 7.
void AnswerRevive(uint8_t mode, uint32_t id, uint16_t value) {
    ByteWriter body;
    body.U8(mode).U32(id).U16(value);
    AnswerSend(0x8001, body, 7);
}

void AnswerSkillRevive(CUIMsgBox& box, int answer) {  // 21
    if (AnswerOk(answer)) AnswerRevive(1, Word2(box), static_cast<uint16_t>(box.m_Extra));
}

void AnswerServerRevive(CUIMsgBox& box, int answer) {  // 22
    if (AnswerOk(answer)) AnswerRevive(2, Word2(box), 0);
}

void AnswerNoticeRevive(CUIMsgBox& box, int answer) {  // 49
    // The same request as kind 21, but sent only while switch 105 is on.
    if (AnswerOk(answer) && CFeatureSwitch::Instance().IsEnabled(105))
        AnswerRevive(1, Word2(box), static_cast<uint16_t>(box.m_Extra));
}

void AnswerGuildAllianceReply(CUIMsgBox& box, int answer) {  // 35
    // Both answers go to the guild manager, which receives the choice as a flag; without a local
    // player neither does.
    if (!MsgBoxLocalPlayer()) return;
    GuildDataManager::Instance().AnswerGuildProposal(static_cast<int32_t>(Word2(box)), AnswerOk(answer));
}

void AnswerGuildWindowRequest(CUIMsgBox& box, int answer) {  // 43
    if (!AnswerOk(answer)) return;
    ByteWriter body;
    body.U32(Word2(box)).U8(0).U16(0);
    AnswerSend(0x2111, body, 7);
}

void AnswerGuildSkillReset(CUIMsgBox&, int answer) {  // 48
    if (!AnswerOk(answer)) return;
    ByteWriter body;
    body.U32(1);
    AnswerSend(0x160C, body, 4);
}

void AnswerGuildSkillOffer(CUIMsgBox& box, int answer) {  // 50
    ByteWriter body;
    body.U16(static_cast<uint16_t>(box.m_Extra)).U16(AnswerByte(answer));
    AnswerSend(0x160B, body, 13);
}

// ---- Guild requests that name a player (12, 39). ----

void AnswerInvitePlayer(CUIMsgBox& box, int answer, bool alliance) {
    // Common path for the guild and alliance invitations. The named player is searched again by
    // id, because they may have left the scene since the question was opened.
    if (!AnswerOk(answer)) return;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* invited = dynamic_cast<NetEntityClass2*>(graph ? graph->FindPlayerById(Word2(box)) : nullptr);
    if (!invited) {
        // Both the hook and the link it returns may be missing. In either case the request is
        // dropped without a message.
        const auto& guild = GetSocialMessageHooks().guild;
        if (GuildLink* link = guild ? guild() : nullptr) link->ShowResultMessage(1);
        return;
    }
    // The alliance form names only the invited player, in 4 bytes; the guild form adds the local
    // player's id for 8.
    ByteWriter body;
    body.U32(Word2(box));
    if (alliance) {
        AnswerSend(0x210D, body, 4);
    } else {
        body.U32(MsgBoxLocalPlayerId());
        AnswerSend(0x1C04, body, 8);
    }
    const CPlayer* self = MsgBoxLocalPlayer();
    const std::string name = self ? self->GetNameShownTo(invited) : std::string();
    const char* text = GameText(alliance ? 61017 : 7633);
    Services().Chat().AddSystemMessage((name + (text ? text : "")).c_str(), kAnswerChatKind);
}

void AnswerGuildInvite(CUIMsgBox& box, int answer) {  // 12
    AnswerInvitePlayer(box, answer, false);
}

void AnswerAllianceInvite(CUIMsgBox& box, int answer) {  // 39
    AnswerInvitePlayer(box, answer, true);
}

// ---- Move to the held destination (20). ----

void AnswerSummons(CUIMsgBox& box, int answer) {
    // Both answers use the same message: Cancel sends 0, and OK sends word 2 after the checks and
    // the move. A check that fails on OK sends nothing.
    ByteWriter body;
    if (!AnswerOk(answer)) {
        body.U32(0);
        AnswerSend(0x1305, body, 4);
        return;
    }
    CPlayer* player = MsgBoxLocalPlayer();
    if (!player) return;
    const D3DXVECTOR3 destination = player->GetSummonsPosition();
    // The stored destination is tested before it is turned into tiles, so the lookups below work
    // with a valid place.
    if (!IsWorldPosition(destination.x, destination.y, destination.z)) return;
    const int tileX = static_cast<int>(destination.x * kAnswerTileScale);
    const int tileZ = static_cast<int>(destination.z * kAnswerTileScale);
    MsgBoxAnswerHooks& hooks = GetMsgBoxAnswerHooks();
    if (CRegionAttrMap::IsDungeonTile(tileX, tileZ) && hooks.sendCastUseItem) hooks.sendCastUseItem();
    if (CRegionAttrMap* regions = GetRegionAttrMap(); regions && regions->IsInArea201(destination)) {
        const int32_t area = regions->GetArea201Value(destination);
        // A missing hook counts as not having the quest entity, so the move into area 201 is
        // refused with a text.
        if (!hooks.hasQuestEntity || !hooks.hasQuestEntity(area)) {
            AnswerChat(7768);
            return;
        }
    }
    // The player is moved locally first and the message follows, so all refusals have to stand
    // above this line.
    player->TeleportTo(destination);
    body.U32(Word2(box));
    AnswerSend(0x1305, body, 4);
}

// ---- Entry with a fee (24). ----

void AnswerPaidEntry(CUIMsgBox& box, int answer) {
    if (!AnswerOk(answer)) return;
    CPlayer* player = MsgBoxLocalPlayer();
    if (!player) return;
    // The checks run in a fixed order: party, entity, distance, kill points, money. The first that
    // fails shows its text and ends the request.
    if (CPartyData::Instance().IsInParty()) {
        AnswerChat(7401);
        return;
    }
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* entity = dynamic_cast<EntityObjectClass*>(graph ? graph->FindEntity(box.GetKey()) : nullptr);
    if (!entity) {
        AnswerChat(992);
        return;
    }
    const D3DXVECTOR3 a = entity->GetPosition(), b = player->GetPosition();
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Written as a negated comparison so that a distance that is not a number is refused too.
    // Offsets of 600, 800 and 0 give exactly 1000 and pass.
    if (!(std::sqrt(dx * dx + dy * dy + dz * dz) <= kAnswerEntryRange)) {
        AnswerChat(992);
        return;
    }
    const bool pvp = player->HasPvPFlagBit0();
    // Stays 0 without the PvP flag, so that entry is free and the money check passes.
    int64_t fee = 0;
    if (pvp) {
        // Level 30 pays nothing, 31 to 50 pay entry 13 and higher levels entry 15. A missing stat
        // record counts as level 0.
        const EntityStatRecord* stats = player->GetStats();
        const int level = stats ? stats->m_Level : 0;
        // 51 lies between the tiers; it pays the upper one, as the question's own lines say.
        if (level >= 31) fee = AnswerReservedFee(8, level <= 50 ? 13 : 15);
        // This check applies only while switch 194 is on, window 349 exists and the hook is set;
        // if one of them is missing, the entry goes on.
        const MsgBoxAnswerHooks& hooks = GetMsgBoxAnswerHooks();
        if (CFeatureSwitch::Instance().IsEnabled(194) && AnswerWindowExists(349) && hooks.killPointReady &&
            !hooks.killPointReady()) {
            AnswerChat(2924);
            return;
        }
    }
    if (!AnswerCanPay(*player, fee)) {
        AnswerChat(400024);
        Services().Sound().PlaySystemVoice(kAnswerNoMoneyVoice);
        return;
    }
    ByteWriter body;
    // The byte is inverted against the flag: 0 means PvP and 1 means not.
    body.U8(pvp ? 0 : 1);
    AnswerSend(0x180E, body, 1);
}

// ---- Paid and NPC-menu requests (28, 58, 59, 64). ----

void AnswerPaidService(CUIMsgBox& box, int answer) {  // 28
    if (!AnswerOk(answer)) return;
    CPlayer* player = MsgBoxLocalPlayer();
    if (!player) return;
    const int64_t unit = AnswerReservedFee(15, 21);
    // The fee goes out in the request: an absent unit would send a negative one.
    if (unit < 0) {
        ClientLogOnce("msgbox.fee.28",
                      "message box kind 28: the fee (15, 21) is not in the reserved table; nothing sent");
        return;
    }
    const uint64_t count = player->GetFeeCount();
    // Dividing the limit by the unit finds an overflow without causing one: with a unit of 2,
    // counts above 4611686018427387903 are refused. A unit of 0 skips the test, which avoids a
    // division by zero.
    if (unit > 0 && count > static_cast<uint64_t>(std::numeric_limits<int64_t>::max() / unit)) {
        ClientLogOnce("msgbox.fee.28.overflow",
                      "message box kind 28: fee of %llu times %lld overflows; nothing sent",
                      static_cast<unsigned long long>(count), static_cast<long long>(unit));
        return;
    }
    const int64_t fee = unit * static_cast<int64_t>(count);
    if (!AnswerCanPay(*player, fee)) {
        AnswerChat(2906);
        Services().Sound().PlaySystemVoice(kAnswerNoMoneyVoice);
        return;
    }
    ByteWriter body;
    // The computed total travels with the request after the two key words: 4 + 4 + 8 = 16 bytes.
    body.U32(Word1(box)).U32(Word2(box)).I64(fee);
    AnswerSend(0x1816, body, 16);
}

// Kinds 58, 59 and 64 share this layout of 4 + 4 + 1 = 9 bytes and differ in message number and
// last byte.
void AnswerProductionRequest(CUIMsgBox& box, uint16_t id, uint8_t value) {
    ByteWriter body;
    body.U32(Word1(box)).U32(Word2(box)).U8(value);
    AnswerSend(id, body, 9);
}

template <uint16_t Id>
void AnswerPaidProduction(CUIMsgBox& box, int answer) {  // 58, 59
    if (!AnswerOk(answer)) return;
    CPlayer* player = MsgBoxLocalPlayer();
    if (!player) return;
    // A fee missing from the table gives -1, which AnswerCanPay accepts, so the request still goes
    // out.
    if (!AnswerCanPay(*player, AnswerReservedFee(7, 11))) {
        AnswerChat(85);
        return;
    }
    AnswerProductionRequest(box, Id, 0);
}

void AnswerCraftChoice(CUIMsgBox& box, int answer) {  // 64
    if (!AnswerOk(answer)) return;
    const int32_t extra = box.m_Extra;
    // The extra value selects the message as well as its last byte: 6 sends 0x230E with 6, and 2
    // sends 0x2301 with 2. Values outside both ranges, such as 0 or 4, send nothing.
    if (extra >= 5 && extra <= 9)
        AnswerProductionRequest(box, 0x230E, static_cast<uint8_t>(extra));
    else if (extra >= 1 && extra <= 3)
        AnswerProductionRequest(box, 0x2301, static_cast<uint8_t>(extra));
}

// ---- The item dropped after its question (66). ----

void AnswerDropItem(CUIMsgBox& box, int answer) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // The selection is lifted for both answers, before the item is looked up.
    if (items) items->ClearSelectFlag();
    // The box holds only a key and not a pointer, so an item that vanished while the question was
    // open is simply not found.
    HalixItem* item = items && !box.GetKey().IsNull() ? items->FindItemByID2(box.GetKey()) : nullptr;
    if (AnswerOk(answer) && item) {
        // The socket information is erased while the item is still at hand, before the drop.
        if (HalixItemManager* catalogue = HalixItemManager::GetInstance()) catalogue->EraseSocketInfo(item);
        const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        auto* inventory = dynamic_cast<CItemInventory*>(windows ? windows->FindWindowById(1) : nullptr);
        if (!inventory) return;
        // The item's own place: the mouse's source fields may name where something else was picked up.
        inventory->DropItem(item, item->GetInven(), item->GetSlot(), item->GetAttribute(9));
    }
    if (mouse) mouse->ResetHeld();
}

// ---- Windows that own the question. ----

template <uint16_t Id>
void AnswerBankMoney(CUIMsgBox& box, int answer) {  // 44, 45
    if (!AnswerOk(answer)) return;
    // Switch 135 decides which of two windows owns the question; if that window is gone, the
    // answer has no effect.
    const int32_t window = CFeatureSwitch::Instance().IsEnabled(135) ? 291 : 30;
    if (!AnswerWindowExists(window)) return;
    HalixID2 bank;
    uint64_t amount = 0;
    const auto& pending = GetMsgBoxAnswerHooks().bankPending;
    // The window keeps the bank and the amount, not the box. The hook fills both in and returns
    // false when nothing is pending.
    if (!pending || !pending(window, box.GetKind(), &bank, &amount)) return;
    ByteWriter body;
    body.U32(bank.m_Type).U32(bank.m_ID).U64(amount);
    AnswerSend(Id, body, 16);
}

void AnswerGuildSkillLearn(CUIMsgBox& box, int answer) {  // 47
    if (!AnswerOk(answer)) return;
    const CPlayer* player = MsgBoxLocalPlayer();
    // The skill manager handles the request itself; the box supplies only the skill number, cut to
    // 16 bits.
    if (CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr)
        skills->LearnGuildSkill(static_cast<uint16_t>(box.m_Extra));
}

void AnswerTradeSearch(CUIMsgBox& box, int answer) {  // 60
    // Applies to both answers: without window 46 neither the confirmation nor the closing below
    // happens.
    if (!AnswerWindowExists(46)) return;
    if (AnswerOk(answer)) {
        if (const auto& confirm = GetMsgBoxAnswerHooks().confirmTradeSearch) confirm();
        return;
    }
    // The oldest confirm box goes; the one answering closes in this frame anyway, and must not be
    // deleted under its own click.
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    // Looks for the first box with id 0 and this kind. The loop ends right after it, so closing a
    // box cannot disturb the iteration, and the box being answered is left alone if it is the one
    // found.
    for (CUIMsgBox* open : boxes->GetBoxes()) {
        if (open->GetId() != 0 || open->GetKind() != box.GetKind()) continue;
        if (open != &box) boxes->CloseBox(open);
        return;
    }
}

void AnswerComposition(CUIMsgBox&, int answer) {  // 61
    // Unlike most kinds, this one acts on Cancel too, through a hook of its own; either hook may
    // be unset.
    MsgBoxAnswerHooks& hooks = GetMsgBoxAnswerHooks();
    if (AnswerOk(answer)) {
        if (hooks.sendComposition) hooks.sendComposition();
    } else if (hooks.cancelComposition) {
        hooks.cancelComposition();
    }
}

void AnswerServerNotice(CUIMsgBox&, int answer) {  // 33
    if (!AnswerOk(answer)) return;
    // Quitting is left to a hook, so this code does not depend on the main loop.
    if (CUIMsgBoxMgrHooks& hooks = CUIMsgBoxMgr::Hooks(); hooks.requestQuit) hooks.requestQuit();
}

struct AnswerEntry {
    int32_t kind;
    Answer answer;
};

// One line per kind. A handler shared by several kinds appears with its message number as template
// argument. Kinds not listed get no answer from here.
constexpr AnswerEntry kAnswerTable[] = {
    {12, AnswerGuildInvite},
    {13, AnswerGuildJoinReply},
    {15, AnswerOkEmpty<0x1C06>},
    {19, AnswerByteAndWord2<0x1C10>},
    {20, AnswerSummons},
    {21, AnswerSkillRevive},
    {22, AnswerServerRevive},
    {24, AnswerPaidEntry},
    {28, AnswerPaidService},
    {32, AnswerOkEmpty<0x1C1A>},
    {33, AnswerServerNotice},
    {35, AnswerGuildAllianceReply},
    {39, AnswerAllianceInvite},
    {40, AnswerByteAndWord2<0x210E>},
    {41, AnswerOkEmpty<0x2110>},
    {43, AnswerGuildWindowRequest},
    {44, AnswerBankMoney<0x1821>},
    {45, AnswerBankMoney<0x1822>},
    {47, AnswerGuildSkillLearn},
    {48, AnswerGuildSkillReset},
    {49, AnswerNoticeRevive},
    {50, AnswerGuildSkillOffer},
    {55, AnswerOkEmpty<0x1A1A>},
    {58, AnswerPaidProduction<0x2301>},
    {59, AnswerPaidProduction<0x230E>},
    {60, AnswerTradeSearch},
    {61, AnswerComposition},
    {64, AnswerCraftChoice},
    {66, AnswerDropItem},
};

}  // namespace

// The object is created at the first call and is the same one afterwards, so other code can fill
// it before or after the installation. Its functions may be empty, which is why the handlers test
// them before each call.
MsgBoxAnswerHooks& GetMsgBoxAnswerHooks() {
    static MsgBoxAnswerHooks hooks;
    return hooks;
}

void InstallMsgBoxAnswers() {
    // Kept by hand beside the handlers, so a new message number used above has to be added here
    // too.
    static const uint16_t kSent[] = {0x1305, 0x160B, 0x160C, 0x180E, 0x1816, 0x1821, 0x1822,
                                     0x1A1A, 0x1C04, 0x1C05, 0x1C06, 0x1C10, 0x1C1A, 0x1C24,
                                     0x210D, 0x210E, 0x2110, 0x2111, 0x2301, 0x230E, 0x8001};
    MarkSentMessages("message-box answers", kSent);
    GetMsgBoxAnswerHooks();
    // The function pointer is copied into each lambda, so the registered answers do not depend on
    // the loop variable.
    for (const AnswerEntry& entry : kAnswerTable)
        CUIMsgBox::SetKindAnswer(entry.kind,
                                 [answer = entry.answer](CUIMsgBox& box, int value) { answer(box, value); });
}
