/*
 * Plays one effect part against the clock and places it in the world. TryStart opens the part once
 * the instance's time has passed the template's delay, and until then AnimateKeys does nothing but
 * return false. Each step moves through the template's key tracks and sets the current values to a
 * key's start plus its rate times the key time, so the rates must have been prepared beforehand.
 * ComputeTransform then picks between placement at the owner and a trace from bone to bone. The
 * template and the instance are borrowed pointers that the part does not delete.
 */
#include "effect/EffectPart.h"

#include <cmath>

#include "effect/EffectAnchors.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPartTemplate.h"
#include "render/HalixMatrix.h"

namespace {

constexpr float kNearZero = 0.0001f;

// A point within 0.0001 of the origin on all three axes counts as unset, both for the struck-point
// caches and for an end bone that gave no position.
bool IsNearZero(const D3DXVECTOR3& v) {
    return std::fabs(v.x) < kNearZero && std::fabs(v.y) < kNearZero && std::fabs(v.z) < kNearZero;
}

bool BoneStartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The sum is formed in double, so it can pass the int32 range and be clamped instead of
// overflowing. The change is truncated toward zero: start 255 with rate -3 at t = 0.5 gives -1.5,
// cut to -1, so 254. A non-finite change leaves the start value.
int32_t AddTruncated(int32_t start, int32_t rate, float t) {
    const double delta = static_cast<double>(rate) * t;
    if (!std::isfinite(delta)) return start;
    const double value = static_cast<double>(start) + std::trunc(delta);
    if (value > 2147483647.0) return 2147483647;
    if (value < -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

D3DXVECTOR3 Along(const D3DXVECTOR3& start, const D3DXVECTOR3& rate, float t) {
    return {start.x + rate.x * t, start.y + rate.y * t, start.z + rate.z * t};
}

}  // namespace

EffectPart::EffectPart(const EffectPartTemplate* part, EffectInstance* instance)
    : m_Name(part ? part->m_Name : std::string()), m_pTemplate(part), m_pInstance(instance) {}

EffectPart::~EffectPart() = default;

// Stopping 0.8 into a key whose successor, the first end key, lasts 0.5 makes the next step pass
// that end key at once.
void EffectPart::Stop() {
    m_Track = EffectPartTemplate::kEndTrack;
    m_KeyIndex = 0;
}

bool EffectPart::Update(float dt) {
    return AnimateKeys(dt);
}

// Returns true only on the call that starts the part; later calls return false, so the start time
// and start position are taken once.
bool EffectPart::TryStart() {
    if (m_bStarted || !m_pInstance || !m_pTemplate) return false;
    if (m_pInstance->GetLastUpdateTime() - m_pInstance->GetCreationTime() < m_pTemplate->m_StartDelay)
        return false;
    m_StartTime = m_pInstance->GetLastUpdateTime();
    // The position-only path below does not touch the matrix; this one just fills the argument.
    D3DXMATRIX scratch;
    D3DXMatrixIdentity(&scratch);
    ComputeTransform(&scratch, &m_StartPosition, true);
    m_bStarted = 1;
    return true;
}

// False means that the part has not started or has no key left to play; true means that the
// current values were refreshed.
bool EffectPart::AnimateKeys(float dt) {
    if (!m_bStarted || !m_pTemplate) return false;
    const EffectPartTemplate& part = *m_pTemplate;
    m_KeyTime += dt;
    m_TotalTime += dt;
    const EffectPartKey* current = part.GetKey(m_Track, m_KeyIndex);
    // A missing key counts as zero length, so any positive key time leads into the track change
    // below. That is how an empty start track is left.
    const float duration = current ? current->m_Duration : 0.0f;
    if (m_KeyTime > duration) {
        // Time beyond the key's end is dropped, not carried over, so one call passes at most one
        // key: a step of 0.3 over a key of 0.1 shows the next key from its beginning.
        m_KeyTime = 0.0f;
        const int starts = part.GetKeyCount(EffectPartTemplate::kStartTrack);
        const int loops = part.GetKeyCount(EffectPartTemplate::kLoopTrack);
        const int ends = part.GetKeyCount(EffectPartTemplate::kEndTrack);
        // The loop track has no exit of its own: with three keys the index runs 0, 1, 2, 0 until
        // Stop moves the part to the end track.
        if (m_Track == EffectPartTemplate::kLoopTrack) {
            // A stray track index with no loop keys ends the part below (no key).
            m_KeyIndex = loops > 0 ? (m_KeyIndex + 1) % loops : 0;
        } else if (m_Track == EffectPartTemplate::kEndTrack) {
            // On the last end key the index stays put and the values of the previous step remain;
            // the false result is what tells the caller that the part is over.
            if (ends == 0 || m_KeyIndex + 1 >= ends) return false;
            ++m_KeyIndex;
        } else if (m_Track == EffectPartTemplate::kStartTrack) {
            bool advance = true;
            if (starts == 0) {
                if (loops == 0) {
                    m_Track = EffectPartTemplate::kEndTrack;
                    m_KeyIndex = 0;
                    return false;
                }
                m_Track = EffectPartTemplate::kLoopTrack;
                m_KeyIndex = 0;
                advance = false;
            }
            // With two start keys the index goes 0, 1, and then 2 leaves the track, for the first
            // loop key or, without loop keys, the first end key.
            if (advance && ++m_KeyIndex >= starts) {
                if (loops > 0) {
                    m_Track = EffectPartTemplate::kLoopTrack;
                } else {
                    m_Track = EffectPartTemplate::kEndTrack;
                    if (ends == 0) return false;
                }
                m_KeyIndex = 0;
            }
        }
    }
    // Looked up again because the track or index may have changed since the duration was read.
    // After a change the key time is 0, so the new key shows its start values in this step.
    const EffectPartKey* key = part.GetKey(m_Track, m_KeyIndex);
    if (!key) return false;
    const float t = m_KeyTime;
    // A value whose animation flag is clear keeps what it held, whereas the scroll speeds fall
    // back to 0 without their flags.
    if (part.m_bAnimateColour) {
        m_Colour = {AddTruncated(key->m_StartColour.red, key->m_ColourRate.red, t),
                    AddTruncated(key->m_StartColour.green, key->m_ColourRate.green, t),
                    AddTruncated(key->m_StartColour.blue, key->m_ColourRate.blue, t),
                    AddTruncated(key->m_StartColour.alpha, key->m_ColourRate.alpha, t)};
    }
    if (part.m_bAnimateScale) m_Scale = Along(key->m_StartScale, key->m_ScaleRate, t);
    if (part.m_bAnimateRotation) m_Rotation = Along(key->m_StartRotation, key->m_RotationRate, t);
    if (part.m_bAnimateTranslation) m_Translation = Along(key->m_StartTranslation, key->m_TranslationRate, t);
    m_ScrollSpeedU = part.m_bScrollU ? key->m_ScrollSpeedU : 0.0f;
    m_ScrollSpeedV = part.m_bScrollV ? key->m_ScrollSpeedV : 0.0f;
    return true;
}

bool EffectPart::IsFinished() const {
    if (m_Track != EffectPartTemplate::kEndTrack) return false;
    const int ends = m_pTemplate ? m_pTemplate->GetKeyCount(EffectPartTemplate::kEndTrack) : 0;
    return m_KeyIndex >= ends;
}

// A start bone name in the template selects the bone path. With positionOnly set only the position
// is written, and without a template neither output is touched.
void EffectPart::ComputeTransform(D3DXMATRIX* matrix, D3DXVECTOR3* position, bool positionOnly) {
    if (!m_pTemplate) return;
    const bool anchored = !m_pTemplate->m_StartBone.empty();
    if (positionOnly) {
        if (anchored)
            GetStartBonePosition(position);
        else
            GetOwnerAnchor(position);
        return;
    }
    if (anchored)
        ComputeBoneTraceTransform(matrix, position);
    else
        ComputePlacementTransform(matrix, position);
}

void EffectPart::GetOwnerAnchor(D3DXVECTOR3* position) {
    if (!m_pInstance || !position) return;
    GetEffectObjectPosition(m_pInstance->GetOwner(), m_pInstance->GetOwnerKind(), position);
}

void EffectPart::ComputePlacementTransform(D3DXMATRIX* matrix, D3DXVECTOR3* position) {
    if (!m_pInstance || !matrix || !position) return;
    D3DXVECTOR3 at{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 angles{0.0f, 0.0f, 0.0f};
    void* owner = m_pInstance->GetOwner();
    const int32_t kind = m_pInstance->GetOwnerKind();
    // This kind takes its point from the instance itself, so it needs no owner and stays unturned.
    if (kind == kEffectOwnerWorldPosition) {
        at = m_pInstance->GetPosition();
    } else if (owner) {
        GetEffectObjectPosition(owner, kind, &at);
        GetEffectObjectAngle(owner, kind, &angles);
        // These shifts run along the world axes, whatever way the owner faces, because they are
        // added to the position and not turned by the angles: an owner at x = 100 gives 115 for
        // kind 6 and 85 for kind 7.
        if (kind == 6) at.x += 15.0f;
        if (kind == 7) at.x -= 15.0f;
        if (kind == 8) at.z -= 30.0f;
        if (kind == 9) at.z += 30.0f;
    }
    // Without an owner the other kinds still get a defined matrix: the identity at the origin.
    D3DXMatrixIdentity(matrix);
    D3DXMATRIX turn;
    // The turns apply in the order X, Y, Z, and changing the order changes the result. A zero
    // angle would multiply by the identity, so it is skipped.
    if (angles.x != 0.0f) D3DXMatrixMultiply(matrix, matrix, D3DXMatrixRotationX(&turn, angles.x));
    if (angles.y != 0.0f) D3DXMatrixMultiply(matrix, matrix, D3DXMatrixRotationY(&turn, angles.y));
    if (angles.z != 0.0f) D3DXMatrixMultiply(matrix, matrix, D3DXMatrixRotationZ(&turn, angles.z));
    // The translation goes in after the turns, so the position itself is not rotated about the
    // origin.
    HalixMatrix placed(*matrix);
    placed.AddTranslation(at);
    *matrix = placed;
    *position = at;
}

// Uses m_pInstance without a check, so callers must have tested it. The caches belong to the
// instance: once one holds a usable point, later calls return that point and do not follow the
// bone any more.
void EffectPart::ResolveBone(const std::string& bone, void* entity, D3DXVECTOR3* out) {
    void* target = GetEffectTarget(m_pInstance);
    D3DXVECTOR3* cache = nullptr;
    // The longer name has to be tested first, since it also begins with "Struck_bone" and would
    // otherwise land in the other cache.
    if (BoneStartsWith(bone, "Struck_bone1"))
        cache = &m_pInstance->GetStruckBone1Cache();
    else if (BoneStartsWith(bone, "Struck_bone"))
        cache = &m_pInstance->GetStruckBoneCache();
    if (cache && !IsNearZero(*cache)) {
        *out = *cache;
        return;
    }
    // A near-zero result is stored too, but it counts as unset, so the next call looks the bone up
    // again.
    GetEffectBonePosition(entity, bone, out, target);
    if (cache) *cache = *out;
}

void EffectPart::GetStartBonePosition(D3DXVECTOR3* position) {
    if (!m_pInstance || !m_pTemplate || !position) return;
    ResolveBone(m_pTemplate->m_StartBone, m_pInstance->GetOwner(), position);
}

// Puts the part's origin at the start bone and points its local Y axis at the end bone; the
// distance between them is not scaled into the matrix.
void EffectPart::ComputeBoneTraceTransform(D3DXMATRIX* matrix, D3DXVECTOR3* position) {
    if (!m_pInstance || !m_pTemplate || !matrix || !position) return;
    const std::string& startBone = m_pTemplate->m_StartBone;
    const std::string& endBone = m_pTemplate->m_EndBone;
    void* owner = m_pInstance->GetOwner();
    const int32_t kind = m_pInstance->GetOwnerKind();

    D3DXVECTOR3 s{0.0f, 0.0f, 0.0f};
    // Kind 4 reads its bones through the actor instance, except for struck names, which still go
    // through the cache.
    if (kind == 4 && !BoneStartsWith(startBone, "Struck_bone"))
        GetActorBonePosition(m_pInstance->GetActorInst(), owner, startBone, &s);
    else
        ResolveBone(startBone, owner, &s);

    D3DXVECTOR3 e{0.0f, 0.0f, 0.0f};
    if (BoneStartsWith(endBone, "Struck_bone")) {
        ResolveBone(endBone, owner, &e);
    } else if (kind == 5) {
        void* target = GetEffectTarget(m_pInstance);
        GetEffectBonePosition(m_pInstance->GetSecondEntity(), endBone, &e, target);
        // When the second entity yields no usable end point, the trace ends at the owner's struck
        // bone, asked for directly and not through the cache.
        if (IsNearZero(e)) GetEffectBonePosition(owner, "Struck_bone1", &e, target);
    } else if (kind == 4) {
        GetActorBonePosition(m_pInstance->GetActorInst(), owner, endBone, &e);
    } else {
        GetEffectBonePosition(owner, endBone, &e, GetEffectTarget(m_pInstance));
    }

    D3DXVECTOR3 d = e - s;
    const float length = D3DXVec3Length(&d);
    if (length != 0.0f) d /= length;

    // Turn the local Y axis onto the direction; a zero direction leaves the part unturned, and the
    // exact opposite turns half way round the X axis.
    const D3DXVECTOR3 up{0.0f, 1.0f, 0.0f};
    D3DXQUATERNION turn{0.0f, 0.0f, 0.0f, 1.0f};
    if (length != 0.0f) {
        // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos
        // returns NaN.
        const float cosine = std::fmax(-1.0f, std::fmin(1.0f, D3DXVec3Dot(&d, &up)));
        const float angle = std::acos(cosine);
        D3DXVECTOR3 axis;
        // The axis is direction cross up, so this rotation carries the direction onto Y, the
        // inverse of what is wanted. The loop that fills the matrix makes up for it, so the two
        // must change together.
        D3DXVec3Cross(&axis, &d, &up);
        const float axisLength = D3DXVec3Length(&axis);
        if (axisLength != 0.0f)
            axis /= axisLength;
        else if (cosine < 0.0f)
            axis = {1.0f, 0.0f, 0.0f};
        const float half = std::sin(angle / 2.0f);
        turn = {axis.x * half, axis.y * half, axis.z * half, std::cos(angle / 2.0f)};
    }
    D3DXMATRIX rotation;
    D3DXMatrixRotationQuaternion(&rotation, &turn);
    const D3DXVECTOR3 axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    D3DXMatrixIdentity(matrix);
    // Writing the turned axes as columns transposes the rotation, which inverts it. For a
    // direction of (1, 0, 0) the axis is Z and the angle 90 degrees; the matrix's second row
    // becomes (1, 0, 0), so local Y points along the direction.
    for (int column = 0; column < 3; ++column) {
        D3DXVECTOR3 turned;
        D3DXVec3TransformNormal(&turned, &axes[column], &rotation);
        matrix->m[0][column] = turned.x;
        matrix->m[1][column] = turned.y;
        matrix->m[2][column] = turned.z;
    }
    matrix->_41 = s.x;
    matrix->_42 = s.y;
    matrix->_43 = s.z;
    *position = s;
}
