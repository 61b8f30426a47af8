/*
 * Lays out a straight row of ground points once and then starts one skill effect at each as time
 * passes. Setup turns the start and target into a flat heading, fills the points and resets the
 * clock; Process, called on each update, compares the clock with the step interval and moves
 * m_NextStep along the row. The skill id has to be set separately before the first Process, which
 * otherwise ends the walk at once.
 */
#include "skill/CStraightEffect.h"

#include "effect/EffectTimer.h"
#include "entity/CPlayer.h"
#include "entity/RotationHelpers.h"
#include "render/HalixVector3.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr float kJitterTilt = 0.31415927f;  // pi / 10
constexpr int32_t kStepEffectKind = 3;

}  // namespace

void CStraightEffect::Setup(float sx, float sy, float sz, float tx, float /*ty*/, float tz, float length,
                            int stepCount) {
    m_Length = length;
    m_Start = D3DXVECTOR3(sx, sy, sz);
    m_StepCount = stepCount < 0 ? 0 : (stepCount > kMaxSteps ? kMaxSteps : stepCount);
    m_NextStep = 0;

    const D3DXVECTOR3 heading = DirectionToYawRotation(D3DXVECTOR3(tx - sx, 0.0f, tz - sz));
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, heading.y);
    const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
    HalixVector3 direction;
    D3DXVec3TransformNormal(&direction, &forward, &turn);
    NormalizeInPlace(&direction);

    const float stepLength = m_StepCount > 0 ? length / static_cast<float>(m_StepCount) : 0.0f;
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    // Fills all ten points whatever the step count. With length 300 and six steps they lie 50
    // apart, at 1, 51, 101 and so on, before the jitter.
    for (int i = 0; i < kMaxSteps; ++i) {
        const float s = static_cast<float>(i) * stepLength + 1.0f;
        HalixVector3 jitter;
        direction.RandomPerpendicular(&jitter, kJitterTilt, HalixVector3::Zero);
        NormalizeInPlace(&jitter);
        D3DXVECTOR3& point = m_Points[i];
        point = m_Start + direction * s + jitter * kJitter;
        float ground = point.y;
        if (terrain && terrain->GetHeight(point.x, point.z, &ground)) point.y = ground;
    }

    // Both operands are whole numbers: 5 / 2 gives 2 seconds and 5 / 6 gives 0, which lets a step
    // start on any update where the clock has moved.
    m_StepInterval =
        m_StepCount > 0 ? static_cast<double>(kWalkSeconds / static_cast<unsigned>(m_StepCount)) : 0.0;
    m_LastStepTime = EffectTimer::Now();
}

void CStraightEffect::End() {
    SetActive(false);
    SetShown(false);
}

bool CStraightEffect::Process() {
    if (m_NextStep >= m_StepCount || m_SkillId == 0) {
        End();
        return false;
    }
    if (!IsActive() || !IsShown()) return true;

    const double now = EffectTimer::Now();
    const double elapsed = now - m_LastStepTime;
    if (!(elapsed > m_StepInterval)) return true;

    GameEffectTable* table = GameEffectTable::GetInstance();
    CPlayer* player = CPlayer::GetLocalPlayer();
    EntityEffectList* list = player ? player->GetEffectList() : nullptr;
    // m_LastStepTime stays untouched here, so waiting time adds up and the delayed steps are
    // caught up later.
    if (!table || !list) return true;
    GameEffectEntry entry;
    table->GetSkillEffect(static_cast<int32_t>(m_SkillId), kStepSubtype, &entry);
    // Without a step effect the walk could never advance.
    if (!entry.IsValid()) {
        End();
        return false;
    }

    const int remaining = m_StepCount - m_NextStep;
    int steps = 1;
    if (m_StepInterval > 0.0) {
        // With an interval of 1 and 3.5 seconds elapsed, three steps start together and the half
        // second is dropped. Limiting the ratio before the cast keeps a huge value out of int.
        const double ratio = elapsed / m_StepInterval;
        steps = ratio >= static_cast<double>(remaining) ? remaining : static_cast<int>(ratio);
    }
    if (steps < 1) steps = 1;
    for (int i = 0; i < steps && m_NextStep < m_StepCount; ++i) {
        const D3DXVECTOR3& point = m_Points[m_NextStep];
        CreatePositionGameEffect(point.x, point.y, point.z, kStepEffectKind, entry, list);
        ++m_NextStep;
        m_LastStepTime = now;
    }
    return true;
}
