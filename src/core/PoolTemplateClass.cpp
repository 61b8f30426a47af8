#include "core/PoolTemplateClass.h"

PoolTemplateClass::PoolTemplateClass(int count) : m_Pool(count > 0 ? static_cast<size_t>(count) : 0) {}

void* PoolTemplateClass::Alloc() {
    return m_Pool.Take();
}

void PoolTemplateClass::Free(void* block) {
    m_Pool.Give(static_cast<Block*>(block));
}

// Never destroyed: a shadow freed late in the exit still gives its blocks back to a live pool.
PoolTemplateClass& PoolTemplateClass::ShadowPatchPool() {
    static PoolTemplateClass* const pool = new PoolTemplateClass(200);
    return *pool;
}

PoolTemplateClass& PoolTemplateClass::ProjectedShadowPool() {
    static PoolTemplateClass* const pool = new PoolTemplateClass(200);
    return *pool;
}

namespace {

// Both are made at process start, before any shadow asks for a block.
[[maybe_unused]] const bool g_ShadowPoolsMade =
    (PoolTemplateClass::ShadowPatchPool(), PoolTemplateClass::ProjectedShadowPool(), true);

}  // namespace
