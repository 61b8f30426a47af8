/*
 * Alloc takes from the list and Push puts back, both under the pool's mutex, while Make lets the
 * derived template choose the class.
 */
#pragma once
// A free list of prebuilt entity objects of one class; grows by 30 when empty, never shrinks.
#include <mutex>
#include <vector>

class EntityObjectClass;

class CEntityPoolBase {
public:
    static constexpr size_t kReserved = 5244;
    static constexpr int kGrowCount = 30;

    virtual ~CEntityPoolBase();
    CEntityPoolBase(const CEntityPoolBase&) = delete;
    CEntityPoolBase& operator=(const CEntityPoolBase&) = delete;

    EntityObjectClass* Alloc();
    void Push(EntityObjectClass* object);
    int FreeCount();

protected:
    CEntityPoolBase() { m_Free.reserve(kReserved); }
    void Fill(int count);
    virtual EntityObjectClass* Make() = 0;

private:
    std::vector<EntityObjectClass*> m_Free;
    int m_nFreeCount = 0;
    std::mutex m_Lock;
};

template <class T>
class CEntityPool : public CEntityPoolBase {
public:
    // Fill must run here and not in the base constructor: Make is still pure virtual until the
    // base part is finished.
    explicit CEntityPool(int initialCount) { Fill(initialCount); }

protected:
    EntityObjectClass* Make() override { return new T; }
};
