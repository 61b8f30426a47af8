/*
 * Clears or expires both sets one after the other.
 */
#include "effect/TimedIdSetPair.h"

void TimedIdSetPair::Clear() {
    m_First.Clear();
    m_Second.Clear();
}

void TimedIdSetPair::ExpireAll() {
    m_First.Expire();
    m_Second.Expire();
}
