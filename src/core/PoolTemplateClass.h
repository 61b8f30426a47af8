#pragma once
// Fixed 36-byte blocks for small records allocated and freed from several threads.
#include <cstddef>

#include "core/ObjectPool.h"

class PoolTemplateClass {
public:
    static constexpr size_t kBlockSize = 36;

    explicit PoolTemplateClass(int count = 200);

    void* Alloc();
    void Free(void* block);
    int Available() const { return static_cast<int>(m_Pool.Available()); }

    // The two pools that exist from process start: terrain shadow patches and projected shadows.
    static PoolTemplateClass& ShadowPatchPool();
    static PoolTemplateClass& ProjectedShadowPool();

private:
    struct Block {
        unsigned char bytes[kBlockSize];
    };
    ObjectPool<Block> m_Pool;
};
