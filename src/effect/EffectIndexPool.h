#pragma once
// Fixed pools of effect records taken by index: a preallocated array, a stack of free indices (the
// most recently freed index is handed out next) and the ordered set of the indices in use.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class EffectIndexPoolBase {
public:
    enum Kind { kQuads, kTriangles, kParticles, kKindCount };

    virtual ~EffectIndexPoolBase();
    EffectIndexPoolBase(const EffectIndexPoolBase&) = delete;
    EffectIndexPoolBase& operator=(const EffectIndexPoolBase&) = delete;

    // The next free index, or -1 when none is free.
    int Pop();
    // Gives an index back and clears its record. An index not in use is ignored, so a second free
    // cannot put an index on the stack twice.
    void Free(int index);
    bool IsInUse(int index) const { return m_InUse.count(index) != 0; }
    uint32_t GetCapacity() const { return m_Capacity; }
    int GetFreeCount() const { return m_Top + 1; }

    // The pool of a kind while one exists.
    static EffectIndexPoolBase* GetInstance(Kind kind);

protected:
    EffectIndexPoolBase(Kind kind, uint32_t capacity);
    virtual void ClearRecord(int index) = 0;

private:
    Kind m_Kind;
    uint32_t m_Capacity;
    std::vector<int32_t> m_FreeStack;
    int32_t m_Top;
    std::set<int32_t> m_InUse;
    inline static EffectIndexPoolBase* s_Instances[kKindCount] = {};
};

template <typename Record>
class EffectIndexPool : public EffectIndexPoolBase {
public:
    // The record of an index in use, else null.
    Record* Get(int index) { return IsInUse(index) ? &m_Items[static_cast<size_t>(index)] : nullptr; }

protected:
    EffectIndexPool(Kind kind, uint32_t capacity)
        : EffectIndexPoolBase(kind, capacity), m_Items(std::make_unique<Record[]>(capacity)) {}
    void ClearRecord(int index) override { m_Items[static_cast<size_t>(index)] = Record(); }

    std::unique_ptr<Record[]> m_Items;
};

// The free counts of the quad, triangle and particle pools; a pool not made answers its capacity,
// since nothing can have taken from it.
void GetEffectPoolFreeCounts(int* quads, int* triangles, int* particles);
