// The map server's PvP record of the character: who it killed, who killed it, and the recall to a killer.
#include "core/ByteReader.h"
#include "fixtures/PvPRecordBuilder.h"
#include "support/WorldScript.h"

namespace testsupport {
namespace {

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

std::string WorldPvPList(uint8_t list, const std::vector<fixtures::PvPRecordFields>& records) {
    const std::vector<uint8_t> body =
        fixtures::BuildPvPListReply(0, list, static_cast<uint32_t>(records.size()), records);
    return std::string(body.begin(), body.end());
}

}  // namespace

std::vector<FakeMessage> WorldScript::AnswerPvP(uint16_t id, const std::string& request) {
    std::lock_guard lock(m_Lock);
    if (id == 0x1A01) {
        if (request.size() != 1u) return {};
        if (request[0] != 0)
            return {{id, WorldPvPList(1, {WorldPvPRecord(kPvPVictimId, kPvPVictimName, "", 1, 1)})}};
        fixtures::PvPRecordFields killer = WorldPvPRecord(kPvPKillerId, kPvPKillerName, "Reavers", 0, 1);
        killer.flagD = m_PvPRecallUsed ? 1 : 0;
        return {{id, WorldPvPList(0, {killer, WorldPvPRecord(kPvPOfflineKillerId, kPvPOfflineKillerName,
                                                             "Reavers", 0, 0)})}};
    }
    // The recall: the killer's id.
    if (request.size() != 4u) return {};
    ByteReader r(request);
    ByteWriter w;
    if (r.U32() != kPvPKillerId || m_PvPRecallUsed) {
        w.U8(3).F32(0.0f).F32(0.0f).F32(0.0f);
        return {{id, w.Str()}};
    }
    m_PvPRecallUsed = true;
    const float x = m_Centre[0] + kPvPKillerOffset[0], z = m_Centre[2] + kPvPKillerOffset[1];
    w.U8(0).F32(x).F32(Ground(x, z)).F32(z);
    return {{id, w.Str()}};
}

}  // namespace testsupport
