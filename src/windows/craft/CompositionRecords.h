#pragma once
// The records of the composition requests and replies, packed and little-endian as they travel, and
// the layout of every composition reply (size, header, item records).
#include <cstddef>
#include <cstdint>

#include "item/GR_Item.h"

class HalixItem;

#pragma pack(push, 1)
// How a request names a material; all zero for none.
struct CompositionMaterialRef {
    uint32_t m_ItemType = 0;
    uint32_t m_ItemId = 0;
    uint8_t m_Inven = 0;
    uint8_t m_Slot = 0;

    static CompositionMaterialRef Of(const HalixItem* item);
};
static_assert(sizeof(CompositionMaterialRef) == 10);

// One order of the rare and unique windows.
struct CompositionOrder {
    static constexpr int kMaterials = 5;
    uint32_t m_Product = 0;
    CompositionMaterialRef m_Materials[kMaterials];
};
static_assert(sizeof(CompositionOrder) == 54);

// 0x1427 / 0x143B: the NPC, then the order.
struct CompositionOrderRequest {
    uint32_t m_NpcType = 0;
    uint32_t m_NpcId = 0;
    CompositionOrder m_Order;
};
static_assert(sizeof(CompositionOrderRequest) == 62);

// 0x1428 / 0x143C: the NPC, then the complete rows' orders from order 0 on; the rest zero.
struct SetCompositionRequest {
    static constexpr int kOrders = 5;
    uint32_t m_NpcType = 0;
    uint32_t m_NpcId = 0;
    CompositionOrder m_Orders[kOrders];
};
static_assert(sizeof(SetCompositionRequest) == 278);

// 0x1429 / 0x143D: the id half of the NPC only.
struct CompositionUpgradeRequest {
    uint32_t m_NpcId = 0;
    uint32_t m_Product = 0;
    CompositionMaterialRef m_Materials[3];
};
static_assert(sizeof(CompositionUpgradeRequest) == 38);

// The count of filled records and five item records; Clear leaves the count.
struct CompositionRequest {
    static constexpr int kRecords = 5;
    int16_t m_Count = 0;
    GR_Item m_Items[kRecords];

    void Clear();
};
static_assert(sizeof(CompositionRequest) == 277);
#pragma pack(pop)

// Which reply a record came with; the manager routes by it.
enum class CompositionReply : uint8_t {
    WeaponShield,    // 0x1401, 0x1427: 58 bytes
    WeaponShieldEx,  // 0x143B: 61
    Armor,           // 0x1428: 278
    ArmorEx,         // 0x143C: 281
    Upgrade,         // 0x1429: 58
    UpgradeEx,       // 0x143D: 58
    PotionList,      // 0x1D29: 553
    PotionItem,      // 0x1440: 56
    PotionListEx,    // 0x1D2C: 554
    AscentSkill,     // 0x1442: 57
    OptionItem,      // 0x144D: 616
};
inline constexpr int kCompositionReplyKinds = 11;

struct CompositionReplyLayout {
    size_t size;
    int header;   // bytes before the first item record, result code included
    int records;  // item records after the header
};
const CompositionReplyLayout& LayoutOf(CompositionReply kind);

// A reply as it reached the client: the whole record, every item record empty where the body did not
// reach. Byte 0 is the result code, byte 1 the success flag.
struct CompositionResult {
    static constexpr size_t kMaxSize = 616;
    CompositionReply kind = CompositionReply::WeaponShield;
    uint8_t bytes[kMaxSize] = {};

    explicit CompositionResult(CompositionReply k);
    size_t Size() const { return LayoutOf(kind).size; }
    uint8_t Code() const { return bytes[0]; }
    bool Succeeded() const { return bytes[1] != 0; }
    // The base-kept flag: a byte at 2, or 32 bits at 2 in the 61-byte form.
    uint32_t BaseKept() const;
    // Item record n (0 first) as the client's item record; the empty item past the layout.
    GR_Item Item(int n) const;
};
