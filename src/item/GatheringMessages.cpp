// The server's answers to the local player's gathering: the start result (0x2302) and the end result
// (0x2303). They move the player's gathering phase and state, keep the picking sound while it runs and
// count the tools' uses; the phase steps themselves are the entity's.
#include "item/GatheringMessages.h"

#include <cstdint>
#include <vector>

#include "core/ByteReader.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityStateHooks.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemResultMessages.h"
#include "net/CEntityMessageRouter.h"
#include "net/CPendingProtocolList.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/EntityScript.h"
#include "world/SceneGraphClass.h"

namespace {

// A start answer is one result byte. An end answer is three: the result byte and a 16-bit value,
// which Unflat_2303 reads in that order.
constexpr size_t kGatherStartSize = 1;
constexpr size_t kGatherEndSize = 3;

void ShowGatheringResult(int32_t code) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
        catalogue->ShowProcessingMessage(code);
}

// The stop request, once while it waits for its answer.
void SendGatheringStop() {
    // 0x2303 names both the stop request and its answer. The mark set here is taken off in
    // EndGatheringWait; left in place, it would suppress each later stop request. Without a
    // pending list the request still goes out, only without the guard against repeats.
    CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
    if (pending && pending->IsPending(0x2303)) return;
    if (pending) pending->AddPending(0x2303);
    const uint8_t body = 0;
    EntitySend(0x2303, &body);
}

// The last collecting grade (2 to 6) whose threshold the points reach; 0 when none.
int32_t CollectGradeOf(int32_t points) {
    const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
    int32_t grade = 0;
    // The loop does not stop at an unmet threshold, so the highest matching grade wins. With
    // thresholds 10, 20 and 30 for grades 2, 3 and 4, 25 points give grade 3. A negative threshold
    // is skipped, and without a craft manager the grade is 0.
    for (int32_t n = 2; craft && n <= 6; ++n) {
        const int32_t threshold = craft->GetCollectGradeLevel(n);
        if (threshold >= 0 && points >= threshold) grade = n;
    }
    return grade;
}

constexpr int32_t kToolUsesAttr = 129;
constexpr int32_t kToolUsesOption = 84;
constexpr int kFirstGatheringToolSlot = 18;
constexpr int kLastGatheringToolSlot = 22;
// Compared with the upper 16 bits of a type word, so it matches types 0x4C0000 to 0x4CFFFF.
constexpr uint32_t kResourceKind = 76;

void StopGatheringSound(CPlayer& player) {
    // A negative channel means no sound is running. Writing -1 back after the stop makes a second
    // call do nothing.
    if (player.GetGatheringSoundChannel() < 0) return;
    Services().Sound().StopInterfaceSound(player.GetGatheringSoundChannel());
    player.SetGatheringSoundChannel(-1);
}

// The targeted resource rests, and the tools of the gathering the player took up count one more use. A
// refused start cleared the target, so the answer to its stop request rests nothing and counts no use.
void ApplyGatheredResource(CPlayer& player) {
    const HalixID2 target = Services().Targeting().GetTarget(&player);
    if ((target.m_Type >> 16) != kResourceKind) return;
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance(); graph && graph->FindEntity(target))
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
            router->SendEntityMessage(CEntityMessageRouter::kStateMessage, target, target, StateID(0xD0001));
    // Tools count a use only for gathering types 1 to 3, and only when the target's type equals
    // the one the player took up. A target without a resource script gives 0 and ends here, after
    // the rest message above.
    const CraftResourceScript* script = EntityTemplateDb::FindResourceScript(target);
    const int32_t kind = script ? script->GetGatheringType() : 0;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots || kind < 1 || kind > 3 || kind != player.GetGatheringType()) return;
    // Both ends are included, so five equipment slots are visited. The use count is kept as option
    // 84 on the tool, and items whose attribute 129 is not positive are passed over.
    for (int slot = kFirstGatheringToolSlot; slot <= kLastGatheringToolSlot; ++slot)
        if (HalixItem* tool = slots->GetItem(HalixItemSlotManager::kEquipInven, slot);
            tool && tool->GetAttribute(kToolUsesAttr) > 0)
            tool->SetOption(kToolUsesOption, tool->GetOption(kToolUsesOption) + 1);
}

void ApplyGatheringValue(CPlayer& player, int32_t value) {
    // Compared before the new value is stored; afterwards both sides would be the same grade and
    // no rise could be seen.
    const bool rose = CollectGradeOf(value) > CollectGradeOf(player.GetCollectLevel());
    player.SetCollectLevel(value, rose);
    if (rose)
        if (const auto& show = GetItemResultHooks().showProductEffect) show(2);
}

void EndGatheringWait(CPlayer* player) {
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance()) pending->RemovePending(0x2303);
    if (!player) return;
    // Phase 6 is the mark ApplyGatheringStart leaves on a refused start, so the answer to that
    // stop request returns the player to phase 0. An end from another phase moves on to 5.
    player->SetGatheringPhase(player->GetGatheringPhase() == 6 ? 0 : 5);
    player->SetNextState(StateID(0x60006));
    StopGatheringSound(*player);
}

}  // namespace

void ApplyGatheringStart(uint8_t result) {
    // Removed before the player is looked up, so the mark does not outlive its answer when there
    // is no local player.
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance()) pending->RemovePending(0x2302);
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return;
    const HalixID2 object = player->GetGatheringObject();
    const EntityScript* script = object.IsNull() ? nullptr : EntityTemplateDb::FindScript(object.m_Type);
    // The cast gives null for a template of another class as well as for a null one, and the type
    // then falls back to 0.
    const auto* resource = dynamic_cast<const CraftResourceScript*>(script);
    const int32_t type = resource ? resource->GetGatheringType() : 0;
    // Result 0 alone is not enough: when the gathering object has no template, the code falls
    // through to the refusal steps below.
    if (result == 0 && script) {
        player->SetGatheringPhase(2);
        // Types 1 to 4 select states 0x150001 to 0x150004, so type 3 gives 0x150003. Other types
        // use 0x60006, the state EndGatheringWait also sets.
        const uint32_t state = type >= 1 && type <= 4 ? 0x150000u + static_cast<uint32_t>(type) : 0x60006u;
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
            router->SendEntityMessage(CEntityMessageRouter::kStateMessage, player->GetID(), player->GetID(),
                                      StateID(state));
        // The channel number is about to be overwritten, after which an earlier sound could no
        // longer be stopped through the player.
        StopGatheringSound(*player);
        player->SetGatheringSoundChannel(Services().Sound().PlayInterfaceSound(
            type == 3 || type == 4 ? "grass_picking.wav" : "mineral_picking.wav", true));
        return;
    }
    // Set before the stop request leaves, because EndGatheringWait reads this phase when the
    // answer arrives.
    player->SetGatheringPhase(6);
    ShowGatheringResult(result);
    Services().Targeting().ClearTargets(player);
    SendGatheringStop();
}

void ApplyGatheringEnd(uint8_t result, int32_t value) {
    // An end report also settles a start request that is still marked as waiting.
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance()) pending->RemovePending(0x2302);
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (result == 0 && player) {
        ApplyGatheringValue(*player, value);
        if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) graph->UpdateNpcQuestStates();
        ApplyGatheredResource(*player);
    }
    if (result != 0) {
        ShowGatheringResult(result);
        if (player) Services().Targeting().ClearTargets(player);
    }
    // Runs for success and failure alike and with a null player, so the wait for 0x2303 is closed
    // in each case.
    EndGatheringWait(player);
}

int Unflat_2302(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kGatherStartSize, "gathering start");
    // An empty body applies nothing, and the pending mark of 0x2302 then stays set.
    if (!body.empty()) ApplyGatheringStart(body[0]);
    return 0;
}

int Unflat_2303(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kGatherEndSize, "gathering end");
    if (body.empty()) {
        // Nothing of a cut report is applied, but the gathering it ends must not wait on for ever.
        if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance())
            pending->RemovePending(0x2302);
        EndGatheringWait(CPlayer::GetLocalPlayer());
        return 0;
    }
    ByteReader r(body.data(), body.size());
    // Steps over the result byte, which is taken from body[0] below, so that the 16-bit read
    // starts at offset 1.
    r.U8();
    const int32_t value = r.I16();
    ApplyGatheringEnd(body[0], value);
    return 0;
}

int RegisterGatheringMessages() {
    static const uint16_t kSent[] = {0x2302, 0x2303};
    MarkSentMessages("gathering", kSent);
    static const MessageFunctions kFunctions[] = {
        {0x2302, nullptr, nullptr, "Unflat_2302", Unflat_2302},
        {0x2303, nullptr, nullptr, "Unflat_2303", Unflat_2303},
    };
    return RegisterMessageFunctions(kFunctions);
}
