/*
 * Tells an attack when its swing sound is due and when its blows land, by comparing animation
 * progress with event positions stored in the animation. Each check reads the progress first or
 * returns a phase of 3 unchanged, then sets its phase to 0 for not yet, 1 for a blow with more to
 * come, or 2 for due or last. The struck positions are kept between CheckNearHitTempo calls, so
 * Reset must run before another animation is timed.
 */
#include "entity/CAniSFManager.h"

#include <vector>

#include "core/CBugReport.h"
#include "entity/ActorModelPort.h"
#include "entity/CBiotic.h"
#include "entity/HalixActorClass.h"
#include "entity/NetCommandRecord.h"

void CAniSFManager::Reset() {
    // A count of 0 makes the next near-hit check load the positions again.
    m_nStruckCount = 0;
    m_nNearHitPhase = 0;
    m_nSwingPhase = 0;
    m_StruckTimes[0] = m_StruckTimes[1] = m_StruckTimes[2] = 0.0f;
    m_fSwingTime = 0.0f;
    m_Word = 0;
    m_List1.clear();
}

int CAniSFManager::ReadProgress(const char* caller, float* progress) {
    HalixActorClass* actor = m_pOwner ? m_pOwner->GetActor() : nullptr;
    if (!actor) {
        SendBugReport(123, "actor null", caller);
        return 0;
    }
    if (!actor->CheckLoaded()) return 1;
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = actor->GetActorInstance();
    *progress =
        port && inst ? port->GetAnimationProgress(inst, GetAnimationName(actor->GetCurrentAnimation())) : 0;
    return 2;
}

int CAniSFManager::CheckItemSwingSoundHitTempo() {
    float progress = 0.0f;
    // Without a loaded actor the phase is due at once, so a caller waiting for it is not held up.
    if (ReadProgress("CAniSFManager::CheckItemSwingSoundHitTempo", &progress) < 2) return m_nSwingPhase = 2;
    if (m_nSwingPhase == 3) return 3;
    m_nSwingPhase = 0;
    HalixActorClass* actor = m_pOwner->GetActor();
    std::vector<float> values;
    ActorModelPort* port = ActorModelPort::Get();
    if (port &&
        port->FindAnimationEvent(actor->GetActorInstance(), GetAnimationName(actor->GetCurrentAnimation()),
                                 "GenItemSwingSound", values) &&
        !values.empty()) {
        m_fSwingTime = values[0];
        // The sound is due from 2 before its event: with an event at 30, from progress 28 until
        // just below 100.
        if (progress >= m_fSwingTime - 2.0f && progress < 100.0f) m_nSwingPhase = 2;
    } else if (progress > 20.0f) {
        m_nSwingPhase = 2;
    }
    return m_nSwingPhase;
}

// Needs an owner with an actor, so it runs only after ReadProgress returned 2. When no events are
// found the count stays 0.
void CAniSFManager::LoadStruckTimes() {
    HalixActorClass* actor = m_pOwner->GetActor();
    std::vector<float> values;
    ActorModelPort* port = ActorModelPort::Get();
    if (!port ||
        !port->FindAnimationEvent(actor->GetActorInstance(), GetAnimationName(actor->GetCurrentAnimation()),
                                  "GenStruckEffect", values))
        return;
    // The record holds ten positions; further events are dropped rather than written past it.
    size_t n = values.size() < kMaxStruckTimes ? values.size() : kMaxStruckTimes;
    for (size_t i = 0; i < n; ++i) m_StruckTimes[i] = values[i];
    m_nStruckCount = static_cast<int32_t>(n);
}

void CAniSFManager::ConsumeStruckTimes(float progress) {
    for (int i = 0; i < m_nStruckCount; ++i) {
        float t = m_StruckTimes[i];
        // Zero marks a blow already counted, so it is not reported twice.
        if (t == 0.0f) continue;
        if (progress >= t - 2.0f && progress < 100.0f) {
            m_StruckTimes[i] = 0.0f;
            // With blows at 30 and 60, progress 28 gives 1 and 58 gives 2; a jump straight to 59
            // uses up both and gives 2.
            m_nNearHitPhase = i == m_nStruckCount - 1 ? 2 : 1;
        }
    }
}

int CAniSFManager::CheckNearHitTempo(const NetCommandRecord* record) {
    if (m_nNearHitPhase == 3) return 3;
    float progress = 0.0f;
    if (ReadProgress("CAniSFManager::CheckNearHitTempo", &progress) < 2) return m_nNearHitPhase = 2;
    if (m_nStruckCount == 0) LoadStruckTimes();
    m_nNearHitPhase = 0;
    if (m_nStruckCount > 0) {
        ConsumeStruckTimes(progress);
    } else {
        // Without struck events the blow lands late in the animation: progress 70 is enough for
        // the records picked below, while others wait until past 90.
        float threshold = 90.0f;
        if (record && record->m_FirstWord == 1 && record->m_ActionId != 0 && record->m_ActionId != 289 &&
            record->m_ActionKind == 1)
            threshold = 65.0f;
        m_nNearHitPhase = progress > threshold ? 2 : 0;
    }
    return m_nNearHitPhase;
}

int CAniSFManager::CheckNearHitTempoDefault() {
    float progress = 0.0f;
    if (ReadProgress("CAniSFManager::CheckNearHitTempo", &progress) < 2) return m_nNearHitPhase = 2;
    // Loading afresh each time forgets the used-up marks, so a reached blow is reported again on
    // every call until progress 100.
    m_nStruckCount = 0;
    LoadStruckTimes();
    m_nNearHitPhase = 0;
    ConsumeStruckTimes(progress);
    return m_nNearHitPhase;
}
