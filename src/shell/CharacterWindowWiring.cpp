/*
 * Connects the character window to the code that feeds it. One install call registers two window
 * classes and fills the hooks for item results, entity appearance and item use, together with
 * links that answer questions about the local player and the item tables. The callbacks look up
 * their window or player when they are called, and do nothing or answer 0 or an empty list when it
 * is missing, so installing them needs neither to exist.
 */
#include "shell/CharacterWindowWiring.h"

#include <cstdint>
#include <vector>

#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "item/HalixItemManager.h"
#include "item/ItemResultMessages.h"
#include "item/ItemSocketInfo.h"
#include "item/ItemUseLinks.h"
#include "item/SkillTables.h"
#include "net/messages/ProtocolCatalogue.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CItemScript.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CCharacterStatusWindow.h"
#include "windows/hud/CCharacterWindowManager.h"
#include "windows/hud/CUICharacterInfoWindow.h"
#include "windows/hud/CharacterWindowLinks.h"

namespace {

constexpr int32_t kSocketSpeedOption = 11;

CCharacterStatusWindow* CharacterWiringStatusPage() {
    CCharacterWindowManager* window = CCharacterWindowManager::Find();
    return window ? window->GetStatusWindow() : nullptr;
}

}  // namespace

void InstallCharacterWindowWiring() {
    static const uint16_t kSent[] = {0x1807, 0x1A16, 0x2307};
    MarkSentMessages("character window", kSent);
    // This class ignores the rectangle it is offered, while the next one is built from it.
    CUIWindowMgr::RegisterWindowClass("CCharacterWindowManager",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) { return new CCharacterWindowManager(&manager); });
    CUIWindowMgr::RegisterWindowClass(
        "CUICharacterInfoWindow", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) {
            return new CUICharacterInfoWindow(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    // Nine unsigned values arrive here and six signed ones through showStatusStats below, so each
    // source has its own setter on the page.
    GetItemResultHooks().setCharacterStats = [](const uint16_t(&values)[9]) {
        if (CCharacterStatusWindow* page = CharacterWiringStatusPage()) page->SetStats(values);
    };
    EntityAppearanceServices& appearance = GetEntityAppearanceServices();
    appearance.showStatusStats = [](const int16_t(&values)[6]) {
        if (CCharacterStatusWindow* page = CharacterWiringStatusPage()) page->SetStatsFromBlock(values);
    };
    // The page and the separate info window each hold a waiting state of their own, so both are
    // released, and the absence of one does not stop the other.
    appearance.statRaiseAnswered = [] {
        if (CCharacterStatusWindow* page = CharacterWiringStatusPage()) page->ClearWaiting();
        if (CUICharacterInfoWindow* window = CUICharacterInfoWindow::Find()) window->ClearRaisePending();
    };
    appearance.statusLevelUp = [](uint8_t level) {
        CCharacterStatusWindow* page = CharacterWiringStatusPage();
        if (!page) return;
        // PrintLevelBonus needs no page object, but it is reached only when the page exists, so
        // without one this hook prints nothing.
        CCharacterStatusWindow::PrintLevelBonus(level);
        page->SetStatsFromRecord();
    };
    // The local player's own fields: its option word (bit 0x10 shows the costume) and its load state.
    CharacterWindowLinks& links = GetCharacterWindowLinks();
    links.costumeDisplayWord = [] {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        return player ? static_cast<uint32_t>(player->GetOptionWord()) : 0u;
    };
    links.loadState = [] {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        return player ? player->GetWeightLevel() : 0;
    };
    // Each socket's speed: option 11 of the item its socket holds (0 for an empty or unknown socket).
    links.socketSpeedPercents = [](const HalixItem* weapon) {
        std::vector<int32_t> percents;
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        const int32_t count = catalogue ? catalogue->GetSocketCount(weapon) : 0;
        // A count above 0 also proves that the catalogue exists, which is why it is used below
        // without another test.
        if (count <= 0) return percents;
        const ItemSocketInfo* info = catalogue->FindSocketInfo(weapon);
        // The second bound stops at kEntryCount even when the catalogue reports more sockets than
        // that.
        for (int32_t n = 0; n < count && n < ItemSocketInfo::kEntryCount; ++n) {
            const ItemSocketEntry* entry = info ? &info->entries[static_cast<size_t>(n)] : nullptr;
            const CItemScript* held =
                entry && entry->itemType > 0 ? catalogue->FindScript(static_cast<uint32_t>(entry->itemType)) : nullptr;
            // An empty socket must still add its 0, since the position in the list is the socket's
            // number. Sockets holding an item with option 11 at 5, nothing, and an item with 8
            // give 5, 0, 8.
            percents.push_back(held ? held->GetOption(kSocketSpeedOption) : 0);
        }
        return percents;
    };
    // The first value of the level record of the local player's active effect.
    links.effectLevelValue = [](uint32_t skillId) {
        // Each step passes null on, so a missing player, skill manager, effect or level record
        // ends in 0. The record is the one for the level stored in the active effect.
        const CPlayer* player = CPlayer::GetLocalPlayer();
        const CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
        const SkillEffectRecord* effect = skills ? skills->FindSkillEffect(skillId) : nullptr;
        const SkillLevelInfo* level = effect ? GetSkillLevelInfo(skillId, effect->level) : nullptr;
        return level ? static_cast<int32_t>(level->Value(1)) : 0;
    };
    GetItemUseLinks().equipHeldItem = [] {
        if (CCharacterWindowManager* window = CCharacterWindowManager::Find()) window->EquipHeldItem();
    };
}
