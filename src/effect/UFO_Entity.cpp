/*
 * Drives a flying object by its state and keeps a set of the objects now alive, filled by the
 * constructor and emptied by the destructor, so that IsLive can judge a bare pointer.
 */
#include "effect/UFO_Entity.h"

#include <new>
#include <unordered_set>

#include "effect/EntityEffectList.h"

namespace {

// Main thread only, as are the effects that ask.
std::unordered_set<const void*>& LiveObjects() {
    static std::unordered_set<const void*> live;
    return live;
}

}  // namespace

// Without its effect list the object still flies; it only shows nothing.
UFO_Entity::UFO_Entity() : m_pEffectList(new (std::nothrow) EntityEffectList(this)) {
    LiveObjects().insert(this);
}

UFO_Entity::~UFO_Entity() {
    // Leaves the set first, so IsLive already answers false while the effects are being deleted.
    LiveObjects().erase(this);
    if (m_pEffectList) m_pEffectList->DeleteAll();
}

bool UFO_Entity::IsLive(const void* object) {
    // Only the address is compared; the pointer is never followed, so it may point to anything.
    return object && LiveObjects().count(object) != 0;
}

void UFO_Entity::Update() {
    switch (m_State) {
        case 0:
            TrackTarget();
            break;
        case 1:
        case 4:
            Fly();
            break;
        case 3:
            Activate();
            // Activate runs on each update in state 3, but the stop goes out once until ResetState
            // clears the flag.
            if (!m_bStopSent) {
                m_bStopSent = 1;
                if (m_pEffectList) m_pEffectList->StopEffects(-1, false);
            }
            break;
        default:
            break;
    }
    if (m_pEffectList) m_pEffectList->Update();
}

void UFO_Entity::Render() {
    if (m_pEffectList) m_pEffectList->Render();
}

void UFO_Entity::ResetState() {
    m_State = 0;
    m_bStopSent = 0;
    if (m_pEffectList) m_pEffectList->DeleteAll();
}
