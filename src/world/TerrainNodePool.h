#pragma once
// The free list the terrain's and the water's quad-tree nodes come from: it grows by 11 when empty,
// takes back a node with everything below it (reset to a fresh node) and never shrinks.
#include <cstddef>
#include <mutex>
#include <vector>

template <class Node>
class TerrainNodePool {
public:
    explicit TerrainNodePool(int count) {
        for (int i = 0; i < count; ++i) m_Free.push_back(new Node());
        m_Created = m_Free.size();
    }
    virtual ~TerrainNodePool() {
        for (Node* node : m_Free) delete node;
    }
    TerrainNodePool(const TerrainNodePool&) = delete;
    TerrainNodePool& operator=(const TerrainNodePool&) = delete;

    Node* Acquire() {
        std::lock_guard lock(m_Lock);
        if (m_Free.empty()) {
            for (int i = 0; i < 10; ++i) m_Free.push_back(new Node());
            m_Created += 11;
            return new Node();
        }
        Node* node = m_Free.back();
        m_Free.pop_back();
        return node;
    }
    // Gives back the node and everything below it.
    void Release(Node* node) {
        std::lock_guard lock(m_Lock);
        ReleaseLocked(node);
    }
    size_t FreeCount() {
        std::lock_guard lock(m_Lock);
        return m_Free.size();
    }
    size_t CreatedCount() {
        std::lock_guard lock(m_Lock);
        return m_Created;
    }

protected:
    // Called under the lock for each node given back, before its children.
    virtual void OnRelease(Node*) {}

    std::mutex m_Lock;

private:
    void ReleaseLocked(Node* node) {
        if (!node) return;
        OnRelease(node);
        for (Node*& child : node->m_Children) {
            ReleaseLocked(child);
            child = nullptr;
        }
        *node = Node();
        m_Free.push_back(node);
    }

    std::vector<Node*> m_Free;
    size_t m_Created = 0;
};
