#pragma once
// The sample character's skills: the skill tables with the skill it knows, its learned-skill list for
// the map login, the texts its refusals print, and the window layout files that put the skill on the
// fourth quick slot (key 4) of every sample character.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct SampleSkills {
    // A strike on another entity (kind 8, target mode 2) with a long reach, so no approach is needed.
    static constexpr uint16_t kStrike = 610;
    static constexpr int32_t kStrikeRange = 2500;
    static constexpr uint16_t kStrikeMana = 10;
    static constexpr int32_t kStrikeCoolMs = 8000;
    static constexpr int32_t kStrikeSlot = 3;
    // Three skills of the knight's first skill page: one learned at level 1 (slot 6), one learned at
    // level 0 and reinforced to step 2 (slot 5), one not learned (slot 4); each with an icon of its colour.
    static constexpr uint16_t kGuardBlow = 129;
    static constexpr uint16_t kShieldRush = 156;
    static constexpr uint16_t kWarCry = 139;
    static constexpr int32_t kGuardBlowSlot = 6;
    static constexpr int32_t kShieldRushSlot = 5;
    static constexpr int32_t kWarCrySlot = 4;
    static constexpr uint32_t kGuardBlowColour = 0xFFE08020;
    static constexpr uint32_t kShieldRushColour = 0xFF20A0E0;
    static constexpr uint32_t kWarCryColour = 0xFFC040C0;
    // A guild guard the server grants the striker (a guild skill of kind 16, beneficial: the server
    // puts such effects on with 0x1604), shown with its icon in the skill state strip: an aqua square
    // (not the boar's cyan).
    static constexpr uint16_t kGuard = 36900;
    // A drain whose value (0x1604 event 8) costs its target life and floats up as a number.
    static constexpr uint16_t kDrain = 2099;
    static constexpr uint32_t kGuardIconColour = 0xFF00FFC0;
    // The thief's steal: while its effect lasts (0x1604 from begin to end) the thief holds the use pose.
    static constexpr uint16_t kSteal = 32838;
};

// "\data\skill.bin" and "\data\skilllevel.bin" under the folder, the guard's icon under
// "\bitmaps\interface4\SkillIcon", and the layout files in its drive's state folder.
void WriteSampleSkills(const std::string& folder);
// The 0xD103 reply of the map login.
std::string SampleSkillList();
const std::vector<std::pair<int32_t, const char*>>& SampleSkillTexts();

}  // namespace testsupport
