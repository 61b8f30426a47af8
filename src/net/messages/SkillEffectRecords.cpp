/*
 * Decodes skill slots and active effects field by field; the order of the reads is the wire layout
 * and must not be rearranged.
 */
#include "net/messages/SkillEffectRecords.h"

#include "core/ByteReader.h"

// The reads add up to one whole record: 2 + 1 + 1 + 1 + 4 + 1 + 4 = 14 bytes.
MapLoginSkillSlot ReadMapLoginSkillSlot(ByteReader& r) {
    MapLoginSkillSlot s;
    s.skillId = r.U16();
    s.kept1 = r.U8();
    s.perSkill = r.U8();
    s.state = r.U8();
    if (s.state == 1) s.state = 0;
    s.coolDownMs = r.U32();
    s.kept2 = r.U8();
    s.expiry = r.U32();
    return s;
}

MapLoginEffect ReadMapLoginEffect(ByteReader& r) {
    MapLoginEffect e;
    e.skillId = r.U16();
    e.level = r.U8();
    e.elapsedMs = r.U32();
    r.Seek(11);
    e.kind = r.U8();
    e.durationMs = r.U32();
    e.causerSerial = r.U32();
    return e;
}
