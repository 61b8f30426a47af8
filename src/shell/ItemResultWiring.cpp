/*
 * Fills the callbacks through which item replies, item use and the shared message writers reach
 * the player's skills, the region map and the circumstances handler. The lambdas look their
 * objects up when called, so installation needs no local player.
 */
#include "shell/ItemResultWiring.h"

#include "entity/CPlayer.h"
#include "entity/CPvPModeTimer.h"
#include "item/ItemResultMessages.h"
#include "item/ItemUseLinks.h"
#include "net/messages/SharedWriters.h"
#include "skill/CSkillSlotManager.h"
#include "world/CCircumstancesHandler.h"
#include "world/CRegionAttrMap.h"

namespace {

// Null without a local player, so callers must test the result before using it.
CSkillSlotManager* ItemResultLocalSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

}  // namespace

void InstallItemResultWiring() {
    ItemResultHooks& hooks = GetItemResultHooks();
    // A class change empties the learned skills; the new class learns its own.
    hooks.resetSkillSlots = [] {
        if (CSkillSlotManager* skills = ItemResultLocalSkills()) skills->ClearAllSkills(true);
    };
    hooks.clearAllSkills = [](bool erase) {
        if (CSkillSlotManager* skills = ItemResultLocalSkills()) skills->ClearAllSkills(erase);
    };
    hooks.reportSkillError = [](int32_t code) { CSkillSlotManager::ReportSkillError(code); };
    // Answers false when the player or the region map is missing, so an unknown position counts as
    // outside the prison.
    hooks.inPrison = [] {
        CPlayer* player = CPlayer::GetLocalPlayer();
        CRegionAttrMap* regions = GetRegionAttrMap();
        return player && regions && regions->IsInPrison(player->GetPosition());
    };
    // The release-murderer item asks the local player's PvP mode.
    GetItemUseLinks().pvpMode = [] { return GetEntityPvPMode(CPlayer::GetLocalPlayer()); };
    GetSharedWriterHooks().setTeleportPending = [] {
        if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance())
            circumstances->SetTeleportPending(true);
    };
}
