#pragma once
// The entity classes of the kinds the factory makes.
// Minimal for now: the pet, light, animated object, siege building, item pet, trap and statue are
// their base with no behaviour of their own; their issues give them theirs.
#include <string>

#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/HalixMonsterClass.h"
#include "entity/NetEntityClass2.h"

class CPet : public HalixMonsterClass {};
class ItemPetEntity : public NetEntityClass2 {};
class HalixTrap : public NetEntityClass2 {};
class CHalixStatue : public NetEntityClass2 {
public:
    // The owner guild's name, or the text shown while it is asked for or when there is no owner.
    std::string GetOwnerText() const { return m_OwnerText; }
    void SetOwnerText(const std::string& text) { m_OwnerText = text; }
    // The owning guild (0: none); the attack rules spare its own and allied players' statues.
    int32_t GetOwnerGuildId() const { return m_nOwnerGuildId; }
    void SetOwnerGuildId(int32_t id) { m_nOwnerGuildId = id; }

private:
    std::string m_OwnerText;
    int32_t m_nOwnerGuildId = 0;
};
class CAniClientObject : public NetEntityClass2 {
public:
    float GetMoveSpeed() override { return 100.0f; }
};
class CSiegeBuildingObject : public NetEntityClass2 {};
class CLightEntity : public EntityObjectClass {};
