#pragma once
// The seven race skill windows: each is the skill window (id 14) with the class pages of its race.
// Pages 2 and 3 exist only while the race's feature is on; the elf and half-elf windows also take the
// size in SetRect.
#include <cstdint>

#include "windows/skill/CUISkillBase.h"

enum class SkillRace { Human, Elf, Halfelf, Dan, Giant, DarkElf, Dekan };

template <SkillRace kRace>
class CUIRaceSkillWindow final : public CUISkillBase {
public:
    CUIRaceSkillWindow(CUIWindowMgr* windows, int x, int y, int width, int height, uint32_t typeWord);
};

using CUIHumanSkill = CUIRaceSkillWindow<SkillRace::Human>;
using CUIElfSkill = CUIRaceSkillWindow<SkillRace::Elf>;
using CUIHalfelfSkill = CUIRaceSkillWindow<SkillRace::Halfelf>;
using CUIDanSkill = CUIRaceSkillWindow<SkillRace::Dan>;
using CUIGiantSkill = CUIRaceSkillWindow<SkillRace::Giant>;
using CUIDarkElfSkill = CUIRaceSkillWindow<SkillRace::DarkElf>;
using CUIDekanSkill = CUIRaceSkillWindow<SkillRace::Dekan>;

// Registers the seven classes with the window manager, which builds the one of the player's race.
void InstallSkillWindows();
// The window manager makes the skill window of the local player's race when the character enters the
// world and whenever its type word changes; nothing while the window fits the type word (or no race
// has one for it) or without a local player.
void RefreshLocalRaceSkillWindow(CUIWindowMgr& windows);
