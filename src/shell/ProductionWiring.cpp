/*
 * Connects the crafting windows and supplies the player's craft values to the code that shows or
 * checks them. The NPC menu, character window, item tooltips, item slots and recipe scrolls each
 * ask through their own hook, and the values are read from the local player at the time of the
 * call, so nothing is cached here. With no local player the hooks answer with zeros, default
 * values or false. Product effects requested by item results and by entity state open through the
 * same call.
 */
#include "shell/ProductionWiring.h"

#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "item/CraftSystemMgr.h"
#include "item/ItemResultMessages.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTooltipHooks.h"
#include "item/ItemUseLinks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/craft/CUIProductEffect.h"
#include "windows/craft/CUIProductionAction.h"
#include "windows/craft/CUIProductionGage.h"
#include "windows/craft/CUIProductionItem.h"
#include "windows/craft/CUIRecipeInfo.h"
#include "windows/craft/CUIRecipeSortList.h"
#include "windows/craft/ProductionMessages.h"
#include "windows/hud/CharacterWindowLinks.h"
#include "windows/market/CItemExplain.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

// One factory body serves all the crafting windows; a class used here needs a constructor taking
// the manager pointer and must convert to CUIBase*.
template <class Window>
void RegisterProductionClass(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

}  // namespace

void InstallProductionWiring() {
    RegisterProductionClass<CUIRecipeSortList>("CUIRecipeSortList");
    RegisterProductionClass<CUIRecipeInfo>("CUIRecipeInfo");
    RegisterProductionClass<CUIProductionGage>("CUIProductionGage");
    RegisterProductionClass<CUIProductionAction>("CUIProductionAction");
    RegisterProductionClass<CUIProductionItem>("CUIProductionItem");
    RegisterProductionClass<CUIProductEffect>("CUIProductEffect");

    CUINpcMenuHooks& npcMenu = CUINpcMenu::Hooks();
    npcMenu.recipeWindowsAtNpc = [](const HalixID2& npc) {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        // The two windows are handled separately because either may be missing. The list also gets
        // a flag that it was opened at an NPC, which resetRecipeList below takes back.
        if (CUIRecipeSortList* list = CUIRecipeSortList::Find(windows)) {
            list->SetOpenedAtNpc(true);
            list->SetNpc(npc);
        }
        if (CUIRecipeInfo* info = CUIRecipeInfo::Find(windows)) info->SetNpc(npc);
    };
    npcMenu.playerValue = [](NpcPlayerValue which) -> int32_t {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        if (!player) return 0;
        // There is no default case: a value outside these four leaves the switch and reaches the
        // final return, giving 0 just as a missing player does.
        switch (which) {
            case NpcPlayerValue::kProductionType:
                return player->GetCraftType();
            case NpcPlayerValue::kProcessingType:
                return player->GetProcessingType();
            case NpcPlayerValue::kWarStatus:
                return player->GetGuildWarSide();
            case NpcPlayerValue::kHasItemPet:
                return player->HasItemPet() ? 1 : 0;
        }
        return 0;
    };

    CharacterWindowLinks& character = GetCharacterWindowLinks();
    character.resetRecipeList = [] {
        if (CUIRecipeSortList* list = CUIRecipeSortList::Find(CUIWindowMgr::GetInstance()))
            list->SetOpenedAtNpc(false);
    };
    character.craftState = []() -> CharacterCraftState {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        if (!player) return {};
        // The braces fill the result by position: craft type, level, experience. Reordering the
        // fields of CharacterCraftState would mix these up without a compile error if their types
        // match.
        return {player->GetCraftType(), player->GetCraftLevel(), player->GetCraftExp()};
    };
    // Either pointer may be null when the caller wants one value. Without a player, 0 is written,
    // so the outputs are set in every case.
    CItemExplain::Hooks().playerCraft = [](int32_t* level, int32_t* type) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        if (level) *level = player ? player->GetCraftLevel() : 0;
        if (type) *type = player ? player->GetCraftType() : 0;
    };
    GetItemTooltipHooks().craftValues = []() -> ItemTooltipCraftValues {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        ItemTooltipCraftValues values;
        if (!player) return values;
        values.level = player->GetCraftLevel();
        // The tooltip's first type is the gathering type and the second the craft type; level
        // belongs to the craft, while gradeRank carries the collect level.
        values.firstType = player->GetGatheringType();
        values.secondType = player->GetCraftType();
        values.gradeRank = player->GetCollectLevel();
        return values;
    };
    // Without the craft manager the rank is -1, which keeps that case apart from a rank of 0.
    GetItemTooltipHooks().craftGradeRank = [](int32_t grade) -> int32_t {
        const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
        return craft ? craft->GetGradeRank(grade) : -1;
    };
    character.collectState = []() -> CharacterCollectState {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        if (!player) return {};
        return {player->GetGatheringType(), player->GetCollectLevel()};
    };
    character.setCollectGrade = [](int32_t grade) {
        if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SetCollectGrade(grade);
    };
    GetItemSlotHooks().playerCraft = []() -> ItemCraftValues {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        if (!player) return {};
        ItemCraftValues values;
        const int32_t phase = player->GetGatheringPhase();
        // Phases 1 to 4 pass through and everything else becomes 0: phase 3 stays 3, while 5 or -1
        // gives 0. The item slots therefore see a state from 0 to 4.
        values.collectingState = phase >= 1 && phase <= 4 ? phase : 0;
        values.collectingClass = player->GetGatheringType();
        values.collectingLevel = player->GetCollectLevel();
        values.craftingClass = player->GetCraftType();
        values.craftingLevel = player->GetCraftLevel();
        return values;
    };
    // Recipe scrolls ask for the player's craft type and level.
    GetItemUseLinks().production = [](int32_t* kind, int32_t* grade) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        // Unlike playerCraft above, a missing player leaves both outputs unwritten, so the caller
        // must check the result before reading them.
        if (!player) return false;
        if (kind) *kind = player->GetCraftType();
        if (grade) *grade = player->GetCraftLevel();
        return true;
    };
    GetItemResultHooks().showProductEffect = [](int32_t effect) {
        CUIProductEffect::Open(CUIWindowMgr::GetInstance(), effect);
    };
    GetNetEntityStateHooks().showProductEffect = [](int32_t mode) {
        CUIProductEffect::Open(CUIWindowMgr::GetInstance(), mode);
    };
}

// Installs nothing itself; it passes on the result of RegisterProductionMessages, and is called
// separately from InstallProductionWiring.
int RegisterProductionWindowMessages() {
    return RegisterProductionMessages();
}
