// The local player's gathering exchange (0x2302 start request, gauge, 0x2303 end report), the gathering
// tool marks and the fishing tool of the fishing states.
#include <cstdint>

#include "core/HalixException.h"
#include "core/ServiceHub.h"
#include "entity/CAniSFManager.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "net/CPendingProtocolList.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "world/SceneGraphClass.h"

namespace {

// StartGathering uses this id twice, once to send the request and once to mark it in the pending
// protocol list, so both uses have to stay on the same constant.
constexpr uint16_t kGatherStart = 0x2302;
constexpr uint16_t kGatherEnd = 0x2303;
constexpr int kToolSlot = 21;
constexpr int kReductionSlot = 22;
constexpr int32_t kAttrToolType = 116;
constexpr int32_t kAttrTimeReduction = 104;
constexpr int kGatherGauge = 1;

// Gives -1 when no hook is installed, so callers treat a negative value as no answer:
// StartGathering refuses a tool below 0 and StartTimedUse counts a negative reduction as 0.
int32_t EquippedAttribute(int slot, int32_t attribute) {
    const auto& ask = GetNetEntityStateHooks().equippedAttribute;
    return ask ? ask(slot, attribute) : -1;
}

// Packs the pair (3, id) into one word, 3 in the upper half and the id in the lower: 102 becomes
// 0x00030066. The id has to fit in 16 bits or it would alter the 3.
uint32_t GatherEtc(int32_t id) {
    return 3u << 16 | static_cast<uint32_t>(id);
}

}  // namespace

// Returns true on every path, so the result does not tell the caller whether a request was sent.
bool NetEntityClass2::StartGathering(NetEntityClass2* object) {
    auto* player = dynamic_cast<CPlayer*>(this);
    if (!object || !player) {
        HalixException error(10, "entitay null!", "no function info");
        return true;
    }
    // Stored before the tool check, so a refused object is remembered too. StartTimedUse reads it
    // back to find the script again.
    player->SetGatheringObject(object->GetID());
    if (const CraftResourceScript* script = EntityTemplateDb::FindResourceScript(object->GetID())) {
        const int32_t tool = EquippedAttribute(kToolSlot, kAttrToolType);
        const int32_t type = script->GetGatheringType();
        // Type 4 needs no tool. Another type must equal both the player's gathering type and the
        // equipped tool: type 2 passes with player type 2 and tool 2, and fails with tool 3 or -1.
        const bool allowed = type == 4 || (type == player->GetGatheringType() && tool >= 0 && tool == type);
        if (allowed) {
            if (player->GetGatheringPhase() == 0) {
                player->SetGatheringPhase(1);
                const HalixID2 key = object->GetID();
                EntitySend(kGatherStart, &key);
                if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance())
                    pending->AddPending(kGatherStart);
            }
        } else {
            player->SetGatheringPhase(0);
            const auto& notice = GetNetEntityStateHooks().takeTargetNotice;
            if (notice && notice()) {
                // The first failed test picks the text: no tool gives 6500, a type the player does
                // not have gives 6501, and what remains is a wrong tool, 6502.
                const int32_t text = tool < 0 ? 6500 : type != player->GetGatheringType() ? 6501 : 6502;
                Services().Chat().AddSystemMessage(GameText(text), 12);
            }
        }
    }
    SetNextState(StateID(0x60006));
    return true;
}

// Ends in phase 3 with the gauge running, or in phase 4 when there is no time to wait, no gauge
// hook or a gauge already up.
void NetEntityClass2::StartTimedUse() {
    auto* player = dynamic_cast<CPlayer*>(this);
    if (!player) return;
    const CraftResourceScript* script = EntityTemplateDb::FindResourceScript(player->GetGatheringObject());
    // HandleGatheringState compares the position with this copy during phase 3 and goes to phase 4
    // once the player has moved.
    m_ReturnPosition = m_Position;
    const int32_t reduction = EquippedAttribute(kReductionSlot, kAttrTimeReduction);
    const int32_t timeMs = script ? script->GetGatheringTimeMs() : 0;
    // Both values are scaled by 0.001: 5000 with a reduction of 1200 gives 3.8. A reduction as
    // large as the time, or a missing script, gives zero or less and so no gauge.
    const float seconds =
        static_cast<float>(timeMs) * 0.001f - static_cast<float>(reduction > 0 ? reduction : 0) * 0.001f;
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    if (seconds > 0.0f && h.createGauge && !(h.hasGauge && h.hasGauge(kGatherGauge))) {
        h.createGauge(kGatherGauge, seconds);
        if (script) ShowGatheringToolEffect(script->GetGatheringType());
        player->SetGatheringPhase(3);
    } else {
        player->SetGatheringPhase(4);
    }
}

// Called on each update of phase 4, so the pending mark is what holds it to one report. A failed
// send leaves no mark and the next update tries again.
void NetEntityClass2::SendTimedUseReport() {
    CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
    if (pending && pending->IsPending(kGatherEnd)) return;
    const uint8_t body = 0;
    if (EntitySend(kGatherEnd, &body) != 0) return;
    if (pending) pending->AddPending(kGatherEnd);
}

// Works on the local player, not on this entity. Removing the pending mark lets the next gathering
// report its end, and phase 0 lets StartGathering send again.
void NetEntityClass2::EndTimedUse() {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    if (h.removeGauge) h.removeGauge(kGatherGauge);
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
        pending && pending->IsPending(kGatherEnd))
        pending->RemovePending(kGatherEnd);
    if (CPlayer* local = CPlayer::GetLocalPlayer()) {
        local->HideGatheringToolEffects();
        Services().Targeting().ClearTargets(local);
        local->SetGatheringPhase(0);
    }
}

// Types 1 to 5 map to effects 102 to 106, so type 3 starts 104. HideGatheringToolEffects has to
// cover the same range.
void NetEntityClass2::ShowGatheringToolEffect(int32_t toolType) {
    if (toolType < 1 || toolType > 5) return;
    Services().Skills().Notice(this, EntityStateNotice::kEtcEffectStart, GatherEtc(101 + toolType));
}

void NetEntityClass2::HideGatheringToolEffects() {
    for (int32_t id = 102; id <= 106; ++id)
        Services().Skills().Notice(this, EntityStateNotice::kEtcEffectStop, GatherEtc(id));
}

// Reads the state from m_CurState, so it has to run before the fishing state is left.
void NetEntityClass2::UpdateFishingTool() {
    CAniSFManager* timing = GetAniSF();
    if (!timing) return;
    const int moment = timing->CheckNearHitTempoDefault();
    if (moment != 1 && moment != 2) return;
    const auto& tool = GetNetEntityStateHooks().fishingTool;
    if (!tool) return;
    const uint32_t state = m_CurState.Get();
    if (state == 0x12000E) tool(this, true);
    if (state == 0x120011) tool(this, false);
}

void NetEntityClass2::SetCraftLevel(int32_t level, bool raised) {
    m_nCraftLevel = level;
    if (raised)
        if (auto* player = dynamic_cast<CPlayer*>(this)) Services().Skills().PlayEtcEffect(player, 3, 108);
}

void NetEntityClass2::SetCollectLevel(int32_t level, bool raised) {
    m_nCollectLevel = level;
    if (raised)
        if (auto* player = dynamic_cast<CPlayer*>(this)) Services().Skills().PlayEtcEffect(player, 3, 109);
}

// The state is stored whether or not the effects of a beginning are shown.
void CPlayer::SetGatheringState(int32_t state, bool begin) {
    if (begin) {
        Services().Skills().Notice(this, EntityStateNotice::kEtcEffectStart, GatherEtc(108));
        if (const auto& show = GetNetEntityStateHooks().showProductEffect) show(0);
    }
    m_nGatheringState = state;
}

// Another player's production shows the gathering tools' effects, (3, 102) to (3, 106).
void NetEntityClass2::StartProductionEffect(int32_t kind) {
    ShowGatheringToolEffect(kind);
}

void NetEntityClass2::StopProductionEffects() {
    HideGatheringToolEffects();
}
