/*
 * Connects the quick slot bars, the cooldown overlay and the effect window, and keeps the bars in
 * step with the player's items and skills. When an item or skill goes away or is replaced, the
 * hooks update two holders: the quick slot window and the automation settings. Each is looked up
 * separately, so one is still updated when the other is missing.
 */
#include "shell/QuickSlotWiring.h"

#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/ItemSlotHooks.h"
#include "shell/CGameOptionStore.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillRequestHooks.h"
#include "skill/SkillWindowHooks.h"
#include "ui/CUICoolingTimeImage.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/skill/CAutoBattleMgr.h"
#include "windows/skill/CAutoControlSystem.h"
#include "windows/skill/CUISkillBase.h"

namespace {

// Gives null when there is no window manager, no window under that id, or a window of another
// class, so callers need a single null test.
CUIQuickSlotMgr* QuickSlotWindow() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIQuickSlotMgr*>(windows->FindWindowById(CUIQuickSlotMgr::kWindowId))
                   : nullptr;
}

}  // namespace

void InstallQuickSlotWiring() {
    CUIWindowMgr::RegisterWindowClass("CUIQuickSlotMgr", [](CUIWindowMgr& manager, int32_t,
                                                            const CUIWindowMgr::WindowRect& rect, uint32_t) {
        // These three windows take their position and size from the registered rectangle, passed
        // on to their constructors.
        return new CUIQuickSlotMgr(&manager, rect.x, rect.y, rect.width, rect.height);
    });
    CUIWindowMgr::RegisterWindowClass(
        "CUICoolingTimeImage",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) {
            return new CUICoolingTimeImage(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    CUIWindowMgr::RegisterWindowClass(
        "CUIEffect_SF", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) {
            return new CUIEffect_SF(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    CUIQuickSlotMgr::Hooks().saveSettings = [] {
        if (CGameOptionStore* options = CGameOptionStore::GetInstance()) options->Save();
    };
    ItemSlotHooks& items = GetItemSlotHooks();
    items.dropQuickSlotItem = [](const HalixItem* item) {
        if (CUIQuickSlotMgr* slots = QuickSlotWindow()) slots->RemoveItemEntries(item);
        // The item is tested here because its id is read from it. A null replacement means that no
        // other item takes its place, whereas the next hook passes the new item.
        if (CAutoControlSystem* automation = CAutoBattleMgr::FindSettings(); automation && item)
            automation->ReplacePotionItem(item->GetID(), nullptr);
    };
    items.replaceQuickSlotItem = [](const HalixItem* item, HalixItem* replacement) {
        if (CUIQuickSlotMgr* slots = QuickSlotWindow()) slots->ReplaceItemEntries(item, replacement);
        if (CAutoControlSystem* automation = CAutoBattleMgr::FindSettings(); automation && item)
            automation->ReplacePotionItem(item->GetID(), replacement);
    };
    // The skill window's icons cool down under the same overlay.
    CUISkillBase::Hooks().drawSkillCoolTime = [](uint32_t totalMs, float elapsedMs, int x, int y) {
        // The total arrives as whole milliseconds and is converted to float to match the elapsed
        // time.
        if (CUICoolingTimeImage* overlay = CUICoolingTimeImage::Find())
            overlay->DrawSkillCoolTime(static_cast<float>(totalMs), elapsedMs, x, y);
    };
    // The local player's skill leaves the bars and the automation slots before its record goes.
    GetSkillWindowHooks().removeSkillIcons = [](uint16_t skillId) {
        CPlayer* player = CPlayer::GetLocalPlayer();
        CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
        // The hook brings just an id, but the bars need the learned record and the automation
        // slots its identity. An unlearned skill has no record, so the hook ends without touching
        // either.
        const LearnedSkill* skill = skills ? skills->FindSkill(skillId) : nullptr;
        if (!skill) return;
        if (CUIQuickSlotMgr* slots = QuickSlotWindow()) slots->RemoveSkillEntries(*skill);
        if (CAutoControlSystem* automation = CAutoBattleMgr::FindSettings())
            automation->RemoveSkillSlots(skill->m_Identity);
    };
    GetSkillWindowHooks().refreshGuildSkillIcons = [] {
        CPlayer* player = CPlayer::GetLocalPlayer();
        CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
        CUIQuickSlotMgr* slots = QuickSlotWindow();
        // The manager chooses the skills and the callback redraws their entries on the bars, so
        // both must exist. The captured window pointer is handed over for this call.
        if (skills && slots)
            skills->RefreshGuildSkillIcons(
                [slots](LearnedSkill& skill) { slots->RefreshSkillEntries(skill); });
    };
    // Here the caller supplies the record itself, so no lookup is needed and the local player is
    // not consulted. The reference must stay valid until both removals are done.
    GetSkillRequestHooks().skillRemoved = [](const LearnedSkill& skill) {
        if (CUIQuickSlotMgr* slots = QuickSlotWindow()) slots->RemoveSkillEntries(skill);
        if (CAutoControlSystem* automation = CAutoBattleMgr::FindSettings())
            automation->RemoveSkillSlots(skill.m_Identity);
    };
}
