/*
 * Lists one skill's costs, times, next-level demands and script text in an explain window.
 * SetSkill, or the pair in m_Values, names the skill and level; Show reads the local player's
 * figures, and ComposeSkillRows writes the rows before the frame is fitted to them. The row code
 * is static and takes the player figures as a parameter, so it depends on no window state. Draw
 * looks the skill up again for its title and icon.
 */
#include "windows/market/CSkillExplain.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "windows/market/ExplainScriptText.h"

namespace {

constexpr int32_t kSkillPlain = 13;
constexpr int32_t kSkillUnmet = 14;

std::string SkillFormat(const char* format, ...) ZERAV_PRINTF(1, 2);
std::string SkillFormat(const char* format, ...) {
    // Longer results are cut at 511 characters; a formatting error gives an empty string.
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buffer);
}

void SkillRow(CUIControlListBox& box, const std::string& text, int32_t colour) {
    box.AddText(text.c_str(), colour, 0, 15, 0, 0, 2);
}

// Only these kinds show a cost; for the others the row is still added, but blank.
bool SkillCostKind(uint8_t kind) {
    return kind == 3 || kind == 5 || kind == 144;
}

std::string SkillName(const SkillInfo& skill) {
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // still read correctly.
    return std::string(skill.textA, strnlen(skill.textA, sizeof skill.textA));
}

}  // namespace

CSkillExplain::CSkillExplain(CUIWindowMgr* windows)
    : CExplainWindow(kWindowId, windows, kLayoutFile, kControlCount) {}

CSkillExplain::~CSkillExplain() = default;

CSkillExplain* CSkillExplain::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CSkillExplain*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CSkillExplain::SetSkill(int32_t skillId, int32_t level) {
    m_SkillId = skillId;
    m_Level = level;
    // Copied into m_Values as well, because Show takes the pair from there and would otherwise
    // overwrite this choice with an older one.
    m_Values[0] = skillId;
    m_Values[1] = level;
}

SkillExplainPlayer CSkillExplain::ReadLocalPlayer(int32_t skillId) {
    SkillExplainPlayer values;
    CPlayer* player = CPlayer::GetLocalPlayer();
    // Without a player the defaults stand: level 0, not learned, no bonus.
    if (!player) return values;
    if (const EntityStatRecord* stats = player->GetStats()) values.level = stats->m_Level;
    const CSkillSlotManager* skills = player->GetSkillSlotManager();
    if (const LearnedSkill* learned = skills ? skills->FindSkill(static_cast<uint32_t>(skillId)) : nullptr) {
        values.learned = true;
        values.bonus = learned->m_BonusLevel;
    }
    return values;
}

bool CSkillExplain::ComposeSkillRows(CUIControlListBox& box, int32_t skillId, int32_t level,
                                     const SkillExplainPlayer& player) {
    const SkillInfo* skill = skillId >= 0 ? FindSkillInfo(static_cast<uint32_t>(skillId)) : nullptr;
    if (!skill) {
        box.Clear();
        return false;
    }
    return ComposeSkillRowsFor(box, *skill, level, player);
}

bool CSkillExplain::ComposeSkillRowsFor(CUIControlListBox& box, const SkillInfo& skillInfo, int32_t level,
                                        const SkillExplainPlayer& player) {
    box.Clear();
    const SkillInfo* skill = &skillInfo;
    // Bonus levels move the row that is shown: level 2 with bonus 1 shows entry 3. Level 5 with
    // bonus 2 gives 7, past kLastShownLevel, and leaves the list empty.
    const int row = level + player.bonus;
    if (row < 0 || row > kLastShownLevel) return false;
    const SkillLevelInfo& info = skill->levels[row];

    SkillRow(box,
             SkillCostKind(skill->kind) ? SkillFormat("%s:%d", GameText(8001), info.Cost()) : std::string(),
             kSkillPlain);
    if (info.SecondValue() != 0)
        SkillRow(box, SkillFormat("%s:%d", GameText(8007), info.SecondValue()), kSkillPlain);

    std::string timing;
    // Whole units only, and a zero leaves the part out: 1500 shows 1, while 900 shows nothing.
    // Range works the same way by hundreds, so 250 shows 2.
    if (const uint32_t seconds = info.LongTime(0) / 1000; seconds > 0)
        timing = SkillFormat("%s:%u", GameText(8006), seconds);
    if (const int32_t metres = skill->range / 100; metres > 0)
        timing += SkillFormat("   %s:%dm", GameText(8008), metres);
    if (!timing.empty()) SkillRow(box, timing, kSkillPlain);

    std::string duration;
    // Added before dividing, so 600 and 600 show 1 where separate divisions would show 0.
    const int32_t t = (info.ShortTime(0) + info.ShortTime(1)) / 1000;
    const uint32_t u = info.LongTime(1) / 1000;
    if (t > 0) duration = SkillFormat("%s:%d", GameText(8003), t);
    if (u > 0) duration += (t > 0 ? "   " : "") + SkillFormat("%s:%u", GameText(8004), u);
    if (!duration.empty()) SkillRow(box, duration, kSkillPlain);

    if (level <= kLastLevelWithNext) {
        // A skill not yet learned asks for entry 0, a learned one for the entry after its level.
        const int next = player.learned ? level + 1 : 0;
        const SkillLevelInfo* coming = GetSkillLevelInfo(skill, next);
        if (coming && coming->RequiredLevel() != 0) {
            const int32_t required = coming->RequiredLevel();
            SkillRow(box, SkillFormat("%s : %d", GameText(8013), required),
                     required > player.level ? kSkillUnmet : kSkillPlain);
            // The demand is read without the bonus and the title with it: learned level 2 with
            // bonus 1 takes the required level from entry 3 and the title from entry 4.
            const SkillLevelInfo* titled =
                player.bonus > 0 ? GetSkillLevelInfo(skill, next + player.bonus) : coming;
            if (titled)
                SkillRow(box, SkillFormat("%s : %s", GameText(8010), titled->Title().c_str()), kSkillPlain);
        }
    }
    SkillRow(box, "\n", kSkillPlain);

    const std::string file = info.ScriptFile();
    std::string text;
    // Names of four characters or fewer are taken as no script. The text is added directly, not
    // through SkillFormat, so its 512-byte limit does not apply.
    if (file.size() > 4 && LoadExplainScriptText(ExplainScriptPath(ExplainScriptFolder::kSkill, file),
                                                 ExplainScriptFolder::kSkill, text)) {
        SkillRow(box, text, kSkillPlain);
        SkillRow(box, "\n", kSkillPlain);
    }
    return true;
}

void CSkillExplain::Show() {
    CUIBase::Show();
    if (m_Values[0] != -1) SetSkill(m_Values[0], m_Values[1]);
    CUIControlListBox* box = GetListBox();
    if (!box) {
        RequestClose();
        return;
    }
    // The frame is fitted only when rows were composed.
    if (ComposeSkillRows(*box, m_SkillId, m_Level, ReadLocalPlayer(m_SkillId))) FitToRows();
}

void CSkillExplain::Hide() {
    CUIBase::Hide();
    // Both the fields and m_Values are reset, so the next Show does not bring back this skill.
    m_SkillId = -1;
    m_Level = 0;
    m_Values[0] = -1;
    m_Values[1] = -1;
}

void CSkillExplain::Draw() {
    const SkillInfo* skill = m_SkillId >= 0 ? FindSkillInfo(static_cast<uint32_t>(m_SkillId)) : nullptr;
    // An unknown skill draws nothing at all, not even the frame.
    if (!skill || !m_pFrame) return;
    DrawFrameAndControls(SkillName(*skill));
    if (const CUITextureMgr* textures = CUITextureMgr::GetInstance())
        DrawAtControl(textures->GetSkillIconTexture(static_cast<uint32_t>(m_SkillId)), GetControl(kIcon));
}
