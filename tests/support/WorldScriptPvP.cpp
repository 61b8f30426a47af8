// The map server's PvP record of the character: who it killed, who killed it, and the recall to a killer.
#include <algorithm>

#include "core/ByteReader.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/PvPRecordBuilder.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"
#include "support/WorldScriptNpc.h"

namespace testsupport {
namespace {

// Fills what the two lists have in common; the recall flags flagD and flagE are left for the
// caller to set.
fixtures::PvPRecordFields WorldPvPRecord(uint32_t id, const char* name, const char* guild, uint8_t list,
                                         uint8_t online) {
    fixtures::PvPRecordFields r;
    r.type = WorldScript::kPvPKillerType;
    r.serial = id;
    r.name = name;
    r.secondText = guild;
    r.selector = list;
    r.valid = online;
    return r;
}

// The count is taken from the records themselves, so the two cannot disagree; the bytes are then
// copied into the string a FakeMessage carries.
std::string WorldPvPList(uint8_t list, const std::vector<fixtures::PvPRecordFields>& records) {
    const std::vector<uint8_t> body =
        fixtures::BuildPvPListReply(0, list, static_cast<uint32_t>(records.size()), records);
    return std::string(body.begin(), body.end());
}

}  // namespace

// Handles the lists (0x1A01) and the recharge (0x1306), and takes any other id as a recall. One
// lock covers the whole call, so the flags a reply is built from cannot change halfway.
std::vector<FakeMessage> WorldScript::AnswerPvP(uint16_t id, const std::string& request) {
    std::lock_guard lock(m_Lock);
    if (id == 0x1A01) {
        if (request.size() != 1u) return {};
        // A non-zero byte asks for the victims, a list of one; zero asks for the two killers, one
        // online and one offline.
        if (request[0] != 0)
            return {{id, WorldPvPList(1, {WorldPvPRecord(kPvPVictimId, kPvPVictimName, "", 1, 1)})}};
        fixtures::PvPRecordFields killer = WorldPvPRecord(kPvPKillerId, kPvPKillerName, "Reavers", 0, 1);
        fixtures::PvPRecordFields offline =
            WorldPvPRecord(kPvPOfflineKillerId, kPvPOfflineKillerName, "Reavers", 0, 0);
        // flagD marks a spent recall. The online killer's is set by his own recall or by
        // UsePvPRecalls, the offline killer's by UsePvPRecalls alone, since no recall to him
        // succeeds.
        killer.flagD = m_PvPRecallUsed || m_PvPRecallsAllUsed ? 1 : 0;
        offline.flagD = m_PvPRecallsAllUsed ? 1 : 0;
        // flagE is set for a killer whose recall has been recharged, whichever of the two he is.
        for (fixtures::PvPRecordFields* r : {&killer, &offline})
            if (std::find(m_PvPRecharged.begin(), m_PvPRecharged.end(), r->serial) != m_PvPRecharged.end())
                r->flagE = 1;
        return {{id, WorldPvPList(0, {killer, offline})}};
    }
    if (id == 0x1306) {
        // The money recharge: the NPC's id, the killer's id.
        if (request.size() != 8u) return {};
        ByteReader r(request);
        const uint32_t npc = r.U32(), killer = r.U32();
        const bool known = killer == kPvPKillerId || killer == kPvPOfflineKillerId;
        const bool fresh =
            std::find(m_PvPRecharged.begin(), m_PvPRecharged.end(), killer) == m_PvPRecharged.end();
        ByteWriter w;
        // A recharge needs the recaller's id, all recalls used up, one of the two killers and no
        // earlier recharge of him. Paying twice for the same killer therefore gives 0 the first
        // time and 3 the second.
        if (npc != kRecallerId || !m_PvPRecallsAllUsed || !known || !fresh) {
            w.U8(3).U32(killer);
            return {{id, w.Str()}};
        }
        m_PvPRecharged.push_back(killer);
        w.U8(0).U32(killer);
        return {{id, w.Str()}};
    }
    // The recall: the killer's id.
    if (request.size() != 4u) return {};
    ByteReader r(request);
    ByteWriter w;
    // Succeeds once, and just for the online killer. A refusal still carries three zero
    // coordinates, so both answers are 13 bytes long.
    if (r.U32() != kPvPKillerId || m_PvPRecallUsed) {
        w.U8(3).F32(0.0f).F32(0.0f).F32(0.0f);
        return {{id, w.Str()}};
    }
    m_PvPRecallUsed = true;
    // The killer stands at a fixed offset from the map's centre; the height is looked up at that
    // very point.
    const float x = m_Centre[0] + kPvPKillerOffset[0], z = m_Centre[2] + kPvPKillerOffset[1];
    w.U8(0).F32(x).F32(Ground(x, z)).F32(z);
    return {{id, w.Str()}};
}

// Sets the state a recharge requires: before this call each 0x1306 of the right length is refused
// with 3.
void WorldScript::UsePvPRecalls() {
    std::lock_guard lock(m_Lock);
    m_PvPRecallsAllUsed = true;
}

// Places the recaller and then moves the character to a stand point with its own offset from the
// centre. The two messages are queued in that order under one lock.
void WorldScript::PlaceRecaller() {
    const float nx = m_Centre[0] + kRecallerOffset[0], nz = m_Centre[2] + kRecallerOffset[1];
    const float cx = m_Centre[0] + kRecallerStandOffset[0], cz = m_Centre[2] + kRecallerStandOffset[1];
    std::lock_guard lock(m_Lock);
    m_Queued.push_back(
        {0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kRecaller.typeWord, kRecallerId, nx,
                                                        Ground(nx, nz), nz))});
    m_Queued.push_back(
        {0x1206, fixtures::PlacedAgainBody(1, m_OwnType, m_OwnId, kMonsterLife, 50, cx, Ground(cx, cz), cz)});
    // Kept equal to the life stated in the placement just queued.
    m_OwnLife = kMonsterLife;
}

// Each call gives a distinct ring, as the item id and the slot both move on with the number given
// so far. The third call has n = 2: id kLootRingId + 102, slot kLootRingBagSlot + 2, and a stated
// count of 3.
void WorldScript::GiveQuestRing() {
    std::lock_guard lock(m_Lock);
    const int n = m_QuestRingsGiven++;
    const std::string ring =
        GrItemBuilder(SampleItems::kLootRing, SampleItems::kLootRingId + 100 + static_cast<uint32_t>(n))
            .Inven(SampleItems::kBag)
            .Slot(static_cast<uint8_t>(SampleItems::kLootRingBagSlot + n))
            .Stack(1)
            .Bytes();
    // The record, then the count held, which the server states.
    ByteWriter w;
    w.Bytes(ring.data(), ring.size()).U8(1).U32(static_cast<uint32_t>(n + 1));
    m_Queued.push_back({0x1511, w.Str()});
}

}  // namespace testsupport
