#pragma once
// What lies under the mouse cursor in the 3D world: the entity hit by the ray from the camera through
// the cursor with a ground point for the click, the lighter per-frame entity pick for the cursor
// shape, the object between the camera and the local player that is drawn translucent, and the debug
// overlay of the last picked collision shape. Entities are referred to, never owned.
#include <cstdint>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

class Halix3DClass;
class HalixCamera;
class SceneGraphEntity;

class MouseEventClass {
public:
    virtual ~MouseEventClass() = default;
};

// Kinds 11, 49 and 76: picked, but never in the way of a trace.
bool IsNonBlockingKind(const HalixID2& id);

class MousePickerClass : public MouseEventClass {
public:
    MousePickerClass(Halix3DClass* engine, float pickDistance);
    ~MousePickerClass() override;
    MousePickerClass(const MousePickerClass&) = delete;
    MousePickerClass& operator=(const MousePickerClass&) = delete;

    // The click under the cursor. out receives the world point of the click unless there is no local
    // player; with setTarget the local player's current target becomes what the trace hit (or none),
    // even when the kind filter then answers null.
    SceneGraphEntity* PickUnderCursor(D3DXVECTOR3* out, bool setTarget);
    // The per-frame pick for the cursor shape: no ground point, no target, no debug entity.
    SceneGraphEntity* PickEntityUnderCursor();
    // The nearest server-driven (or kind 65) entity whose collision the segment meets; the out values
    // are written only when one is returned. An equal distance keeps the earlier candidate.
    SceneGraphEntity* FindNearestEntityOnSegment(const HalixID2& excluded, const D3DXVECTOR3& start,
                                                 const D3DXVECTOR3& end, D3DXVECTOR3* hit, float* distance,
                                                 D3DXVECTOR3* normal);
    SceneGraphEntity* FindOccluder();
    // The bracket of the scene graph's entity drawing: the occluder is translucent only while drawn.
    void UpdateOccluder();
    void ClearOccluder();
    void DrawDebugOverlay();

    Halix3DClass* GetEngine() const { return m_pEngine; }
    float GetPickDistance() const { return m_PickDistance; }
    // Set only inside the drawing bracket.
    SceneGraphEntity* GetOccluder() const { return m_pOccluder; }
    // Looked up again each time: the entity may have left the scene since the pick.
    SceneGraphEntity* GetDebugEntity() const;

private:
    HalixCamera* Camera() const;
    // Start S and end E of the pick ray; with raise, S moves up to the player when the cursor points
    // above it. False without a camera or a ray.
    bool SetUpRay(SceneGraphEntity* player, bool raise, D3DXVECTOR3* start, D3DXVECTOR3* end) const;
    void LightEntity(SceneGraphEntity* entity) const;
    static void SetPlayerTarget(SceneGraphEntity* player, const HalixID2& id);

    float m_PickDistance;
    SceneGraphEntity* m_pOccluder = nullptr;
    Halix3DClass* m_pEngine;
    // Last entity picked while "SHOW_COLLISION" is on, by key and place; read only by the overlay.
    HalixID2 m_DebugKey;
    D3DXVECTOR3 m_DebugAt{0.0f, 0.0f, 0.0f};
};
