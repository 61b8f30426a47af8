// The running client's targeting: the hub's slot serves each entity's targeting record, and the
// targeting wiring links the rules to the input, party, guild and PvP layers above the entities.
#include <gtest/gtest.h>

#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityPursuitHooks.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "shell/CompositionRoot.h"
#include "shell/TargetingServicesImpl.h"

namespace {

TEST(TargetingWiring, TheHubServesTargetingRecordsAndTheRulesReachTheirNeighbours) {
    InstallServices();
    InstallTargetingWiring();
    TargetingServices& targeting = Services().Targeting();
    EXPECT_FALSE(targeting.IsStandIn());

    const TargetingHooks& hooks = GetTargetingHooks();
    const HookBase* installed[] = {&hooks.forceAttack, &hooks.isPartyMember,   &hooks.hasGuildData,
                                   &hooks.isMyGuild,   &hooks.isAllianceGuild, &hooks.isAlliedWithMyGuild,
                                   &hooks.pvpMode};
    for (const HookBase* h : installed) EXPECT_TRUE(h->IsSet()) << h->Name();
    EXPECT_FALSE(hooks.forceAttack()) << "no keyboard";
    EXPECT_FALSE(hooks.isMyGuild(7)) << "no guild";

    {
        // The player gives its item slots back through the hooks, before they are reset.
        CPlayer player;
        const HalixID2 monster(0x40001, 9);
        targeting.SetTarget(&player, monster);
        EXPECT_EQ(targeting.GetTarget(&player), monster);
        EXPECT_EQ(targeting.GetAttackableTarget(&player), monster);
        EXPECT_TRUE(targeting.GetSelectedTarget(&player).IsNull()) << "not the local player";
        player.GetBioticTarget().SetTargetState(CBioticTarget::kApproachAndAttack);
        targeting.ResetInteractionMode(&player);
        EXPECT_EQ(player.GetBioticTarget().GetTargetState(), CBioticTarget::kNothing);
        targeting.ClearTargets(&player);
        EXPECT_TRUE(targeting.GetTarget(&player).IsNull());
        EXPECT_TRUE(targeting.PickedEntity().IsNull()) << "no mouse handler";

        // Equipment changes choose the weapon's attack animations (the fist without an equipped weapon).
        ASSERT_TRUE(GetPlayerHooks().selectWeaponAnimations.IsSet());
        GetItemSlotHooks().selectWeaponAnimations(&player);
        EXPECT_EQ(player.GetFirstAttackAnimation(), 360);
        EXPECT_EQ(player.GetAttackAnimationCount(), 2);
    }

    GetTargetingHooks() = TargetingHooks{};
    GetPlayerHooks() = PlayerHooks{};
    GetItemSlotHooks() = ItemSlotHooks{};
}

// The pursuit asks the local player's item slots whether a use request is still out.
TEST(TargetingWiring, ThePursuitSeesTheLocalPlayersPendingUseRequest) {
    InstallItemWiring();
    const NetEntityPursuitHooks& pursuit = GetNetEntityPursuitHooks();
    ASSERT_TRUE(pursuit.isUseRequestPending);
    EXPECT_FALSE(pursuit.isUseRequestPending()) << "no local slots";
    HalixItemSlotManager slots;
    HalixItemSlotManager::SetLocal(&slots);
    EXPECT_FALSE(pursuit.isUseRequestPending());
    slots.SetUseRequestPending(1);
    EXPECT_TRUE(pursuit.isUseRequestPending());
    HalixItemSlotManager::SetLocal(nullptr);
    GetNetEntityPursuitHooks() = NetEntityPursuitHooks{};
    GetPlayerHooks() = PlayerHooks{};
    GetItemSlotHooks() = ItemSlotHooks{};
}

}  // namespace
