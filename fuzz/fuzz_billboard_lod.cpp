// The billboard table's records as the far-picture handler reads them: names, texture names and sizes
// of hostile records, each record's object asking for its square. A drawn square must be finite and no
// larger than the handler allows.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "entity/EntityTemplateDb.h"
#include "skill/Billboard_LOD_Texture_Handler.h"
#include "support/RecordingQuadQueue.h"
#include "tables/CEntityScriptTable.h"

namespace {

// Byte stride between records; the seed's second record therefore has its name at 116 + 4 = 120.
constexpr size_t kRecord = 116;

std::vector<std::string> LodSeeds() {
    // The zero fill matters: the copies below leave out the terminator, so the bytes after each
    // name end it.
    std::string r(kRecord * 2, '\0');
    std::memcpy(&r[4], "Tower", 5);
    std::memcpy(&r[54], "tower_far.gtx", 13);
    const int32_t size = 400;
    std::memcpy(&r[104], &size, 4);
    std::memcpy(&r[kRecord + 4], "Barn", 4);
    // Despite the name, this gives the second record a negative size.
    const int32_t huge = -7;
    std::memcpy(&r[kRecord + 104], &huge, 4);
    return {r};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_billboard_lod, LodSeeds) {
    auto table = std::make_unique<CEntityScriptTable>("");
    // A trailing partial record is dropped and at most 64 are read: 300 bytes give 2 records, with
    // 68 bytes ignored.
    const size_t records = std::min<size_t>(size / kRecord, 64);
    for (size_t i = 0; i < records; ++i) table->AddBillboardLODRecord(data + i * kRecord, kRecord);
    std::vector<std::string> names;
    table->GetBillboardNames(&names);
    Billboard_LOD_Texture_Handler handler;
    uint32_t type = 0x70000;
    for (const std::string& name : names) {
        auto script = std::make_unique<EntityScript>();
        // Incremented before use, so the first script gets 0x70001, where the drawing loop starts;
        // with no names that loop never runs.
        script->m_Type = ++type;
        script->m_Text1 = name;
        // Cycles through 0, 1 and 2; the first script, 0x70001, gets 2.
        script->m_Value5 = static_cast<int32_t>(type % 3);
        table->RegisterScript(type, std::move(script));
        handler.SetTexture(name, ResHandle{0x00320000u, type});
    }
    EntityTemplateDb::SetScriptTable(table.get());
    testsupport::RecordingQuadQueue queue;
    for (uint32_t t = 0x70001; t <= type; ++t) handler.DrawBillboard(t, D3DXVECTOR3(0.0f, 0.0f, 0.0f), 255);
    // The finite tests are needed beside the size limit, because a NaN compares false against
    // kMaxSize and would pass.
    for (const ParticleQuadRequest& q : queue.quads)
        for (const ParticleQuadVertex& v : q.Vertices)
            if (!std::isfinite(v.offsetX) || !std::isfinite(v.offsetY) ||
                std::fabs(v.offsetY) > Billboard_LOD_Texture_Handler::kMaxSize || !std::isfinite(q.Centre.y))
                __builtin_trap();
    // The table is owned by this function, so the global pointer is cleared before it is
    // destroyed.
    EntityTemplateDb::SetScriptTable(nullptr);
    return 0;
}
