/*
 * Maps each race to its window class name, three page ids, page feature and resize rule, and
 * builds the matching skill window from that row. InstallSkillWindows registers one factory per
 * race and sets the tooltip hook. RefreshLocalRaceSkillWindow later asks the manager for a window
 * by type word, so the registration has to come first.
 */
#include "windows/skill/CUIRaceSkillWindows.h"

#include "skill/CSkillSlotManager.h"
#include "ui/CUIWindowMgr.h"
#include "ui/CUIWindowTable.h"

namespace {

// className is the key the class is registered under, and the other fields are handed to
// CreateClassPages as they stand.
struct RaceWindow {
    SkillRace race;
    const char* className;
    int32_t pages[3];
    uint32_t feature;
    bool rectTakesSize;
};

constexpr RaceWindow kRaceWindows[] = {
    {SkillRace::Human, "CUIHumanSkill", {147, 148, 149}, 20, false},
    {SkillRace::Elf, "CUIElfSkill", {150, 151, 152}, 20, true},
    {SkillRace::Halfelf, "CUIHalfelfSkill", {153, 154, 155}, 20, true},
    {SkillRace::Dan, "CUIDanSkill", {156, 157, 158}, 20, false},
    {SkillRace::Giant, "CUIGiantSkill", {167, 168, 169}, 185, false},
    {SkillRace::DarkElf, "CUIDarkElfSkill", {162, 163, 164}, 99, false},
    {SkillRace::Dekan, "CUIDekanSkill", {159, 160, 161}, 20, false},
};

// Searches by race, so the table order does not matter. A race without a row would get the first
// row, the human one.
constexpr const RaceWindow& RaceWindowOf(SkillRace race) {
    for (const RaceWindow& w : kRaceWindows)
        if (w.race == race) return w;
    return kRaceWindows[0];
}

// The lambda captures nothing: the race is fixed by the template argument, and position, size and
// type word come from the manager when it creates the window.
template <SkillRace kRace>
void RegisterRaceWindow() {
    CUIWindowMgr::RegisterWindowClass(RaceWindowOf(kRace).className,
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect,
                                         uint32_t typeWord) -> CUIBase* {
                                          return new CUIRaceSkillWindow<kRace>(
                                              &manager, rect.x, rect.y, rect.width, rect.height, typeWord);
                                      });
}

}  // namespace

// The base constructor has no pages yet; they are made here, once the row of the race is known.
template <SkillRace kRace>
CUIRaceSkillWindow<kRace>::CUIRaceSkillWindow(CUIWindowMgr* windows, int x, int y, int width, int height,
                                              uint32_t typeWord)
    : CUISkillBase(windows, x, y, width, height, typeWord) {
    const RaceWindow& w = RaceWindowOf(kRace);
    CreateClassPages({{w.pages[0], w.pages[1], w.pages[2]}, w.feature, w.rectTakesSize});
}

// The constructor is defined in this source file and not in the header, so other sources can link
// to it only through these instantiations. A new race needs a line here, a table row and a
// registration.
template class CUIRaceSkillWindow<SkillRace::Human>;
template class CUIRaceSkillWindow<SkillRace::Elf>;
template class CUIRaceSkillWindow<SkillRace::Halfelf>;
template class CUIRaceSkillWindow<SkillRace::Dan>;
template class CUIRaceSkillWindow<SkillRace::Giant>;
template class CUIRaceSkillWindow<SkillRace::DarkElf>;
template class CUIRaceSkillWindow<SkillRace::Dekan>;

void InstallSkillWindows() {
    RegisterRaceWindow<SkillRace::Human>();
    RegisterRaceWindow<SkillRace::Elf>();
    RegisterRaceWindow<SkillRace::Halfelf>();
    RegisterRaceWindow<SkillRace::Dan>();
    RegisterRaceWindow<SkillRace::Giant>();
    RegisterRaceWindow<SkillRace::DarkElf>();
    RegisterRaceWindow<SkillRace::Dekan>();
    // The hovered skill's tooltip is the local player's skill manager's.
    CUISkillBase::Hooks().buildSkillTooltip = [](uint32_t skillId, const LearnedSkill* record) {
        if (CSkillSlotManager* skills = CUISkillBase::LocalSkills()) skills->BuildSkillTooltip(skillId, record);
    };
}

// Does nothing while the type word is 0, which stands for no local player.
void RefreshLocalRaceSkillWindow(CUIWindowMgr& windows) {
    const uint32_t typeWord = CUISkillBase::LocalTypeWord();
    if (typeWord == 0) return;
    const auto* current = dynamic_cast<const CUISkillBase*>(windows.FindWindowById(CUISkillBase::kWindowId));
    // With a window present the type words decide: equal means it already fits, different means a
    // new one is made. With no window, one is made only if a class exists for the type word.
    if (current ? current->GetTypeWord() == typeWord : !GetRaceSkillWindowClass(typeWord)) return;
    windows.CreateRaceSkillWindow(typeWord);
}
