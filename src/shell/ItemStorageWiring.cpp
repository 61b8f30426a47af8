#include "shell/ItemStorageWiring.h"

#include <type_traits>

#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityPursuitHooks.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemStorageLinks.h"
#include "skill/CSkillSlotManager.h"

namespace {

// A link whose window or manager is not built yet: logs its first use and answers "none".
template <typename R, typename... Args>
std::function<R(Args...)> WaitingLink(const char* name) {
    return [name](Args...) -> R {
        ClientLogOnce(name, "items: %s waits for its window or manager; nothing done", name);
        if constexpr (!std::is_void_v<R>) return R{};
    };
}

template <typename Hook, typename R, typename... Args>
void InstallWaiting(Hook& hook, const char* name, std::function<R(Args...)>*) {
    hook = WaitingLink<R, Args...>(name);
}

template <typename Hook>
void Waiting(Hook& hook) {
    InstallWaiting(hook, hook.Name(), static_cast<typename Hook::Function*>(nullptr));
}

}  // namespace

void InstallItemStorageLinks() {
    ItemStorageLinks& links = GetItemStorageLinks();
    // The bank window's links: BankWiring.
    // Guild data (guilds, 22); the warehouse's links, its permission test and result texts: GuildWiring.
    Waiting(links.guildPermits);
    Waiting(links.showGuildResult);
    // Magic-box window (39; the fishing window's bait: FishingWiring) (the trade window's links: TradeWiring;
    // the consignment market's: PlayerStoreWiring).
    Waiting(links.magicBoxShow);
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
