#pragma once
// What the item use files share: the 10-byte use record of most use requests, the confirmation boxes
// of the use paths with their answers, and the windows that take an item.
#include <array>
#include <cstddef>
#include <cstdint>

class HalixItem;

// Item type, item id (little-endian), inventory, slot.
constexpr size_t kItemUseRecordSize = 10;
std::array<uint8_t, kItemUseRecordSize> MakeItemUseRecord(const HalixItem& item);

// Shows the use box of a kind for the item (the item's key is the box's key); false when not shown.
bool ShowItemUseBox(int32_t kind, const HalixItem& item);
// A window that takes the item: false while the window does not exist (its first ask is logged).
bool OpenItemUseWindow(int32_t windowId, bool toggle);
// Installs the answers of the use boxes (kinds 26, 27, 34, 36, 37, 38, 54, 56, 57, 62, 63).
void InstallItemUseBoxes();
