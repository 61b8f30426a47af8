#pragma once
// The record layouts of the item table files and their conversion into item scripts.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tables/CItemScript.h"

enum class ItemFile {
    Weapon,
    Armor,
    Shield,
    Accessory,
    Potion,
    Etc,
    Option,
    Scroll,
    Quest,
    Siege,
    Riding,
    Reset,
    Pet,
    Fish,
    Costume,
    BuffScroll,
    Charm,
    Recipe,
    Socket,
};

struct ItemFileInfo {
    ItemFile file;
    const char* name;  // "\ItemWeapon.bin" and so on, appended to the data folder
    size_t recordSize;
};

// The item files that yield scripts, in loading order.
extern const ItemFileInfo kItemFiles[19];
const ItemFileInfo& GetItemFileInfo(ItemFile file);

constexpr size_t kRewardItemRecordSize = 16;
constexpr size_t kMallItemRecordSize = 108;

// Player model codes under which equipment meshes are kept.
constexpr uint32_t kPlayerModelBase = 0x170000;

// Null when the record is skipped (its first word is not 0) or shorter than its file's records.
std::unique_ptr<CItemScript> ConvertItemRecord(ItemFile file, const uint8_t* record, size_t size);
