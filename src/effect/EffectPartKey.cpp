/*
 * Unpacks a key record field by field from fixed byte offsets; the rates are not in it and are
 * derived later by EffectPartTemplate::PrepareKeys.
 */
#include "effect/EffectPartKey.h"

#include "effect/EffectRecordView.h"

namespace {

EffectColour ReadColour(const EffectRecordView& r, size_t offset) {
    return {r.I32(offset), r.I32(offset + 4), r.I32(offset + 8), r.I32(offset + 12)};
}

}  // namespace

void EffectPartKey::FromRecord(EffectPartKey* key, const uint8_t* record) {
    if (!key || !record) return;
    const EffectRecordView r(record, kRecordSize);
    key->m_Duration = r.F32(0);
    key->m_StartColour = ReadColour(r, 4);
    // A colour takes four 4-byte integers, so the start colour at 4 is followed by this one at 20.
    key->m_EndColour = ReadColour(r, 20);
    key->m_StartScale = r.Vec3(36, {1.0f, 1.0f, 1.0f});
    key->m_EndScale = r.Vec3(48, {1.0f, 1.0f, 1.0f});
    key->m_StartRotation = r.Vec3(60);
    key->m_EndRotation = r.Vec3(72);
    key->m_StartTranslation = r.Vec3(84);
    key->m_EndTranslation = r.Vec3(96);
    key->m_ScrollSpeedU = r.F32(108);
    key->m_ScrollSpeedV = r.F32(112);
}
