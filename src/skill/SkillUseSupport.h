#pragma once
// What the skill use checks and the skill requests share: the refusal line and the safe-zone test.
#include <cstdint>

#include "platform/d3d9/D3DXMath.h"

namespace skilluse {

// The text table's text of an id; empty without a table.
const char* Text(int32_t id);
// A refusal line in the chat windows: the table's text as it is, never as a format. Answers false.
bool Refuse(int32_t textId, int kind);
// Terrain attribute 1 (the safe zone) at a point.
bool InSafeZone(const D3DXVECTOR3& p);

}  // namespace skilluse
