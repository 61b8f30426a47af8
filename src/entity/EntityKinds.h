#pragma once
// The entity classes of the kinds the factory makes.
// Minimal for now: the pet, light, animated object, siege building, item pet, trap and statue are
// their base with no behaviour of their own; their issues give them theirs.
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/HalixMonsterClass.h"
#include "entity/NetEntityClass2.h"

class CPet : public HalixMonsterClass {};
class ItemPetEntity : public NetEntityClass2 {};
class HalixTrap : public NetEntityClass2 {};
class CHalixStatue : public NetEntityClass2 {};
class CAniClientObject : public NetEntityClass2 {
public:
    float GetMoveSpeed() override { return 100.0f; }
};
class CSiegeBuildingObject : public NetEntityClass2 {};
class CLightEntity : public EntityObjectClass {};
