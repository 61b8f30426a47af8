#pragma once
// A pool of reusable objects: the last one given back is the next one handed out; an empty pool makes
// a batch more. The pool owns every object it ever made.
#include <memory>
#include <new>
#include <vector>

template <typename T>
class ProjectilePool {
public:
    static constexpr size_t kReserved = 5244;

    ProjectilePool(int initialCount, int growCount) : m_GrowCount(growCount) {
        m_Free.reserve(kReserved);
        Grow(initialCount);
    }
    ProjectilePool(const ProjectilePool&) = delete;
    ProjectilePool& operator=(const ProjectilePool&) = delete;

    // Null only when memory runs out.
    T* Take() {
        if (m_Free.empty()) {
            Grow(m_GrowCount);
            return Make();
        }
        T* object = m_Free.back();
        m_Free.pop_back();
        return object;
    }
    void Give(T* object) {
        if (object) m_Free.push_back(object);
    }
    int FreeCount() const { return static_cast<int>(m_Free.size()); }
    int MadeCount() const { return static_cast<int>(m_All.size()); }

private:
    T* Make() {
        T* object = new (std::nothrow) T;
        if (object) m_All.emplace_back(object);
        return object;
    }
    void Grow(int count) {
        for (int i = 0; i < count; ++i)
            if (T* object = Make()) m_Free.push_back(object);
    }

    int m_GrowCount;
    std::vector<T*> m_Free;
    std::vector<std::unique_ptr<T>> m_All;
};
