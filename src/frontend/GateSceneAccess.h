#pragma once
// What the character sheets and previews need of the gate frame's scene: its fixed places (the
// appearance sheet's zoom moves the race settings' eyes in place), the ground under a point and
// hiding the scene while a video plays. The gate frame implements it; tests give a flat one.
#include "platform/d3d9/D3DXMath.h"

class GateSceneAccess {
public:
    static constexpr int kCharacterSpot = 0;  // spots 0..3
    static constexpr int kFrontSpot = 4;
    static constexpr int kSelectEye = 5;
    static constexpr int kSelectAngles = 6;
    static constexpr int kRaceSettings = 7;

    static constexpr int RaceSpot(int setting) { return 6 + setting; }  // setting 1..7
    static constexpr int RaceEye(int setting) { return 12 + 2 * setting; }
    static constexpr int RaceAngles(int setting) { return 13 + 2 * setting; }

    virtual ~GateSceneAccess() = default;
    virtual D3DXVECTOR3& ScenePoint(int index) = 0;
    // The point with its height raised to the highest ground under it (at least 0).
    virtual D3DXVECTOR3 DropToGround(const D3DXVECTOR3& point) const = 0;
    virtual void SetSceneHidden(bool hidden) = 0;
};
