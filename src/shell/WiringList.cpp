#include "shell/WiringCheck.h"

// What the running client still leaves empty, each with the subsystem that will install it and the
// function that will fill it. An entry leaves the list when its subsystem lands; nothing is added to it
// for a subsystem that is built.
const std::vector<WiringListEntry>& WiringList() {
    // clang-format off
    static const std::vector<WiringListEntry> list = {
        {"CharacterWindowLinks.collectState", "crafting and loot (21): the player's collecting values", "NetEntityClass2::SetCollectLevel"},
        {"CharacterWindowLinks.setCollectGrade", "crafting and loot (21): the player's collecting values", "NetEntityClass2::SetCollectLevel"},
        {"EntityMovementHooks.isAutoMode", "skill windows and automation (20)", "CUserCtrlManager::IsAutoMode"},
        {"GameEffectUtilityHooks.fishingSpot", "mini-games (26)", "CFishManager::OpenFishingWindow"},
        {"ItemSlotHooks.classIndexOf", "skill windows and automation (20)", "CUIGuildMsgManager::ValidateClassIndex"},
        {"ItemSlotHooks.localMaxCarryWeight", "HUD and common windows (15)", "CCharacterStatusWindow::GetMaxCarryWeight"},
        {"ItemTooltipHooks.craftGradeRank", "crafting and loot (21): craft grade ranks", "CCraftSystem::GetGradeRank"},
        {"ItemUseLinks.fishingBait", "mini-games (26)", "CUIFishing::ClearBait"},
        {"ItemUseLinks.fishingBusy", "mini-games (26)", "CFishManager::OpenFishingWindow"},
        {"ItemUseLinks.printFishingError", "mini-games (26)", "CFishManager::PrintFishingError"},
        {"ItemUseLinks.production", "crafting and loot (21)", "NetEntityClass2::SetProductionState"},
        {"ItemUseLinks.recoverableExperience", "HUD and common windows (15)", "CUIExpRecovery::GetRecoverableExperience"},
        {"ItemUseLinks.startFishing", "mini-games (26)", "CFishManager::OpenFishingWindow"},
        // Message-box answers: the windows that own the questions.
        {"NetEntityPursuitHooks.openSiegeMenu", "guild war, siege and PvP (23)", "CUISiegeBuildingMenu::OpenForBuilding"},
        {"NetEntityPursuitHooks.templateAttackRange", "entities: template attack range (9)", "EntityTemplateDb::GetAttackRange"},
        {"NetEntityStateHooks.hasFishingManager", "mini-games (26)", "CFishManager::UpdateInFishingZone"},
        {"QuestHooks.rechargeSelection", "guild war, siege and PvP (23): the PvP recall recharge window", "CUIPvPRecallRecharge::GetSelectedValue"},
        {"ProjectileHandOffHooks.playSwingSound", "skills and combat effects (14)", "EffectSynthesizer::PlaySwingSound"},
        {"ProjectileHandOffHooks.resetTimeSinceHit", "HUD and common windows (15)", "CMainInterface::ResetTimeSinceHit"},
        {"SkillUseCheckHooks.actorMarker", "entities: the monster's actor marker (9)", "HalixActorClass::GetActorMarker"},
        {"SkillUseCheckHooks.specialState", "entities: the special state byte (9)", "CBiotic::GetSpecialState"},
        {"SkillWindowHooks.guildSkillUsable", "guilds (22): the guild data's guild skills", "GuildDataManager::IsSkillUsableByMembers"},
        {"SkillWindowHooks.refreshGuildSkillIcons", "guilds (22): the guild skill window", "CSkillSlotManager::RefreshGuildSkillIcons"},
        {"SkillWindowHooks.refreshGuildSkills", "guilds (22): the guild skill window", "CUIGuildSkill::UpdateSkillStates"},
        {"SceneGraphHooks.localPlayerNumber", "guild war, siege and PvP (23)", "CUIMiniMap::PlaceGuildPlayerMarkers"},
        {"SceneGraphHooks.markerOwner", "guild war, siege and PvP (23)", "CUIMiniMap::PlaceStatueMarkers"},
        {"message 0x03", "mini-games (26)", "RegisterMiniGameMessages"},
        {"message 0x13", "guild war, siege and PvP (23)", "RegisterPvPRecordMessages"},
        {"message 0x14", "items (12): item operations; crafting and loot (21): the steal window", "RegisterItemOperationMessages"},
        {"message 0x16", "skills and combat effects (14)", "RegisterGuildSkillMessages"},
        {"message 0x18", "HUD and common windows (15)", "RegisterVehicleStateMessages"},
        {"message 0x1A", "skills (14): social motions; items (12): the release item", "RegisterSocialMotionMessages"},
        {"message 0x1D", "guilds (22): the guild warehouse", "CGuildWareHouse::ClearPage"},
        {"message 0x23", "crafting and loot (21)", "RegisterCraftMessages"},
        {"ItemSlotHooks.playerCraft", "crafting and loot (21): the player's gathering and crafting values", "NetEntityClass2::SetCollectLevel"},
        {"SkillWindowHooks.guildSkillPopup", "guilds (22): the guild skill message window", "CUIGuildSkillMessageManager::ShowPopup"},
        {"SkillWindowHooks.raiseFishingRate", "mini-games (26): the fishing manager", "CFishManager::RaiseRate"},
        {"SkillWindowHooks.resetFishingRate", "mini-games (26): the fishing manager", "CFishManager::ResetRate"},
        {"SkillWindowHooks.refreshGuildWarMap", "guild war, siege and PvP (23): the guild-war map (window 75)", "CUIWorldMap_GuildWar::SetAreaOwner"},
    };
    // clang-format on
    return list;
}
