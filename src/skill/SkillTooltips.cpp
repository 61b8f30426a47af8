// The lines of the skill and effect tooltips, and their placing into the information box (window 84).
// Texts come from the text table and are only ever arguments of the formats here.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "core/CFeatureSwitch.h"
#include "entity/CBiotic.h"
#include "platform/win32/Crt.h"
#include "platform/win32/Time.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillUseCheckHooks.h"
#include "skill/SkillUseSupport.h"
#include "skill/SkillWindowHooks.h"
#include "tables/CGuildSkillInfoTable.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIWindowMgr.h"

namespace {

using TipLine = CSkillSlotManager::TooltipLine;
using skilluse::Text;

// Levels are counted from 0 here, so 6 is the seventh level and is printed as 7.
constexpr int kTipHighestLevel = 6;
// The highest level that can be previewed as the next one. The test is L < 4, so a skill at level
// 3 previews level 4 and a skill at level 4 previews nothing.
constexpr int kTipLastNextLevelShown = 4;
// Byte offsets into the raw level record. The effect text fills bytes 37 to 164 and the skill text
// follows directly at 165, so these four numbers must change together if the record layout does.
constexpr size_t kTipEffectTextAt = 37;
constexpr size_t kTipEffectTextWidth = 128;
constexpr size_t kTipSkillTextAt = 165;
constexpr size_t kTipSkillTextWidth = 256;
constexpr int kTipExpiryFeature = 130;
constexpr uint8_t kTipExpiringBonus = 2;

// A fixed-width text field up to its first NUL, never past the field.
std::string TipField(const char* field, size_t width) {
    // When the field has no NUL, std::find returns its end, so a completely filled field yields
    // all of its characters.
    return std::string(field, std::find(field, field + width, '\0'));
}
std::string TipField(const uint8_t* field, size_t width) {
    return TipField(reinterpret_cast<const char*>(field), width);
}

std::string TipNameOf(const SkillInfo& info) {
    return TipField(info.textA, sizeof info.textA);
}

// A missing level record gives an empty string, which TipAddIfAny then drops, so callers need no
// null test of their own.
std::string TipEffectText(const SkillLevelInfo* level) {
    return level ? TipField(level->bytes + kTipEffectTextAt, kTipEffectTextWidth) : std::string();
}
std::string TipSkillText(const SkillLevelInfo* level) {
    return level ? TipField(level->bytes + kTipSkillTextAt, kTipSkillTextWidth) : std::string();
}

// Formats one line; output beyond 1023 characters is cut but still terminated. The arguments go
// through C varargs, so each must match its format specifier exactly, which is why callers pass
// c_str() and cast to int or long. A percent sign inside a table text is harmless because that
// text is an argument, not the format.
template <typename... Args>
std::string TipFormat(const char* format, Args... args) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// A negative level becomes 0 and anything above 6 becomes 6, so the result can be used for a
// record lookup and for display.
int TipCappedLevel(int level) {
    return std::clamp(level, 0, kTipHighestLevel);
}

// A guild skill whose level has no record describes itself with level 0.
const SkillLevelInfo* TipDescribedLevel(const SkillInfo& info, int level) {
    // A record whose required level is 0 counts as absent too. A guild skill at level 3 with such
    // a record is therefore described by its level 0 record, while other skills keep whatever was
    // found, even null.
    const SkillLevelInfo* record = GetSkillLevelInfo(&info, level);
    if (CSkillSlot::IsSpecialId(info.skillId) && (!record || record->RequiredLevel() == 0))
        record = GetSkillLevelInfo(&info, 0);
    return record;
}

// Guild skills show the bare name; others get the one-based level in front, so level 0 reads
// "Lv1".
std::string TipLevelTitle(const SkillInfo& info, int level) {
    if (CSkillSlot::IsSpecialId(info.skillId)) return TipNameOf(info);
    return TipFormat("Lv%d %s", level + 1, TipNameOf(info).c_str());
}

void TipAddIfAny(std::vector<TipLine>& lines, std::string text,
                 int32_t colour = CSkillSlotManager::kTooltipPlain) {
    if (!text.empty()) lines.push_back({std::move(text), colour});
}

// An empty list opens no box at all, which is how an unknown skill id ends up showing nothing.
void TipPlaceInInfoBox(const std::vector<TipLine>& lines) {
    if (lines.empty()) return;
    CUIInfoBox* box = CUIInfoBox::OpenAtMouse(CUIWindowMgr::GetInstance());
    if (!box) return;
    for (const TipLine& line : lines) box->AddLine(line.text.c_str(), line.colour, false);
}

}  // namespace

// Builds the lines in display order without touching the window. The shown entry may be null for a
// skill the player has not learned; the tooltip then describes level 0 and previews that same
// level as the next one.
std::vector<TipLine> CSkillSlotManager::ComposeSkillTooltip(uint32_t skillId,
                                                            const LearnedSkill* shown) const {
    std::vector<TipLine> lines;
    const SkillInfo* info = FindSkillInfo(skillId);
    if (!info) return lines;
    // The base level comes from the entry passed in, but the bonus comes from the entry found by
    // id, so the two may be different objects.
    const LearnedSkill* learned = FindSkill(skillId);
    const int L = shown ? shown->m_Level : 0;
    const int B = learned ? learned->m_BonusLevel : 0;
    // No skill has a record above level 6; a higher sum shows as the highest level.
    const int E = TipCappedLevel(L + B);
    const std::string name = TipNameOf(*info);
    if (IsSpecialId(skillId))
        lines.push_back({name, kTooltipPlain});
    else
        lines.push_back({TipFormat("%s   %d%s", name.c_str(), E + 1, Text(6301)), kTooltipPlain});

    const SkillLevelInfo* level = GetSkillLevelInfo(info, E);
    if (level) {
        // Three kinds show an upkeep cost here. The others get a line holding one space, which
        // keeps the row in place; an empty text sent through TipAddIfAny would vanish instead.
        const uint8_t kind = info->kind;
        if (kind == 3 || kind == 5 || kind == 144)
            lines.push_back({TipFormat("%s:%d", Text(8001), level->UpkeepCost()), kTooltipPlain});
        else
            lines.push_back({" ", kTooltipPlain});
        if (level->ManaCost() != 0)
            lines.push_back({TipFormat("%s:%d", Text(8007), level->ManaCost()), kTooltipPlain});

        std::string reach;
        // Whole seconds, rounded down: 1500 ms shows as 1, and 900 ms gives 0 and is left out.
        const uint32_t duration = level->DurationMs() / 1000;
        if (duration >= 1) reach = TipFormat("%s:%d %s", Text(8006), static_cast<int>(duration), Text(8012));
        if (info->range > 0) reach += TipFormat("   %s:%dm", Text(8008), static_cast<int>(info->range / 100));
        TipAddIfAny(lines, reach);

        std::string timing;
        // The two cast times are added before the division, so 600 ms and 600 ms show as 1 second,
        // where dividing each first would give 0.
        const uint32_t cast = (static_cast<uint32_t>(level->CastTimeMs()) + level->CastTimeMs2()) / 1000;
        const uint32_t cool = level->CoolDownMs() / 1000;
        if (cast >= 1) timing = TipFormat("%s:%d %s", Text(8003), static_cast<int>(cast), Text(8012));
        if (cool >= 1) {
            if (!timing.empty()) timing += "   ";
            timing += TipFormat("%s:%d %s", Text(8004), static_cast<int>(cool), Text(8012));
        }
        TipAddIfAny(lines, timing);
    }

    // Filled together with the level requirement but added later, so that the preview stands below
    // the text of the current level.
    std::string nextText;
    if (L < kTipLastNextLevelShown) {
        // An unlearned skill previews level 0, the first one to learn, rather than level 1.
        const int n = shown ? L + 1 : 0;
        const SkillLevelInfo* next = GetSkillLevelInfo(info, n);
        // A required level of 0 marks a level that does not exist, so neither the requirement nor
        // the preview is shown for it.
        if (next && next->RequiredLevel() != 0) {
            const EntityStatRecord* stats = m_pOwner ? m_pOwner->GetStats() : nullptr;
            // Without a stat record the player counts as level 0, so the requirement appears in
            // the unmet colour.
            const int playerLevel = stats ? stats->m_Level : 0;
            lines.push_back({TipFormat("%s : %d", Text(8013), next->RequiredLevel()),
                             playerLevel < next->RequiredLevel() ? kTooltipUnmet : kTooltipPlain});
            // The requirement belongs to level n, but the description includes the bonus. With L =
            // 2 and B = 2, n is 3 and the text comes from level 5.
            const std::string described =
                TipSkillText(GetSkillLevelInfo(info, TipCappedLevel(B ? n + B : n)));
            nextText = TipFormat("%s : %s", Text(8010), described.c_str());
        }
    }
    TipAddIfAny(lines, TipSkillText(level));
    TipAddIfAny(lines, nextText);

    if (shown && shown->m_BonusLevel == kTipExpiringBonus &&
        CFeatureSwitch::Instance().IsEnabled(kTipExpiryFeature)) {
        // The stored value is read as a calendar time and shown in local time. If the conversion
        // fails the line is left out. tm_year counts from 1900 and tm_mon from 0, hence the + 1900
        // and + 1 below.
        std::tm t{};
        if (win32::CrtLocalTime(static_cast<int64_t>(shown->m_Value), &t))
            lines.push_back(
                {TipFormat("%s %ld%s %ld%s%ld%s %s", Text(623), static_cast<long>(t.tm_year + 1900),
                           Text(111000), static_cast<long>(t.tm_mon + 1), Text(111001),
                           static_cast<long>(t.tm_mday), Text(111002), Text(600029)),
                 kTooltipPlain});
    }
    return lines;
}

std::vector<TipLine> CSkillSlotManager::ComposeEffectIconTooltip(uint32_t skillId, int level) const {
    std::vector<TipLine> lines;
    const SkillInfo* info = FindSkillInfo(skillId);
    if (!info) return lines;
    // The bonus is taken from the active entry, not the learned one, and is added before the cap.
    if (const LearnedSkill* active = FindActiveSkill(skillId)) level += active->m_BonusLevel;
    level = TipCappedLevel(level);
    lines.push_back({TipLevelTitle(*info, level), kTooltipPlain});
    TipAddIfAny(lines, TipEffectText(TipDescribedLevel(*info, level)));
    return lines;
}

// Whole seconds left, rounded down. With a start of 1000, a duration of 5000 and a clock of 3500,
// 2500 ms remain and the result is 2.
uint32_t CSkillSlotManager::RemainingEffectSeconds(const SkillEffectRecord& effect, uint32_t nowMs) {
    // Signed on the wrapping tick count: an effect past its end has nothing left rather than ~49 days.
    const int32_t elapsed = static_cast<int32_t>(nowMs - effect.startTime);
    // A start time ahead of the clock counts as not yet begun, so the full duration is left.
    if (elapsed < 0) return effect.durationMs / 1000;
    // This test must come before the subtraction below, which is unsigned and would wrap for an
    // effect that has ended.
    if (static_cast<uint32_t>(elapsed) >= effect.durationMs) return 0;
    return (effect.durationMs - static_cast<uint32_t>(elapsed)) / 1000;
}

std::vector<TipLine> CSkillSlotManager::ComposeSkillEffectTooltip(const SkillEffectRecord& effect,
                                                                  uint32_t nowMs) {
    std::vector<TipLine> lines;
    const SkillInfo* info = FindSkillInfo(effect.skillId);
    if (!info) return lines;
    lines.push_back({TipLevelTitle(*info, effect.level), kTooltipPlain});
    // Effects of kinds 144 and 128 get no remaining time line.
    if (effect.kind != 144 && effect.kind != 128)
        lines.push_back({TipFormat("%s : %d %s", Text(8009),
                                   static_cast<int>(RemainingEffectSeconds(effect, nowMs)), Text(8012)),
                         kTooltipPlain});
    TipAddIfAny(lines, TipEffectText(TipDescribedLevel(*info, effect.level)));
    return lines;
}

// Covers guild skills only; any other id yields no lines. One colour, chosen from whether the
// skill is usable, applies to every line except the learn cost shown to a guild master.
std::vector<TipLine> CSkillSlotManager::ComposeGuildSkillTooltip(uint32_t skillId) const {
    std::vector<TipLine> lines;
    const SkillInfo* info = IsSpecialId(skillId) ? FindSkillInfo(skillId) : nullptr;
    if (!info) return lines;
    const bool master = IsOwnerGuildMaster();
    const LearnedSkill* learned = FindSkill(skillId);
    bool usable = false;
    // A guild master's answer comes from his own learned entry, which must be enabled. Everyone
    // else is answered by the hook, and an empty hook leaves the skill unusable.
    if (master) {
        usable = learned && learned->m_Enabled != 0;
    } else if (auto& guildUsable = GetSkillWindowHooks().guildSkillUsable) {
        usable = guildUsable(static_cast<uint16_t>(skillId));
    }
    const int32_t c = usable ? kTooltipPlain : kTooltipUnusable;
    const auto& guildLevel = GetSkillUseCheckHooks().guildLevel;
    // The guild level is first turned into a tier and then capped; with no hook installed, level 0
    // goes in.
    int level = TipCappedLevel(GetGuildLevelTier(guildLevel ? guildLevel() : 0));
    const SkillLevelInfo* levelRecord = GetSkillLevelInfo(info, level);
    if (!levelRecord || levelRecord->RequiredLevel() == 0) levelRecord = GetSkillLevelInfo(info, 0);
    lines.push_back({TipNameOf(*info), c});

    if (const GuildSkillInfo* record =
            g_pGuildSkillInfoTable ? g_pGuildSkillInfoTable->Find(skillId) : nullptr) {
        std::string amount;
        // A usable skill lists what each use requires, leaving out amounts of 0. An unusable one
        // shows just its learn cost.
        if (usable) {
            if (record->requiredLevel > 0)
                lines.push_back({TipFormat("%s:%d", Text(3048), static_cast<int>(record->requiredLevel)), c});
            if (record->requiredGuildPoints > 0)
                lines.push_back(
                    {TipFormat("%s:%d", Text(1905178), static_cast<int>(record->requiredGuildPoints)), c});
            if (record->requiredMaterialCount > 0)
                lines.push_back({TipFormat("%s:%d %s", Text(1905179),
                                           static_cast<int>(record->requiredMaterialCount), Text(1100003)),
                                 c});
            // The first cost word (byte 16) is the money a use costs.
            if (record->learnCost > 0) {
                FormatThousands(record->learnCost, amount);
                lines.push_back({TipFormat("%s:%s %s", Text(1905187), amount.c_str(), Text(205)), c});
            }
        } else if (record->useCost > 0) {
            // The second cost word (byte 20) is the learn cost.
            const EntityStatRecord* stats = m_pOwner ? m_pOwner->GetStats() : nullptr;
            const bool affordable = stats && stats->m_Money >= record->useCost;
            FormatThousands(record->useCost, amount);
            // Only the master sees whether the money suffices. For others c is the unusable colour
            // here, since this branch runs only when the skill is not usable.
            lines.push_back({TipFormat("%s:%s %s", Text(1905177), amount.c_str(), Text(205)),
                             master ? (affordable ? kTooltipPlain : kTooltipUnmet) : c});
        }
    }

    if (levelRecord) {
        std::string reach;
        const uint32_t duration = levelRecord->DurationMs() / 1000;
        if (duration >= 1) reach = TipFormat("%s:%d %s", Text(8006), static_cast<int>(duration), Text(8012));
        if (info->range > 0) {
            if (!reach.empty()) reach += "   ";
            reach += TipFormat("%s:%dm", Text(8008), static_cast<int>(info->range / 100));
        }
        TipAddIfAny(lines, reach, c);
        std::string timing;
        const uint32_t cast =
            (static_cast<uint32_t>(levelRecord->CastTimeMs()) + levelRecord->CastTimeMs2()) / 1000;
        const uint32_t cool = levelRecord->CoolDownMs() / 1000;
        if (cast >= 1) timing = TipFormat("%s:%d %s", Text(8003), static_cast<int>(cast), Text(8012));
        if (cool >= 1) {
            if (!timing.empty()) timing += "   ";
            timing += TipFormat("%s:%d %s", Text(8004), static_cast<int>(cool), Text(8012));
        }
        TipAddIfAny(lines, timing, c);
    }
    TipAddIfAny(lines, TipSkillText(levelRecord), c);
    return lines;
}

void CSkillSlotManager::BuildGuildSkillTooltip(uint32_t skillId) const {
    TipPlaceInInfoBox(ComposeGuildSkillTooltip(skillId));
}

void CSkillSlotManager::BuildSkillTooltip(uint32_t skillId, const LearnedSkill* shown) const {
    TipPlaceInInfoBox(ComposeSkillTooltip(skillId, shown));
}

void CSkillSlotManager::BuildEffectIconTooltip(uint32_t skillId, int level) const {
    TipPlaceInInfoBox(ComposeEffectIconTooltip(skillId, level));
}

void BuildSkillEffectTooltip(const SkillEffectRecord& effect) {
    // The effect's start time must be on the timeGetTime clock, because the two are subtracted
    // from each other.
    TipPlaceInInfoBox(CSkillSlotManager::ComposeSkillEffectTooltip(effect, win32::timeGetTime()));
}

// Replaces the content of out with the grouped number, so one string can be reused for several
// amounts.
void CSkillSlotManager::FormatThousands(uint32_t value, std::string& out) {
    const std::string digits = std::to_string(value);
    out.clear();
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits still to come, itself included, are a
        // multiple of three: 1234567 breaks at i = 1 and i = 4 into 1,234,567. The test on i keeps
        // 123 from starting with a comma.
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
}
