/*
 * Builds the material references and empty item records of composition requests, and unpacks
 * composition replies. CompositionResult and its readers take their offsets from LayoutOf for the
 * reply's kind, so the kind must match the bytes.
 */
#include "windows/craft/CompositionRecords.h"

#include "core/ByteReader.h"
#include "item/HalixItem.h"
#include "item/HalixItemBase.h"
#include "net/messages/ReceiveRecords.h"

namespace {

// Rows follow the order of CompositionReply. Size is header plus 55 bytes a record, as in 3 + 5 *
// 55 = 278, but the last row keeps 8 bytes after its records.
constexpr CompositionReplyLayout kLayouts[kCompositionReplyKinds] = {
    {58, 3, 1},   {61, 6, 1}, {278, 3, 5},  {281, 6, 5}, {58, 3, 1},   {58, 3, 1},
    {553, 3, 10}, {56, 1, 1}, {554, 4, 10}, {57, 2, 1},  {616, 3, 11},
};

}  // namespace

CompositionMaterialRef CompositionMaterialRef::Of(const HalixItem* item) {
    CompositionMaterialRef ref;
    if (!item) return ref;
    ref.m_ItemType = item->GetID().m_Type;
    ref.m_ItemId = item->GetID().m_ID;
    ref.m_Inven = static_cast<uint8_t>(item->GetInven());
    ref.m_Slot = static_cast<uint8_t>(item->GetSlot());
    return ref;
}

void CompositionRequest::Clear() {
    for (GR_Item& record : m_Items) record = GR_Item::Empty();
}

const CompositionReplyLayout& LayoutOf(CompositionReply kind) {
    const auto i = static_cast<size_t>(kind);
    return kLayouts[i < static_cast<size_t>(kCompositionReplyKinds) ? i : 0];
}

CompositionResult::CompositionResult(CompositionReply k) : kind(k) {
    const CompositionReplyLayout& layout = LayoutOf(kind);
    for (int i = 0; i < layout.records; ++i) FillEmptyGrItem(bytes + layout.header + i * kGrItemRecordSize);
}

uint32_t CompositionResult::BaseKept() const {
    // Both six-byte headers carry the wide flag. The top byte is widened first so that its shift
    // cannot reach an int's sign bit.
    if (LayoutOf(kind).header == 6)
        return bytes[2] | (bytes[3] << 8) | (bytes[4] << 16) | (static_cast<uint32_t>(bytes[5]) << 24);
    return bytes[2];
}

GR_Item CompositionResult::Item(int n) const {
    const CompositionReplyLayout& layout = LayoutOf(kind);
    GR_Item record = GR_Item::Empty();
    if (n < 0 || n >= layout.records) return record;
    ByteReader r(bytes + layout.header + n * kGrItemRecordSize, kGrItemRecordSize);
    if (!ReadGRItem(r, record)) record = GR_Item::Empty();
    return record;
}
