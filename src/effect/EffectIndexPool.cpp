/*
 * Hands out record indices from a stack and takes them back, with a set of used indices guarding
 * each return. Each kind has one slot holding its latest pool, through which the free counts are
 * read. Pop and Free move the stack top in opposite directions, so free and used indices together
 * add up to the capacity.
 */
#include "effect/EffectIndexPool.h"

#include "core/ClientLog.h"

EffectIndexPoolBase::EffectIndexPoolBase(Kind kind, uint32_t capacity)
    : m_Kind(kind), m_Capacity(capacity), m_FreeStack(capacity), m_Top(static_cast<int32_t>(capacity) - 1) {
    for (uint32_t i = 0; i < capacity; ++i) m_FreeStack[i] = static_cast<int32_t>(i);
    s_Instances[kind] = this;
}

EffectIndexPoolBase::~EffectIndexPoolBase() {
    if (s_Instances[m_Kind] == this) s_Instances[m_Kind] = nullptr;
    m_InUse.clear();
}

EffectIndexPoolBase* EffectIndexPoolBase::GetInstance(Kind kind) {
    return kind >= 0 && kind < kKindCount ? s_Instances[kind] : nullptr;
}

int EffectIndexPoolBase::Pop() {
    // An empty stack has top -1, which as an unsigned number is at least any capacity, so one test
    // suffices. With capacity 3 the pops give 2, 1, 0, then -1.
    if (static_cast<uint32_t>(m_Top) >= m_Capacity) return -1;
    const int32_t index = m_FreeStack[static_cast<size_t>(m_Top)];
    m_FreeStack[static_cast<size_t>(m_Top)] = -1;
    --m_Top;
    m_InUse.insert(index);
    return index;
}

void EffectIndexPoolBase::Free(int index) {
    // Erasing first keeps the top below the capacity: an index already given back stops here,
    // before the stack or its record is touched.
    if (m_InUse.erase(index) == 0) {
        ClientLogOnce("effects.pool.free", "effects: index %d given back to a pool that did not hand it out",
                      index);
        return;
    }
    ++m_Top;
    ClearRecord(index);
    m_FreeStack[static_cast<size_t>(m_Top)] = index;
}

void GetEffectPoolFreeCounts(int* quads, int* triangles, int* particles) {
    // Listed in the order of Kind, like the output array below.
    static constexpr int kDefaultCapacity[EffectIndexPoolBase::kKindCount] = {5000, 5000, 500};
    int* out[EffectIndexPoolBase::kKindCount] = {quads, triangles, particles};
    for (int k = 0; k < EffectIndexPoolBase::kKindCount; ++k) {
        if (!out[k]) continue;
        const EffectIndexPoolBase* pool =
            EffectIndexPoolBase::GetInstance(static_cast<EffectIndexPoolBase::Kind>(k));
        *out[k] = pool ? pool->GetFreeCount() : kDefaultCapacity[k];
    }
}
