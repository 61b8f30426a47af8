#pragma once
// The targeting services of the running client: each entity's targeting record, the mouse handler's
// pick, the basic-action manager's target and the user-control manager's modes.
#include "core/NeutralServices.h"

class TargetingServicesImpl final : public NeutralTargetingServices {
public:
    static TargetingServicesImpl& Instance();

    HalixID2 PickedEntity() override;
    HalixID2 SelectedEntity() override;
    bool ActionTarget(ResHandle* picture, int* metres) override;
    HalixID2 GetTarget(const NetEntityClass2* entity) override;
    HalixID2 GetAttackableTarget(const NetEntityClass2* entity) override;
    HalixID2 GetSelectedTarget(const NetEntityClass2* entity) override;
    void SetTarget(NetEntityClass2* entity, const HalixID2& id) override;
    void SetSelectedTarget(NetEntityClass2* entity, const HalixID2& id) override;
    void ClearTargets(NetEntityClass2* entity) override;
    void ClearSelectedTarget(NetEntityClass2* entity) override;
    void ResetInteractionMode(NetEntityClass2* entity) override;
    void SelectTargetChecked(NetEntityClass2* entity, NetEntityClass2* target) override;
    void ChangeTarget(NetEntityClass2* entity, NetEntityClass2* target) override;
    void SetTargetState(NetEntityClass2* entity, int32_t state) override;
    HalixID2 GetMarkTarget(const NetEntityClass2* entity) override;
    double GetAttackRequestTime(const NetEntityClass2* entity) override;
    bool IsWalkMode(const NetEntityClass2* entity) override;
    void ShowGroundMarker(NetEntityClass2* entity, const D3DXVECTOR3& point, bool refused) override;
    // The scene's entity drawing: the object between the eye and the player is translucent inside it.
    void MouseFrame(bool begin) override;
    void ClickWorldUnderCursor() override;

    bool HasUserControl() override;
    bool IsKeyboardControl() override;
    bool IsFollowing() override;
    bool IsCameraMode() override;
    bool IsCameraHeld() override;
    bool IsKeyboardMoving() override;
    bool MovementActive() override;
};

// Fills the targeting hooks of the entities (input, party, guilds, PvP mode), the weapon animation
// hooks of the player and the item slots, and the movement's automatic mode. Runs with the entity wiring.
void InstallTargetingWiring();
// Links the world pick, targeting records, pursuit and attack request to one another and to the game
// frame's mouse.
void InstallMouseAttackLinks();
