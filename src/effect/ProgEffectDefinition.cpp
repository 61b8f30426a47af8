/*
 * Loads programmatic effect definitions from a 4-byte count followed by fixed-size records. Each
 * record is decoded by byte offset into a new definition, which then moves into the map under its
 * name. If the file ends before the count is reached, the shortfall is logged and the definitions
 * already read stay.
 */
#include "effect/ProgEffectDefinition.h"

#include <array>

#include "core/ClientLog.h"
#include "effect/EffectFileSource.h"
#include "effect/EffectRecordView.h"

void ProgEffectDefinition::FromRecord(ProgEffectDefinition* definition, const uint8_t* record) {
    if (!definition || !record) return;
    const EffectRecordView r(record, kRecordSize);
    definition->m_Name = r.Text(0);
    definition->m_Kind = r.I32(64);
    definition->m_FrameColumns = r.I32(68);
    definition->m_FrameRows = r.I32(72);
    for (size_t i = 0; i < 3; ++i) definition->m_Values76[i] = r.I32(76 + 4 * i);
    definition->m_StartRatio = r.F32(88);
    definition->m_EndRatio = r.F32(92);
    definition->m_FrameRate = r.F32(96);
    definition->m_PolygonParameter = r.F32(100);
    definition->m_Value104 = r.I32(104);
    // The text fields start 64 bytes apart, and the last, at 364, ends at 428, the record size.
    definition->m_FirstBone = r.Text(108);
    definition->m_SecondBone = r.Text(172);
    definition->m_TextureName = r.Text(236);
    definition->m_Text300 = r.Text(300);
    definition->m_Text364 = r.Text(364);
}

int LoadProgramaticEffectFile(EffectFileSource* file, ProgEffectMap* map) {
    if (!file || !map) return 0;
    std::array<uint8_t, 4> head;
    file->ReadRecord(head.data(), head.size());
    const uint32_t count = EffectRecordView(head.data(), head.size()).U32(0);
    int added = 0;
    std::array<uint8_t, ProgEffectDefinition::kRecordSize> record;
    for (uint32_t i = 0; i < count; ++i) {
        if (file->AtEnd()) {
            ClientLog("effects: the programmatic effect file holds %u of its %u definitions", i, count);
            break;
        }
        file->ReadRecord(record.data(), record.size());
        auto definition = std::make_unique<ProgEffectDefinition>();
        ProgEffectDefinition::FromRecord(definition.get(), record.data());
        // The key is built first because the next line moves the definition away.
        EffectTypeName key(definition->m_Name);
        // For a name already present, emplace reports false and the new definition is freed
        // uncounted.
        if (map->emplace(std::move(key), std::move(definition)).second) ++added;
    }
    return added;
}
