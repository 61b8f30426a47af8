/*
 * Registers the explain windows by class name and lets the skill windows fill the skill
 * explanation through a hook. The factories build each window from the manager alone and ignore
 * the table's rectangle.
 */
#include "shell/ItemExplainWiring.h"

#include "ui/CUIWindowMgr.h"
#include "windows/craft/CUISlotBooster.h"
#include "windows/market/CItemExplain.h"
#include "windows/market/CItemSocketExplain.h"
#include "windows/market/CMenuExplain.h"
#include "windows/market/CPetExplain.h"
#include "windows/market/CSkillExplain.h"
#include "windows/skill/CUISkillBase.h"

namespace {

template <class Window>
void RegisterExplainClass(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

}  // namespace

void InstallItemExplainWiring() {
    RegisterExplainClass<CItemExplain>("CItemExplain");
    RegisterExplainClass<CSkillExplain>("CSkillExplain");
    RegisterExplainClass<CMenuExplain>("CMenuExplain");
    RegisterExplainClass<CPetExplain>("CPetExplain");
    RegisterExplainClass<CItemSocketExplain>("CItemSocketExplain");
    RegisterExplainClass<CUISlotBooster>("CUISlotBooster");
    // The result tells the caller whether an explain window took the skill. Without one it returns
    // false and nothing is kept for later.
    CUISkillBase::Hooks().explainSkill = [](int32_t skillId, int32_t level) {
        CSkillExplain* explain = CSkillExplain::Find(CUIWindowMgr::GetInstance());
        if (!explain) return false;
        explain->SetSkill(skillId, level);
        return true;
    };
}

// Kept apart from the window registration, so the caller must run both functions.
void RegisterExplainWindowMessages() {
    RegisterSlotBoosterMessages();
}
