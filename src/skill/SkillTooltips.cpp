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
#include "skill/SkillUseSupport.h"
#include "skill/SkillWindowHooks.h"
#include "tables/CGuildSkillInfoTable.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIWindowMgr.h"

namespace {

using Line = CSkillSlotManager::TooltipLine;
using skilluse::Text;

constexpr int kHighestLevel = 6;
constexpr int kLastNextLevelShown = 4;
constexpr size_t kEffectTextAt = 37;
constexpr size_t kEffectTextWidth = 128;
constexpr size_t kSkillTextAt = 165;
constexpr size_t kSkillTextWidth = 256;
constexpr int kExpiryFeature = 130;
constexpr uint8_t kExpiringBonus = 2;

// A fixed-width text field up to its first NUL, never past the field.
std::string Field(const char* field, size_t width) {
    return std::string(field, std::find(field, field + width, '\0'));
}
std::string Field(const uint8_t* field, size_t width) {
    return Field(reinterpret_cast<const char*>(field), width);
}

std::string NameOf(const SkillInfo& info) {
    return Field(info.textA, sizeof info.textA);
}

std::string EffectText(const SkillLevelInfo* level) {
    return level ? Field(level->bytes + kEffectTextAt, kEffectTextWidth) : std::string();
}
std::string SkillText(const SkillLevelInfo* level) {
    return level ? Field(level->bytes + kSkillTextAt, kSkillTextWidth) : std::string();
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

int CappedLevel(int level) {
    return std::clamp(level, 0, kHighestLevel);
}

// A guild skill whose level has no record describes itself with level 0.
const SkillLevelInfo* DescribedLevel(const SkillInfo& info, int level) {
    const SkillLevelInfo* record = GetSkillLevelInfo(&info, level);
    if (CSkillSlot::IsSpecialId(info.skillId) && (!record || record->RequiredLevel() == 0))
        record = GetSkillLevelInfo(&info, 0);
    return record;
}

std::string LevelTitle(const SkillInfo& info, int level) {
    if (CSkillSlot::IsSpecialId(info.skillId)) return NameOf(info);
    return Format("Lv%d %s", level + 1, NameOf(info).c_str());
}

void AddIfAny(std::vector<Line>& lines, std::string text, int32_t colour = CSkillSlotManager::kTooltipPlain) {
    if (!text.empty()) lines.push_back({std::move(text), colour});
}

void PlaceInInfoBox(const std::vector<Line>& lines) {
    if (lines.empty()) return;
    CUIInfoBox* box = CUIInfoBox::OpenAtMouse(CUIWindowMgr::GetInstance());
    if (!box) return;
    for (const Line& line : lines) box->AddLine(line.text.c_str(), line.colour, false);
}

}  // namespace

std::vector<Line> CSkillSlotManager::ComposeSkillTooltip(uint32_t skillId, const LearnedSkill* shown) const {
    std::vector<Line> lines;
    const SkillInfo* info = FindSkillInfo(skillId);
    if (!info) return lines;
    const LearnedSkill* learned = FindSkill(skillId);
    const int L = shown ? shown->m_Level : 0;
    const int B = learned ? learned->m_BonusLevel : 0;
    // No skill has a record above level 6; a higher sum shows as the highest level.
    const int E = CappedLevel(L + B);
    const std::string name = NameOf(*info);
    if (IsSpecialId(skillId))
        lines.push_back({name, kTooltipPlain});
    else
        lines.push_back({Format("%s   %d%s", name.c_str(), E + 1, Text(6301)), kTooltipPlain});

    const SkillLevelInfo* level = GetSkillLevelInfo(info, E);
    if (level) {
        const uint8_t kind = info->kind;
        if (kind == 3 || kind == 5 || kind == 144)
            lines.push_back({Format("%s:%d", Text(8001), level->UpkeepCost()), kTooltipPlain});
        else
            lines.push_back({" ", kTooltipPlain});
        if (level->ManaCost() != 0)
            lines.push_back({Format("%s:%d", Text(8007), level->ManaCost()), kTooltipPlain});

        std::string reach;
        const uint32_t duration = level->DurationMs() / 1000;
        if (duration >= 1) reach = Format("%s:%d %s", Text(8006), static_cast<int>(duration), Text(8012));
        if (info->range > 0) reach += Format("   %s:%dm", Text(8008), static_cast<int>(info->range / 100));
        AddIfAny(lines, reach);

        std::string timing;
        const uint32_t cast = (static_cast<uint32_t>(level->CastTimeMs()) + level->CastTimeMs2()) / 1000;
        const uint32_t cool = level->CoolDownMs() / 1000;
        if (cast >= 1) timing = Format("%s:%d %s", Text(8003), static_cast<int>(cast), Text(8012));
        if (cool >= 1) {
            if (!timing.empty()) timing += "   ";
            timing += Format("%s:%d %s", Text(8004), static_cast<int>(cool), Text(8012));
        }
        AddIfAny(lines, timing);
    }

    std::string nextText;
    if (L < kLastNextLevelShown) {
        const int n = shown ? L + 1 : 0;
        const SkillLevelInfo* next = GetSkillLevelInfo(info, n);
        if (next && next->RequiredLevel() != 0) {
            const EntityStatRecord* stats = m_pOwner ? m_pOwner->GetStats() : nullptr;
            const int playerLevel = stats ? stats->m_Level : 0;
            lines.push_back({Format("%s : %d", Text(8013), next->RequiredLevel()),
                             playerLevel < next->RequiredLevel() ? kTooltipUnmet : kTooltipPlain});
            const std::string described = SkillText(GetSkillLevelInfo(info, CappedLevel(B ? n + B : n)));
            nextText = Format("%s : %s", Text(8010), described.c_str());
        }
    }
    AddIfAny(lines, SkillText(level));
    AddIfAny(lines, nextText);

    if (shown && shown->m_BonusLevel == kExpiringBonus &&
        CFeatureSwitch::Instance().IsEnabled(kExpiryFeature)) {
        std::tm t{};
        if (win32::CrtLocalTime(static_cast<int64_t>(shown->m_Value), &t))
            lines.push_back({Format("%s %ld%s %ld%s%ld%s %s", Text(623), static_cast<long>(t.tm_year + 1900),
                                    Text(111000), static_cast<long>(t.tm_mon + 1), Text(111001),
                                    static_cast<long>(t.tm_mday), Text(111002), Text(600029)),
                             kTooltipPlain});
    }
    return lines;
}

std::vector<Line> CSkillSlotManager::ComposeEffectIconTooltip(uint32_t skillId, int level) const {
    std::vector<Line> lines;
    const SkillInfo* info = FindSkillInfo(skillId);
    if (!info) return lines;
    if (const LearnedSkill* active = FindActiveSkill(skillId)) level += active->m_BonusLevel;
    level = CappedLevel(level);
    lines.push_back({LevelTitle(*info, level), kTooltipPlain});
    AddIfAny(lines, EffectText(DescribedLevel(*info, level)));
    return lines;
}

uint32_t CSkillSlotManager::RemainingEffectSeconds(const SkillEffectRecord& effect, uint32_t nowMs) {
    // Signed on the wrapping tick count: an effect past its end has nothing left rather than ~49 days.
    const int32_t elapsed = static_cast<int32_t>(nowMs - effect.startTime);
    if (elapsed < 0) return effect.durationMs / 1000;
    if (static_cast<uint32_t>(elapsed) >= effect.durationMs) return 0;
    return (effect.durationMs - static_cast<uint32_t>(elapsed)) / 1000;
}

std::vector<Line> CSkillSlotManager::ComposeSkillEffectTooltip(const SkillEffectRecord& effect,
                                                               uint32_t nowMs) {
    std::vector<Line> lines;
    const SkillInfo* info = FindSkillInfo(effect.skillId);
    if (!info) return lines;
    lines.push_back({LevelTitle(*info, effect.level), kTooltipPlain});
    if (effect.kind != 144 && effect.kind != 128)
        lines.push_back({Format("%s : %d %s", Text(8009),
                                static_cast<int>(RemainingEffectSeconds(effect, nowMs)), Text(8012)),
                         kTooltipPlain});
    AddIfAny(lines, EffectText(DescribedLevel(*info, effect.level)));
    return lines;
}

std::vector<Line> CSkillSlotManager::ComposeGuildSkillTooltip(uint32_t skillId) const {
    std::vector<Line> lines;
    const SkillInfo* info = IsSpecialId(skillId) ? FindSkillInfo(skillId) : nullptr;
    if (!info) return lines;
    const bool master = IsOwnerGuildMaster();
    const LearnedSkill* learned = FindSkill(skillId);
    bool usable = false;
    if (master) {
        usable = learned && learned->m_Enabled != 0;
    } else if (auto& guildUsable = GetSkillWindowHooks().guildSkillUsable) {
        usable = guildUsable(static_cast<uint16_t>(skillId));
    }
    const int32_t c = usable ? kTooltipPlain : kTooltipUnusable;
    const auto& guildLevel = GuildLevelQuery();
    int level = CappedLevel(GetGuildLevelTier(guildLevel ? guildLevel() : 0));
    const SkillLevelInfo* levelRecord = GetSkillLevelInfo(info, level);
    if (!levelRecord || levelRecord->RequiredLevel() == 0) levelRecord = GetSkillLevelInfo(info, 0);
    lines.push_back({NameOf(*info), c});

    if (const GuildSkillInfo* record =
            g_pGuildSkillInfoTable ? g_pGuildSkillInfoTable->Find(skillId) : nullptr) {
        std::string amount;
        if (usable) {
            if (record->requiredLevel > 0)
                lines.push_back({Format("%s:%d", Text(3048), static_cast<int>(record->requiredLevel)), c});
            if (record->requiredGuildPoints > 0)
                lines.push_back(
                    {Format("%s:%d", Text(1905178), static_cast<int>(record->requiredGuildPoints)), c});
            if (record->requiredMaterialCount > 0)
                lines.push_back({Format("%s:%d %s", Text(1905179),
                                        static_cast<int>(record->requiredMaterialCount), Text(1100003)),
                                 c});
            // The first cost word (byte 16) is the money a use costs.
            if (record->learnCost > 0) {
                FormatThousands(record->learnCost, amount);
                lines.push_back({Format("%s:%s %s", Text(1905187), amount.c_str(), Text(205)), c});
            }
        } else if (record->useCost > 0) {
            // The second cost word (byte 20) is the learn cost.
            const EntityStatRecord* stats = m_pOwner ? m_pOwner->GetStats() : nullptr;
            const bool affordable = stats && stats->m_Money >= record->useCost;
            FormatThousands(record->useCost, amount);
            lines.push_back({Format("%s:%s %s", Text(1905177), amount.c_str(), Text(205)),
                             master ? (affordable ? kTooltipPlain : kTooltipUnmet) : c});
        }
    }

    if (levelRecord) {
        std::string reach;
        const uint32_t duration = levelRecord->DurationMs() / 1000;
        if (duration >= 1) reach = Format("%s:%d %s", Text(8006), static_cast<int>(duration), Text(8012));
        if (info->range > 0) {
            if (!reach.empty()) reach += "   ";
            reach += Format("%s:%dm", Text(8008), static_cast<int>(info->range / 100));
        }
        AddIfAny(lines, reach, c);
        std::string timing;
        const uint32_t cast =
            (static_cast<uint32_t>(levelRecord->CastTimeMs()) + levelRecord->CastTimeMs2()) / 1000;
        const uint32_t cool = levelRecord->CoolDownMs() / 1000;
        if (cast >= 1) timing = Format("%s:%d %s", Text(8003), static_cast<int>(cast), Text(8012));
        if (cool >= 1) {
            if (!timing.empty()) timing += "   ";
            timing += Format("%s:%d %s", Text(8004), static_cast<int>(cool), Text(8012));
        }
        AddIfAny(lines, timing, c);
    }
    AddIfAny(lines, SkillText(levelRecord), c);
    return lines;
}

void CSkillSlotManager::BuildGuildSkillTooltip(uint32_t skillId) const {
    PlaceInInfoBox(ComposeGuildSkillTooltip(skillId));
}

void CSkillSlotManager::BuildSkillTooltip(uint32_t skillId, const LearnedSkill* shown) const {
    PlaceInInfoBox(ComposeSkillTooltip(skillId, shown));
}

void CSkillSlotManager::BuildEffectIconTooltip(uint32_t skillId, int level) const {
    PlaceInInfoBox(ComposeEffectIconTooltip(skillId, level));
}

void BuildSkillEffectTooltip(const SkillEffectRecord& effect) {
    PlaceInInfoBox(CSkillSlotManager::ComposeSkillEffectTooltip(effect, win32::timeGetTime()));
}

void CSkillSlotManager::FormatThousands(uint32_t value, std::string& out) {
    const std::string digits = std::to_string(value);
    out.clear();
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
}
