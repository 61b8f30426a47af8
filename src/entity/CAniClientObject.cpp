/*
 * Runs a client object that plays one looping animation and is advanced from its own Render call:
 * a tick message to itself, then its update, then the drawing.
 */
#include "core/HalixID2.h"
#include "entity/EntityKinds.h"
#include "entity/HalixActorClass.h"
#include "net/CEntityMessageRouter.h"

void CAniClientObject::Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos,
                             const D3DXVECTOR3* rot, const D3DXVECTOR3* scale, uint32_t actorArgument,
                             StateID) {
    // The state passed in is ignored; the object starts in 0x60006.
    NetEntityClass2::Setup(id, name, pos, rot, scale, actorArgument, StateID(0x60006));
    // Must follow the base Setup, which is given the position.
    m_StartPosition = m_Position;
}

void CAniClientObject::ChangeAnimation(uint32_t, uint32_t) {
    if (m_pActor) m_pActor->PlayAnimation(0, true, nullptr);
}

void CAniClientObject::Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t) {
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendEntityMessage(kMsgClientObjectTick, m_ID, m_ID, StateID(0x10002));
    ProcessUpdateEvent();
    Update();
    EntityObjectClass::Render(first, collisionFlag, renderType, 0);
}
