#pragma once
// The skill services until the skills, actions and combat effects are built behind them. The game
// effects are real: the starts look their entry up in the game-effect table and start it on the
// entity's effect list. The rest is a stand-in: no skill is queued, cast or shown and no fence holds
// anyone; each such operation logs its first use by name.
#include "core/NeutralServices.h"

struct GameEffectEntry;

class MinimalSkillServices final : public NeutralSkillServices {
public:
    bool IsStandIn() const override { return true; }

    bool PlayStatueEffect(NetEntityClass2* statue, uint32_t typeWord) override;
    bool PlayNpcEffect(EntityObjectClass* npc, int32_t code, int32_t subtype) override;
    void PlayEtcEffect(CPlayer* player, int32_t id, int32_t subtype) override;
    // The subtype names the table: 1-11 monster, 12-23 skill, 24-44 item (id = weapon kind), 45-54 pet,
    // 55-56 NPC, any other ETC.
    bool StartEntityEffect(SceneGraphEntity* entity, uint32_t id, uint32_t subtype) override;
    void PlayKind49EntityEffect(SceneGraphEntity* entity) override;
    // The fishing states' effects and the clearing of an entity's effects; every other notice is still
    // unserved.
    void Notice(NetEntityClass2* entity, EntityStateNotice notice, uint32_t arg) override;
    // At a world position on the local player's effect list; ETC entries only.
    bool StartPositionEffect(const D3DXVECTOR3& position, uint32_t id, uint32_t subtype) override;
    // A key above 0xFFFF is a handle whose family (high 16 bits) is stopped; a smaller one is the
    // subtype of an ETC entry of owner 0, whose family is stopped.
    void StopEntityGameEffect(SceneGraphEntity* entity, uint32_t effectKey) override;

    // The entry a (id, subtype) pair of the starts above names; false when the table has none.
    static bool FindEntry(uint32_t id, uint32_t subtype, GameEffectEntry* out);

private:
    void Unserved(const char* operation) override;
};
