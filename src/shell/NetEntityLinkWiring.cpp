/*
 * Fills the scene link's callbacks with small lambdas that reach the window manager, the item
 * slots, the skills and the chat. They capture nothing and look their target up at each call, so
 * the link can be filled before a player or a window exists. While the target is absent, the
 * commands do nothing and the queries answer false or an empty optional. The trap effect is set in
 * the shared entity kind hooks instead of the link.
 */
#include "shell/NetEntityLinkWiring.h"

#include <cstring>
#include <optional>
#include <string>

#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityObjectClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/SceneNetEntityLink.h"
#include "item/HalixItemSlotManager.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"
#include "skill/GameEffectTable.h"
#include "skill/GameEffectUtility.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CChatWindows.h"

namespace {

// Null while there is no local player, so callers test the result at each use instead of keeping
// it.
CSkillSlotManager* LocalSkills() {
    CPlayer* local = CPlayer::GetLocalPlayer();
    return local ? local->GetSkillSlotManager() : nullptr;
}

}  // namespace

void InstallNetEntityLinkHooks(SceneNetEntityLink& link) {
    link.m_CloseWindow = [](int32_t id) {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->CloseWindowById(id);
    };
    link.m_ClearItemRequestPending = [] {
        if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->ReleaseRequest();
    };
    link.m_PrintServerNotice = [](uint8_t code) {
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->PrintServerNotice(code);
    };
    link.m_FindLocalSkill = [](int32_t code) {
        CSkillSlotManager* skills = LocalSkills();
        // The sign test comes before the cast: a code of -1 would turn into 4294967295 and be
        // looked up like a real one.
        return skills && code > 0 && skills->FindSkill(static_cast<uint32_t>(code)) != nullptr;
    };
    link.m_ClearPendingSkill = [] {
        if (CSkillSlotManager* skills = LocalSkills()) skills->SetPendingRequest(nullptr);
    };
    // The queued kill lets a restriction end early when its caster dies.
    link.m_IsEffectTarget = [](NetEntityClass2* entity, const HalixID2& target) {
        CSkillSlotManager* skills = entity ? entity->GetSkillSlotManager() : nullptr;
        // The ID half of the key is what gets compared, so a null key is turned away first.
        return skills && !target.IsNull() && skills->IsRestrictedBy(target.m_ID);
    };
    link.m_SkillName = [](int32_t code) -> std::optional<std::string> {
        const SkillInfo* info = code > 0 ? FindSkillInfo(static_cast<uint32_t>(code)) : nullptr;
        if (!info) return std::nullopt;
        // If the text fills textA with no terminator, strnlen stops at the array's size and
        // nothing past it is read.
        return std::string(info->textA, strnlen(info->textA, sizeof(info->textA)));
    };
    // A trap that the server announces shows its type's TRAP entry from its set-up on.
    GetEntityKindHooks().startTrapEffect = [](EntityObjectClass* trap, int32_t type, int32_t subtype) {
        GameEffectEntry entry;
        GetTrapGameEffect(type, subtype, &entry);
        // A result of -1 is reported as false, as are a null trap and a type without a valid
        // entry.
        return trap && entry.IsValid() && PlayEntityGameEffect(entry, trap, trap->GetEffectList()) != -1;
    };
}
