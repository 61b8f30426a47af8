#include "net/EntityRecords.h"

#include <cmath>
#include <cstring>

#include "core/ByteReader.h"

EntityRecordHooks& GetEntityRecordHooks() {
    static EntityRecordHooks hooks;
    return hooks;
}

void EntityMoveInfo::Apply() const {
    if (const auto& apply = GetEntityRecordHooks().applyMove) apply(*this);
}

void EntityRelocateInfo::Apply() const {
    if (const auto& apply = GetEntityRecordHooks().applyRelocate) apply(*this);
}

void ApplyCharacterStatUpdate(const uint8_t* body, size_t size) {
    uint8_t block[kCharacterStatUpdateSize] = {};
    if (body != nullptr) std::memcpy(block, body, size < sizeof(block) ? size : sizeof(block));
    ByteReader r(block, sizeof(block));
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const uint16_t value = r.U16();
    if (const auto& apply = GetEntityRecordHooks().applyStatUpdate)
        apply(HalixID2(type, id), value, block + kStatBlockOffset);
}

bool AreVectorsDifferent(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    constexpr float kEpsilon = 0.0001f;
    return std::fabs(a.x - b.x) >= kEpsilon || std::fabs(a.y - b.y) >= kEpsilon ||
           std::fabs(a.z - b.z) >= kEpsilon;
}
