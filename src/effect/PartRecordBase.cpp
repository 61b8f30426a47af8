/*
 * Moves effect-file item records into part templates by fixed byte offsets, and writes the common
 * base back out. Each applier reads the fields from byte 328 onwards, then passes the same record
 * to ToPart for the bytes before them. The Put helpers serve the writing direction, and its
 * offsets must stay in step with those ToPart reads.
 */
#include "effect/PartRecordBase.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "core/ClientLog.h"
#include "effect/EffectRecordView.h"
#include "effect/EmitterSystemPartTemplate.h"
#include "effect/InertPartTemplate.h"
#include "effect/ParticlePartTemplate.h"
#include "effect/ProgramaticPartTemplate.h"
#include "effect/SoundPartTemplate.h"

namespace {

// Stores the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void PutU32(uint8_t* record, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutF32(uint8_t* record, size_t offset, float value) {
    uint32_t bits;
    // Copying the bits keeps the exact float pattern without reading it through a pointer of
    // another type.
    std::memcpy(&bits, &value, 4);
    PutU32(record, offset, bits);
}

void PutVec3(uint8_t* record, size_t offset, const D3DXVECTOR3& v) {
    PutF32(record, offset, v.x);
    PutF32(record, offset + 4, v.y);
    PutF32(record, offset + 8, v.z);
}

// Clearing the whole field first removes old bytes and leaves the terminator: a 70-character text
// keeps its first 63, and the last byte stays zero.
void PutText(uint8_t* record, size_t offset, const std::string& text) {
    std::memset(record + offset, 0, EffectRecordView::kTextSize);
    std::memcpy(record + offset, text.data(), std::min(text.size(), EffectRecordView::kTextSize - 1));
}

// The polygon parts divide their running time by the frame interval: a negative or non-finite one
// stops the sheet animation, one below a millisecond runs at a millisecond.
float ProgramaticFrameInterval(float interval) {
    constexpr float kShortest = 0.001f;
    // Zero passes through without a log entry. NaN fails every comparison here and so falls to the
    // handling below.
    if (interval == 0.0f || (interval >= kShortest && interval <= std::numeric_limits<float>::max()))
        return interval;
    // All parts share this key, so only the first bad interval is reported.
    ClientLogOnce("effects.frame-interval", "effect part frame interval %g out of range; %s", interval,
                  interval > 0.0f ? "one millisecond used" : "no texture animation");
    // 0.0005 becomes 0.001, while -1 and NaN become 0.
    return interval > 0.0f && interval < kShortest ? kShortest : 0.0f;
}

}  // namespace

// The view covers only the base, so the same call serves a bare base record and the front of a
// longer one.
void PartRecordBase::ToPart(const uint8_t* record, EffectPartTemplate* part) {
    if (!part || !record) return;
    const EffectRecordView r(record, kSize);
    // Bytes 0 to 3 are not read here, and FromPart does not write them.
    part->m_Word1 = r.U16(4);
    part->m_Word2 = r.U16(6);
    part->m_Name = r.Text(8);
    part->m_Vector = r.Vec3(72);
    part->m_Setting84 = r.I32(84);
    part->m_Setting88 = r.I32(88);
    part->m_StartDelay = r.F32(92);
    part->m_Flag = r.U8(100);
    part->m_bScrollU = r.U8(101);
    part->m_bScrollV = r.U8(102);
    part->m_bAnimateColour = r.U8(103);
    part->m_bAnimateScale = r.U8(104);
    part->m_bAnimateRotation = r.U8(105);
    part->m_bAnimateTranslation = r.U8(106);
    // The texts follow the flag bytes without alignment: 107 + 64 = 171 and 171 + 64 = 235. Byte
    // 235 is skipped so that the next vector starts at 236.
    part->m_StartBone = r.Text(107);
    part->m_EndBone = r.Text(171);
    part->m_Offset = r.Vec3(236);
    part->m_FixedRotation = r.Vec3(248);
    part->m_ThirdText = r.Text(260);
    part->m_Setting324 = r.I32(324);
}

// Bytes 0 to 3 and 235 are left as the caller supplied them, which is why the buffer should arrive
// zeroed.
void PartRecordBase::FromPart(const EffectPartTemplate* part, uint8_t* record) {
    if (!part || !record) return;
    record[4] = static_cast<uint8_t>(part->m_Word1);
    record[5] = static_cast<uint8_t>(part->m_Word1 >> 8);
    record[6] = static_cast<uint8_t>(part->m_Word2);
    record[7] = static_cast<uint8_t>(part->m_Word2 >> 8);
    PutText(record, 8, part->m_Name);
    PutVec3(record, 72, part->m_Vector);
    PutU32(record, 84, static_cast<uint32_t>(part->m_Setting84));
    PutU32(record, 88, static_cast<uint32_t>(part->m_Setting88));
    PutF32(record, 92, part->m_StartDelay);
    PutF32(record, 96, part->m_StartTrackLength);
    record[100] = part->m_Flag;
    record[101] = part->m_bScrollU;
    record[102] = part->m_bScrollV;
    record[103] = part->m_bAnimateColour;
    record[104] = part->m_bAnimateScale;
    record[105] = part->m_bAnimateRotation;
    record[106] = part->m_bAnimateTranslation;
    PutText(record, 107, part->m_StartBone);
    PutText(record, 171, part->m_EndBone);
    PutVec3(record, 236, part->m_Offset);
    PutVec3(record, 248, part->m_FixedRotation);
    PutText(record, 260, part->m_ThirdText);
    PutU32(record, 324, static_cast<uint32_t>(part->m_Setting324));
}

// Reads up to byte 711, so the record must have the full kProgramaticSize; a base-only record is
// too short.
void PartRecordBase::ApplyProgramatic(const uint8_t* record, ProgramaticPartTemplate* part) {
    if (!part || !record) return;
    const EffectRecordView r(record, kProgramaticSize);
    part->m_Value328 = r.I32(328);
    part->m_Value332 = r.I32(332);
    part->m_Text336 = r.Text(336);
    part->m_TextureName = r.Text(400);
    part->m_Text464 = r.Text(464);
    part->m_Text528 = r.Text(528);
    part->m_ModelName = r.Text(592);
    part->m_Value656 = r.I32(656);
    part->m_Value660 = r.I32(660);
    part->m_Value664 = r.I32(664);
    part->m_Byte668 = r.U8(668);
    // From 672 to the next field at 692 there is room for five 4-byte words. An array longer than
    // that would also take in the frame fields.
    for (size_t i = 0; i < part->m_Values672.size(); ++i) part->m_Values672[i] = r.I32(672 + 4 * i);
    part->m_FrameColumns = r.I32(692);
    part->m_FrameRows = r.I32(696);
    part->m_FirstFrame = r.I32(700);
    part->m_EndFrame = r.I32(704);
    // Filtered before it is stored, so the part never receives a negative or NaN interval from a
    // record.
    part->m_FrameInterval = ProgramaticFrameInterval(r.F32(708));
    ToPart(record, part);
}

void PartRecordBase::ApplyEmitterSystem(const uint8_t* record, EmitterSystemPartTemplate* part) {
    if (!part || !record) return;
    const EffectRecordView r(record, kEmitterSystemSize);
    part->m_Vector328 = r.Vec3(328);
    part->m_Word340 = r.I32(340);
    part->m_Vector344 = r.Vec3(344);
    // The assignments below go straight into the object GetSystem returns, so nothing has to be
    // stored back afterwards.
    EmitterSystemSettings& system = part->GetSystem();
    system.name = r.Text(356);
    system.defaultWidth = r.F32(420);
    system.defaultHeight = r.F32(424);
    system.secondWidth = r.F32(428);
    system.secondHeight = r.F32(432);
    system.textureNameA = r.Text(436);
    system.textureNameB = r.Text(500);
    system.flag2 = r.U8(564);
    system.flag3 = r.U8(565);
    // Bytes 566 and 567 after the two flags are skipped, which puts this word on a 4-byte
    // boundary.
    system.valueWord = r.I32(568);
    system.valueVector = r.Vec3(572);
    system.particleQuota = r.U32(584);
    system.storedFloat1 = r.F32(588);
    system.storedFloat2 = r.F32(592);
    ToPart(record, part);
}

void PartRecordBase::ApplyInert(const uint8_t* record, InertPartTemplate* part) {
    if (!part || !record) return;
    const EffectRecordView r(record, kInertSize);
    // The name takes bytes 328 to 391 and the vector after it 392 to 403, which is the end of the
    // record.
    part->m_InertName = r.Text(328);
    part->m_Vector = r.Vec3(392, {0.0f, 0.0f, 1.0f});
    ToPart(record, part);
}

void PartRecordBase::ApplySound(const uint8_t* record, SoundPartTemplate* part) {
    if (!part || !record) return;
    const EffectRecordView r(record, kSoundSize);
    part->SetSoundName(EffectTypeName(r.Text(328)));
    part->m_Float = r.F32(392, 1.0f);
    part->m_Byte = r.U8(396);
    ToPart(record, part);
}

// Unlike the other appliers, this one keeps its own fields as one raw block instead of decoding
// them. The copy uses no view, so the record must really hold kDescSize bytes from kDescOffset on.
void PartRecordBase::ApplyParticle(const uint8_t* record, ParticlePartTemplate* part) {
    if (!part || !record) return;
    std::array<uint8_t, ParticlePartTemplate::kDescSize> block{};
    std::memcpy(block.data(), record + ParticlePartTemplate::kDescOffset, block.size());
    // Bytes 332 to 335 are the writing tool's table slot.
    std::memset(block.data() + 4, 0, 4);
    // With that slot zeroed, two records that differ only there give the part the same block.
    part->SetDescBlock(block);
    ToPart(record, part);
}
