/*
 * Holds what living entities share: their stats, the animation for each state and a skill slot
 * manager reached only through installed hooks. The hooks are one static set for all entities,
 * while each entity keeps its own manager and the function that destroys it. Stat blocks from the
 * server fill the record and then cap the current points. The free functions at the end test
 * entity kinds and do vector and matrix arithmetic.
 */
#include "entity/CBiotic.h"

#include <cmath>
#include <cstdlib>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "entity/HalixActorClass.h"

namespace {
SkillSlotHooks& BioticSkillSlotHooks() {
    static SkillSlotHooks s_Hooks;
    return s_Hooks;
}
}  // namespace

CBiotic::CBiotic()
    : m_pStats(std::make_unique<EntityStatRecord>()),
      m_pOwnerBack(this),
      m_pAniSF(std::make_unique<CAniSFManager>(this)),
      m_pTarget(std::make_unique<CBioticTarget>(this)) {
    // Runs after the members are set up, so the create hook gets an entity with its stats and
    // target record in place. Virtual calls made from it do not reach derived classes yet.
    const SkillSlotHooks& hooks = BioticSkillSlotHooks();
    if (hooks.create && hooks.destroy) {
        m_pSkillSlots = hooks.create(this);
        // Kept per entity, so a manager is destroyed by the function installed along with its
        // maker even if the hooks are replaced later.
        m_pDestroySkillSlots = hooks.destroy;
    }
}

CBiotic::~CBiotic() {
    // The members are still alive here, so the manager can go before the records it may refer to.
    if (m_pSkillSlots && m_pDestroySkillSlots) m_pDestroySkillSlots(m_pSkillSlots);
}

void CBiotic::SetSkillSlotHooks(const SkillSlotHooks& hooks) {
    BioticSkillSlotHooks() = hooks;
}

void CBiotic::UpdateSkillSlots() {
    const SkillSlotHooks& hooks = BioticSkillSlotHooks();
    if (!m_pSkillSlots) return;
    if (hooks.update) hooks.update(m_pSkillSlots);
    // The aura pass sets it again after every entity has run.
    if (hooks.setInAura) hooks.setInAura(m_pSkillSlots, false);
}

uint32_t CBiotic::GetSceneAuraRoles() const {
    const SkillSlotHooks& hooks = BioticSkillSlotHooks();
    return m_pSkillSlots && hooks.auraRoles ? hooks.auraRoles(m_pSkillSlots) : 0;
}

float CBiotic::GetSceneAuraRadius() const {
    const SkillSlotHooks& hooks = BioticSkillSlotHooks();
    return m_pSkillSlots && hooks.auraRadius ? hooks.auraRadius(m_pSkillSlots) : 0.0f;
}

void CBiotic::SetSceneInAura() {
    const SkillSlotHooks& hooks = BioticSkillSlotHooks();
    if (m_pSkillSlots && hooks.setInAura) hooks.setInAura(m_pSkillSlots, true);
}

int32_t CBiotic::GetSkillLevelBonus() const {
    const SkillSlotHooks& hooks = BioticSkillSlotHooks();
    return m_pSkillSlots && hooks.levelBonus ? hooks.levelBonus(m_pSkillSlots) : 0;
}

// Picks the animation and whether it loops. States sharing an animation can differ in looping:
// 0x30001 plays 0 once, while an unlisted state loops it.
int32_t CBiotic::AnimationForState(uint32_t state, bool* loop) {
    *loop = false;
    switch (state) {
        case 0x20001:
        case 0x20003:
            // Either of two animations by chance, so two calls for the same state may differ.
            return (std::rand() % 2) == 0 ? 12 : 11;
        case 0x20004:
            return 11;
        case 0x30001:
        case 0x30002:
        case 0x30003:
            return 0;
        case 0x50003:
            *loop = true;
            return 9;
        case 0x60001:
        case 0x60003:
        case 0x60004:
        case 0x60008:
        case 0x6000D:
        case 0x6000E:
            *loop = true;
            return 2;
        case 0x60002:
        case 0x60005:
        case 0x6000B:
        case 0x6000C:
        case 0x6000F:
        case 0x60010:
            *loop = true;
            return 1;
        case 0x80001:
            return 19;
        case 0x80002:
            *loop = true;
            return 20;
        case 0x80004:
        case 0xA0001:
        case 0xB0005:
            return 14;
        case 0xD0001:
            return 136;
        case 0xD0002:
            *loop = true;
            return 137;
        default:
            *loop = true;
            return 0;
    }
}

void CBiotic::ChangeAnimation(uint32_t state, uint32_t) {
    if (!m_pActor) return;
    bool loop = false;
    int32_t id = AnimationForState(state, &loop);
    m_pActor->PlayAnimation(id, loop, nullptr);
}

void CBiotic::ApplyStatBlock(const uint8_t* block, size_t size) {
    // The reads below take exactly 50 bytes: 26 for the thirteen leading words, 20 for the mixed
    // fields and 4 single bytes.
    if (!m_pStats || !block || size < 50) return;
    ByteReader r(block, size);
    EntityStatRecord& s = *m_pStats;
    // The block's order differs from the record's: its third value goes to index 4, its fourth to
    // index 2. Indexes 6 and 7 are not touched.
    static constexpr int kOrder[6] = {0, 1, 4, 2, 3, 5};
    for (int slot : kOrder) s.m_A[slot] = r.I16();
    for (int16_t& v : s.m_V) v = r.I16();
    int32_t maxHP = r.I32();
    s.m_W1 = r.I16();
    int32_t maxMP = r.I32();
    s.m_W2 = r.I16();
    s.m_S1 = r.I16();
    // This word is not kept, but it must be read so that the fields after it line up.
    r.I16();
    s.m_S2 = r.I16();
    s.m_W3 = r.I16();
    for (uint8_t& f : s.m_F) f = r.U8();
    s.m_MoveSpeed = BaseRunSpeed();
    s.m_MaxHP = maxHP;
    SetMaxHP(maxHP);
    // Current points are only ever lowered: 150 with a new maximum of 120 becomes 120, while 80
    // stays 80.
    if (m_nHP > maxHP) m_nHP = maxHP;
    s.m_MaxMP = maxMP;
    SetMaxMP(maxMP);
    if (m_nMP > maxMP) m_nMP = maxMP;
}

// Although const, this can write the console variable, which all entities share; the value is then
// read back from it.
int16_t CBiotic::BaseRunSpeed() const {
    CVariable* forward = DefaultCVariables().m_pForwardSpeed;
    if (!forward)
        if (CVariableManagerClass* vars = CVariableManagerClass::GetInstance())
            forward = vars->FindVariable("cl_forwardspeed");
    // With feature 72 the class sets the run speed first: the race of bit 0x400 runs faster.
    if (CFeatureSwitch::Instance().IsEnabled(72) && forward)
        forward->SetValue(GetKind() == 3 && (GetID().m_Type & 0x400) ? 660.0f : 600.0f);
    const float speed = forward ? forward->GetValue() : 0.0f;
    // Converting a float outside the int range is undefined, so NaN, infinities and sizes from
    // 2147483520, the largest float below 2^31, give 0.
    if (!std::isfinite(speed) || std::fabs(speed) >= 2147483520.0f) return 0;
    return static_cast<int16_t>(static_cast<int32_t>(speed));
}

bool IsMonsterOrTrapKind(const HalixID2* id) {
    // A null id gives kind 0, which matches neither.
    uint32_t kind = id ? id->m_Type >> 16 : 0;
    return kind == 4 || kind == 65;
}

bool IsPetKind(const HalixID2* id) {
    return id && (id->m_Type >> 16) == 27;
}

D3DXVECTOR3* CrossVectors(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    // Computed in full before the store, so out may be the same vector as a or b.
    D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = r;
    return out;
}

float DotVectors(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

void RotateMatrixY(float* m, float angle) {
    float s = std::sin(angle), c = std::cos(angle);
    for (int row = 0; row < 4; ++row) {
        // Both old values are needed for both results, so they are saved before the row is
        // overwritten. The last row turns too, which swings the translation around the Y axis.
        float x = m[row * 4], z = m[row * 4 + 2];
        m[row * 4] = s * z + c * x;
        m[row * 4 + 2] = c * z - s * x;
    }
}

D3DXVECTOR3* TransformPoint(D3DXVECTOR3* out, const float* m, const D3DXVECTOR3* p) {
    // The point is a row vector and the translation sits in elements 12 to 14; the fourth column
    // is ignored, so there is no perspective divide.
    D3DXVECTOR3 r(p->x * m[0] + p->y * m[4] + p->z * m[8] + m[12],
                  p->x * m[1] + p->y * m[5] + p->z * m[9] + m[13],
                  p->x * m[2] + p->y * m[6] + p->z * m[10] + m[14]);
    *out = r;
    return out;
}
