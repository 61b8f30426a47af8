#include "core/PoolTemplateClass.h"

PoolTemplateClass::PoolTemplateClass(int count) : m_Pool(count > 0 ? static_cast<size_t>(count) : 0) {}

void* PoolTemplateClass::Alloc() {
    return m_Pool.Take();
}

void PoolTemplateClass::Free(void* block) {
    m_Pool.Give(static_cast<Block*>(block));
}

PoolTemplateClass& PoolTemplateClass::ShadowPatchPool() {
    static PoolTemplateClass pool(200);
    return pool;
}

PoolTemplateClass& PoolTemplateClass::ProjectedShadowPool() {
    static PoolTemplateClass pool(200);
    return pool;
}
