#pragma once
// A locked free list of preconstructed objects. Take pops from the back; when the list is empty
// it adds a refill batch (30) to the list and hands out one further new object, so a burst of
// takes does not reach the heap on every call. Give pushes at the back. The pool keeps no record
// of what it handed out: every object goes back exactly once, to the pool it came from.
// ObjectPool<void> holds objects of a class given at run time by its maker and deleter.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

// The process-wide pool switch. A running client sets it during start-up: from then on pools leave
// their idle objects to the process exit and free only their own storage.
inline std::atomic<bool> g_ObjectPoolsLeftToExit{false};

template <class T>
class ObjectPool {
public:
    using Maker = std::function<T*()>;
    using Deleter = std::function<void(T*)>;

    static constexpr size_t kReserve = 5244;
    static constexpr size_t kRefill = 30;

    explicit ObjectPool(size_t initialCount = 200, Maker make = nullptr, Deleter destroy = nullptr)
        : m_Make(std::move(make)), m_Destroy(std::move(destroy)) {
        if constexpr (!std::is_void_v<T>) {
            if (!m_Make) m_Make = [] { return new T(); };
            if (!m_Destroy) m_Destroy = [](T* p) { delete p; };
        }
        m_Free.reserve(kReserve);
        for (size_t i = 0; i < initialCount; ++i) m_Free.push_back(m_Make());
    }
    ~ObjectPool() {
        // At process exit the objects may be left to the system (their owners may already be gone).
        if (g_ObjectPoolsLeftToExit.load()) return;
        for (T* p : m_Free) m_Destroy(p);
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T* Take() {
        std::lock_guard lock(m_Lock);
        if (m_Free.empty()) {
            for (size_t i = 0; i < kRefill; ++i) m_Free.push_back(m_Make());
            return m_Make();
        }
        T* p = m_Free.back();
        m_Free.pop_back();
        return p;
    }
    void Give(T* p) {
        if (!p) return;
        std::lock_guard lock(m_Lock);
        m_Free.push_back(p);
    }
    size_t Available() const {
        std::lock_guard lock(m_Lock);
        return m_Free.size();
    }

private:
    Maker m_Make;
    Deleter m_Destroy;
    mutable std::mutex m_Lock;
    std::vector<T*> m_Free;
};
