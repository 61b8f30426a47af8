#pragma once
// The server's count of the local player's ammunition (item kinds 29, 30, 34, 167): a new count, or at
// 0 the item goes, the next of its type is equipped in slot 13 and the target taken up again.
#include <cstdint>

bool IsAidItemKind(int32_t kind);
void SetAidItemCount(uint32_t itemId, uint8_t count);
