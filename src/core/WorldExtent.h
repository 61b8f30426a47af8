#pragma once
// How far from the origin a position from a server or a file may lie: the world's 8 x 8 map tiles of
// 262144 units, with as much again on every side. Farther values are no place in the world and would
// overflow the tile and cell arithmetic; NaN and infinity fail the same test.
constexpr float kWorldLimit = 4194304.0f;

constexpr bool IsWorldCoordinate(float v) {
    return v >= -kWorldLimit && v <= kWorldLimit;
}

constexpr bool IsWorldPosition(float x, float y, float z) {
    return IsWorldCoordinate(x) && IsWorldCoordinate(y) && IsWorldCoordinate(z);
}
