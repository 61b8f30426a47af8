/*
 * Gives the siege building its own overrides of the entity steps, each passing its arguments
 * unchanged to a base class, so it adds no behaviour of its own.
 */
#include "entity/EntityKinds.h"

CSiegeBuildingObject::CSiegeBuildingObject() = default;

CSiegeBuildingObject::~CSiegeBuildingObject() = default;

// Goes to StateMachine by name, while setup, update and render go to EntityObjectClass.
bool CSiegeBuildingObject::HandleStateEvent(int event, EntityMessage* message, StateID* state) {
    return StateMachine::HandleStateEvent(event, message, state);
}

void CSiegeBuildingObject::Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos,
                                 const D3DXVECTOR3* rot, const D3DXVECTOR3* scale, uint32_t actorArgument,
                                 StateID initial) {
    EntityObjectClass::Setup(id, name, pos, rot, scale, actorArgument, initial);
}

void CSiegeBuildingObject::Update() {
    EntityObjectClass::Update();
}

void CSiegeBuildingObject::Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType,
                                  uint32_t mountFlag) {
    EntityObjectClass::Render(first, collisionFlag, renderType, mountFlag);
}
