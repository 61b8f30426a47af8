#include "shell/ItemStorageWiring.h"

#include "entity/CPlayer.h"
#include "entity/NetEntityPursuitHooks.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemStorageLinks.h"
#include "skill/CSkillSlotManager.h"

void InstallItemStorageLinks() {
    ItemStorageLinks& links = GetItemStorageLinks();
    // The bank window's links: BankWiring.
    // The warehouse's links, its permission test and result texts: GuildWiring; the magic-box window:
    // SmallWindowWiring; the fishing window's bait: FishingWiring; the trade window's links: TradeWiring;
    // the consignment market's: PlayerStoreWiring.
    // The event-item and item-mall storages: ItemMallWiring; the exchange storage: ExchangeWiring.

    links.hasSkillEffect = [](int32_t effectId) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        const CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
        return skills && skills->ContainsSkillEffect(static_cast<uint32_t>(effectId));
    };

    GetNetEntityPursuitHooks().sendPickUp = [](const HalixID2& ground) {
        if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal())
            items->TryPickUpItem(ground.m_Type, ground.m_ID);
    };
}
