/*
 * Runs the craft-tool page on top of CCharacterTabPage, binding controls 0 to 4 to equipment slots
 * 23 to 27. The craft state is fetched through the window links at each use and not kept, so the
 * texts and the recipe button both work from the current state. The level table is loaded once by
 * the constructor, and ProgressPercent and ShownValue read it for FillTexts.
 */
#include "windows/hud/CCharacterCraftWindow.h"

#include <cstdio>
#include <string>

#include "item/HalixItemManager.h"
#include "net/CDisposer.h"
#include "platform/win32/Module.h"
#include "tables/CExpTable.h"
#include "tables/CTextTable.h"
#include "ui/CUITextureMgr.h"
#include "windows/hud/CharacterWindowLinks.h"

namespace {

// The threshold and the shown value of a level record (file bytes 28 and 32).
int64_t CraftThreshold(const ExpEntry* entry) {
    // A missing record counts as 0. The word is read as signed and widened to 64 bits, so
    // ProgressPercent can multiply by 100 without overflow.
    return entry ? static_cast<int32_t>(entry->words[5]) : 0;
}

}  // namespace

CCharacterCraftWindow::CCharacterCraftWindow(CCharacterWindowManager* manager)
    : CCharacterTabPage(manager, kLayout, kControlCount, {{0, 23}, {1, 24}, {2, 25}, {3, 26}, {4, 27}}) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const std::string folder =
        (textures ? textures->GetProgramFolder() : win32::GetModuleFolder()) + "\\data";
    m_pExpTable = std::make_unique<CExpTable>(folder.c_str());
}

// Defined here, where CExpTable is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
CCharacterCraftWindow::~CCharacterCraftWindow() = default;

int32_t CCharacterCraftWindow::ProgressPercent(int32_t level, int32_t experience) const {
    if (level <= 0) return 0;
    // The span runs from the previous level's threshold to one below this level's own. With
    // thresholds 100 and 301 for levels 1 and 2, level 2 at 150 experience gives (150 - 100) * 100
    // / (300 - 100) = 25. Level 1 has no earlier record to use and starts at 1.
    const int64_t lo = level == 1 ? 1 : CraftThreshold(m_pExpTable->GetLevelRecord(level - 1));
    const int64_t hi = CraftThreshold(m_pExpTable->GetLevelRecord(level)) - 1;
    // Equal bounds would divide by zero below.
    if (hi == lo) return 0;
    return static_cast<int32_t>((experience - lo) * 100 / (hi - lo));
}

int32_t CCharacterCraftWindow::ShownValue(int32_t level) const {
    const ExpEntry* entry = level > 0 ? m_pExpTable->GetLevelRecord(level) : nullptr;
    return entry ? static_cast<int32_t>(entry->words[6]) : 0;
}

bool CCharacterCraftWindow::AcceptsDrop(const HalixItem& item) const {
    // Tested before the class, so an open item box decides the message even for an item that does
    // not belong here.
    if (IsItemBoxOpen()) {
        Say(kBusyBoxText);
        return false;
    }
    const int32_t equipClass = EquipClassOf(item);
    if (equipClass < 23 || equipClass > 27) {
        Say(kToolText);
        return false;
    }
    return true;
}

void CCharacterCraftWindow::OnButton(int index) {
    if (index != kRecipeButton) return;
    CharacterWindowLinks& links = GetCharacterWindowLinks();
    const CharacterCraftState craft = links.craftState ? links.craftState() : CharacterCraftState{};
    // Without a craft type no request is sent; the player gets result code 15 instead.
    if (craft.type == 0) {
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowSocketResult(kNoCraftCode);
        return;
    }
    // Reset before the request goes out, so the list is already reset whenever an answer arrives.
    if (links.resetRecipeList) links.resetRecipeList();
    const uint8_t body = 0;
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(kRecipeListRequest, &body);
}

void CCharacterCraftWindow::FillTexts() {
    CharacterWindowLinks& links = GetCharacterWindowLinks();
    const CharacterCraftState craft = links.craftState ? links.craftState() : CharacterCraftState{};
    const char* type =
        g_pTextTable ? g_pTextTable->GetCraftTypeText(static_cast<uint32_t>(craft.type)) : nullptr;
    SetBoxText(6, type ? type : "");
    char text[48];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(ShownValue(craft.level)));
    SetBoxText(7, text);
    // The doubled percent sign prints one: level 2 at 25 percent reads "2  (25%)".
    std::snprintf(text, sizeof(text), "%d  (%d%%)", static_cast<int>(craft.level),
                  static_cast<int>(ProgressPercent(craft.level, craft.experience)));
    SetBoxText(8, text);
}
