#pragma once
// The skill services: the game effects (the starts look their entry up in the game-effect table and
// start it on the entity's effect list), the local player's skill use (its checks, queue and requests in
// its skill slot manager), the circle fences' hold on moves, the skill table's target modes, the skills
// and effects an entity brings into view, the speed rules of equipment, vehicles and item pets, and what
// the entities' state handlers tell the skill side (run, sprint and social-motion effects, hiding, the
// ends of skills and effects).
#include "core/NeutralServices.h"

struct GameEffectEntry;

class ClientSkillServices final : public NeutralSkillServices {
public:
    void UseSkill(int32_t skillId) override;
    // An entity coming into view brings its switched-on skills and its effects.
    void AddRemoteSkill(NetEntityClass2* entity, const MapLoginSkillSlot& slot) override;
    void AddSkillEffect(NetEntityClass2* entity, const MapLoginEffect& effect) override;
    void UseSkillChecked(int32_t skillId) override;
    // A skill icon: locked while the local player casts its skill; the learned skill's state; the
    // cool-down sweep of window 79 while it cools.
    bool IsSkillLocked(const CSkillIcon& icon) override;
    int SkillState(const CSkillIcon& icon) override;
    void DrawSkillCoolDown(const CSkillIcon& icon) override;
    bool FirstQueuedSkill(NetEntityClass2& entity, uint16_t* skillId, HalixID2* target) override;
    // The pending request: nothing more is used until the server answers it.
    bool IsSkillQueueBusy(NetEntityClass2& entity) override;
    bool QueuedSkillInfo(NetEntityClass2& entity, uint16_t skillId, float* reach, bool* takesTarget) override;
    bool UseQueuedSkill(NetEntityClass2& entity) override;
    // Both are the skill record's target mode.
    uint32_t SkillKind(uint16_t skill) override;
    uint32_t SkillTargetFlag(uint16_t skill) override;

    // The skill state of the entity: the skill it casts with the serial its record keeps; whether its
    // effects keep it out of the local player's view.
    bool CastingSkill(const NetEntityClass2* entity, uint16_t* skill, uint32_t* targetSerial) override;
    bool ShouldHideEntity(const SceneGraphEntity* entity) override;
    // The battle event's effects, 36897 or 40975.
    bool HasBattleModeEffect(const SceneGraphEntity* entity) override;
    // A player's weapon swing trails.
    void SwingTrails(CPlayer* player, bool restart) override;
    void RenderSubsystems(CPlayer* player) override;
    // The weapon glow of the entity's state skill effects.
    void RefreshEntityStateEffect(NetEntityClass2* entity) override;
    int RefreshEquipStateEffect(NetEntityClass2* entity, bool weaponEquipped) override;
    bool PlayStatueEffect(NetEntityClass2* statue, uint32_t typeWord) override;
    bool PlayNpcEffect(EntityObjectClass* npc, int32_t code, int32_t subtype) override;
    void PlayEtcEffect(CPlayer* player, int32_t id, int32_t subtype) override;
    // The subtype names the table: 1-11 monster, 12-23 skill, 24-44 item (id = weapon kind), 45-54 pet,
    // 55-56 NPC, any other ETC.
    bool StartEntityEffect(SceneGraphEntity* entity, uint32_t id, uint32_t subtype) override;
    void PlayKind49EntityEffect(SceneGraphEntity* entity) override;
    void Notice(NetEntityClass2* entity, EntityStateNotice notice, uint32_t arg) override;
    int GetHidingEffect(const NetEntityClass2* entity) override;
    bool IsSupportSkill(const NetEntityClass2* entity, uint32_t skill) override;
    // The target holds none of the effects that forbid a push (sets B, C, D) and no fence holds the
    // attacker.
    bool MayPush(const NetEntityClass2* attacker, const NetEntityClass2* target) override;
    void ResetHidingAllowance(NetEntityClass2* entity) override;
    bool HidingAllowanceOver(const NetEntityClass2* entity) override;
    // The translucency lock of the entity's actor.
    bool ActorMotionFlag(NetEntityClass2& entity) override;
    float PlayerSpeedFirstRule(NetEntityClass2& entity, float v) override;
    float PlayerSpeedSecondRule(NetEntityClass2& entity, float v, float runSpeed) override;
    // Released entities wait in the factory's deleter, never in the scene graph: nothing to hand over.
    std::vector<SceneGraphEntity*> TakeDelayedRemovals() override { return {}; }
    // At a world position on the local player's effect list; ETC entries only.
    bool StartPositionEffect(const D3DXVECTOR3& position, uint32_t id, uint32_t subtype) override;
    // A key above 0xFFFF is a handle whose family (high 16 bits) is stopped; a smaller one is the
    // subtype of an ETC entry of owner 0, whose family is stopped.
    void StopEntityGameEffect(SceneGraphEntity* entity, uint32_t effectKey) override;
    // The circle fences: a refused move step, and the local player's move target kept to its fence.
    bool IsHoldingPlayer(NetEntityClass2& entity) override;
    void ClampMoveTarget(D3DXVECTOR3* goal) override;
    void HoldInFence(NetEntityClass2& caster, NetEntityClass2& target) override;

    // The projectile controllers: their frame, their draw, and their hold on a command.
    void UpdateProjectiles() override;
    void RenderProjectiles() override;
    bool HasProjectile(const NetCommandRecord* command) override;
    void DropCommandProjectiles(const NetCommandRecord* command) override;

    // The entry a (id, subtype) pair of the starts above names; false when the table has none.
    static bool FindEntry(uint32_t id, uint32_t subtype, GameEffectEntry* out);
};
