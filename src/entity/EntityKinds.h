#pragma once
// The entity classes of the kinds the factory makes.
// Minimal for now: each is its base with no behaviour of its own; the player, monster, NPC, pet,
// light, animated object, siege building, item pet, trap and statue issues give them theirs.
#include "entity/NetEntityClass2.h"

class CPlayer : public NetEntityClass2 {};
class HalixMonsterClass : public NetEntityClass2 {};
class CPet : public HalixMonsterClass {};
class CNpc : public NetEntityClass2 {};
class ItemPetEntity : public NetEntityClass2 {};
class HalixTrap : public NetEntityClass2 {};
class CHalixStatue : public NetEntityClass2 {};
class CAniClientObject : public NetEntityClass2 {
public:
    float GetMoveSpeed() override { return 100.0f; }
};
class CSiegeBuildingObject : public NetEntityClass2 {};
class CLightEntity : public EntityObjectClass {};
