/*
 * Reads the tutorial script into blocks of conditions and actions and runs them step by step.
 * LoadFromText cuts the text into lines, ParseLine sends each one to the parser for positions,
 * conditions or actions, and a closing brace turns the pending lines into a block. Update then
 * tests the conditions of each block and resumes its actions at nextAction, so a block can wait
 * over many passes. Switches, the quest offset, the area slot and the destination index are shared
 * by all blocks, so an action in one block can change what a later block sees in the same pass.
 */
#include "windows/quest/CTutorialScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/BoundedFileRead.h"
#include "core/ClientLog.h"
#include "core/FloatToInt.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "platform/win32/Module.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/quest/CTutorialMgr.h"
#include "windows/quest/CUITutorialWindows.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"
#include "world/CRegionAttrMap.h"

namespace {

// The sets differ in the quote and the blank. Positions need no quote, and statements split at
// both.
constexpr const char* kTutorialPosDelims = "(,)\r\n ";
constexpr const char* kTutorialStatementDelims = "(,)\r\n \"";
// The blank is not a delimiter here, so MSG("Go north") keeps its text whole. Commas and
// parentheses still end a text: "Go, then" is cut to "Go".
constexpr const char* kTutorialTextDelims = "(,)\r\n\"";

// A strtok-like cursor over a private copy of one line; each token may use its own delimiter set.
class TutorialTokens {
public:
    explicit TutorialTokens(const char* line) {
        // Longer input is cut to fit the buffer, with room left for the terminator.
        const size_t n = strnlen(line, CTutorialScript::kLineSize - 1);
        std::memcpy(m_Buffer, line, n);
        m_Buffer[n] = '\0';
        m_Length = n;
    }
    const char* Next(const char* delims) {
        while (m_Pos < m_Length && std::strchr(delims, m_Buffer[m_Pos])) ++m_Pos;
        // Null means the line is used up, and further calls keep returning null.
        if (m_Pos >= m_Length) return nullptr;
        const size_t start = m_Pos;
        while (m_Pos < m_Length && !std::strchr(delims, m_Buffer[m_Pos])) ++m_Pos;
        // Ends the token in place and steps past its delimiter. Tokens point into m_Buffer, so
        // they stay valid while this object lives, but no longer.
        if (m_Pos < m_Length) m_Buffer[m_Pos++] = '\0';
        return m_Buffer + start;
    }

private:
    char m_Buffer[CTutorialScript::kLineSize];
    size_t m_Length = 0;
    size_t m_Pos = 0;
};

// "%d": leading blanks, a sign, digits; the digits that follow stop at anything else. Out-of-range
// values saturate.
bool TutorialInt(const char* token, int32_t* out) {
    if (!token) return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(token, &end, 10);
    // No digits at all: *out keeps its value. "12abc" is accepted as 12.
    if (end == token) return false;
    *out = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    return true;
}

bool TutorialFloat(const char* token, float* out) {
    if (!token) return false;
    char* end = nullptr;
    const float value = std::strtof(token, &end);
    // Also refuses infinities and NaN, so values too large for a float leave *out as it was.
    if (end == token || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

// An argument token that must be there; a non-number leaves the value at its start value.
bool TutorialArg(TutorialTokens& tokens, const char* delims, int32_t* out) {
    const char* token = tokens.Next(delims);
    if (!token) return false;
    TutorialInt(token, out);
    return true;
}

// One row of the tables that translate script words to numbers; names are compared with exact
// case.
struct TutorialName {
    const char* name;
    int32_t value;
};

// Names that OPEN, CLOSE and IFOPEN accept, with their window ids.
constexpr TutorialName kTutorialWindows[] = {
    {"UITUTOSCREENDLG1", 302},
    {"UITUTOSCREENDLG2", 303},
    {"UITUTOSCREENDLG3", 304},
    {"UITUTOMOUSE", 298},
    {"UITUTOMACROMOUSE", 305},
    {"UITUTOHELPCHANGE", 299},
    {"UITUTOHELPMARK", 300},
    {"UITUTOZERAVWORLD", 301},
    {"INVENTORY", 1},
    {"QUEST", 25},
    {"QUESTTALK", 255},
    {"CHARSTAUS", 313},
    {"WORLDMAP", 76},
    {"SKILL", 14},
    {"CWEPONE", 36},
    {"CINCHANT", 37},
    {"CRANK", 38},
    {"UITUTOSKIP", 312},
    {"UINPCMENU", 170},
};

// The numbers have to agree with RaceIndexOfType, since IFRACE compares the two.
constexpr TutorialName kTutorialRaces[] = {{"HUMAN", 0}, {"ELF", 1},     {"HALFELF", 2},  {"DAN", 3},
                                           {"GIANT", 4}, {"DARKELF", 5}, {"HALFLING", 6}, {"DEKAN", 7}};

// Gives -1 for a null or unknown name. No row in either table uses -1 as its value.
int32_t TutorialLookUp(const TutorialName* table, size_t count, const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(table[i].name, name) == 0) return table[i].value;
    return -1;
}

CPlayer* TutorialPlayer() {
    return CPlayer::GetLocalPlayer();
}

}  // namespace

CTutorialScript::CTutorialScript(CTutorialMgr* owner, bool loadFile) : m_pOwner(owner) {
    // Added to the quest numbers in conditions; a QOFFSET action can replace it later.
    m_QuestOffset = g_pReservedDefTable ? g_pReservedDefTable->GetInt(4, 0) : -1;
    if (!loadFile) return;
    LoadScript();
    // Has to follow LoadScript. While parsing, m_AreaSlot says which list receives POS lines; from
    // here on it says in which area the player stands.
    FixAreaSlot();
}

CTutorialScript::~CTutorialScript() = default;

void CTutorialScript::FixAreaSlot() {
    CPlayer* player = TutorialPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    // Without a player or region map the slot is -1: no rectangle then contains the player, and
    // there is no destination.
    m_AreaSlot = player && regions ? regions->GetArea191Index(player->GetScenePosition()) : -1;
}

void CTutorialScript::LoadScript() {
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const std::string path =
        (textures ? textures->GetProgramFolder() : win32::GetModuleFolder()) + kFolder + kFileName;
    std::string bytes;
    // A file that is too large is refused whole, so no half-read script runs. The other results go
    // on to the parser, for which an empty text means no blocks.
    if (ReadBoundedFileOrLoose(path, kMaxFileBytes, bytes) == BoundedRead::kTooLarge) {
        ClientLog("tutorial script: %s is larger than %zu bytes; refused", kFileName, kMaxFileBytes);
        return;
    }
    LoadFromText(bytes);
}

void CTutorialScript::LoadFromText(std::string_view text) {
    char line[kLineSize];
    size_t pos = 0;
    while (pos < text.size()) {
        size_t n = 0;
        // Takes one line including its newline, but at most kLineSize - 1 characters. The rest of
        // a longer line is then parsed as a line of its own.
        while (pos < text.size() && n < kLineSize - 1) {
            const char c = text[pos++];
            line[n++] = c;
            if (c == '\n') break;
        }
        line[n] = '\0';
        ParseLine(line);
    }
}

void CTutorialScript::ParseLine(const char* line) {
    // The first character alone decides what a line is, so statements have to start in the first
    // column. A line starting with a blank or an apostrophe is skipped.
    switch (line[0]) {
        case '\0':
        case '\n':
        case '\r':
        case ' ':
        case '\'':
            return;
        case '@': {
            if (line[1] == '\0') return;
            const int slot = line[1] - '0';
            // "@2" selects slot 2; anything that is not a valid slot digit selects 0.
            m_AreaSlot = slot >= 0 && slot < kAreaSlots ? slot : 0;
            return;
        }
        case '{':
            // Mode 0, for POS lines, holds until the first opening brace. Nothing here returns to
            // it, so positions belong at the top of the script.
            m_ParseMode = 1;
            return;
        case '[':
            m_ParseMode = 2;
            return;
        case ']':
            return;
        case '}': {
            // Beyond the limit the block is dropped, but the pending lines are cleared all the
            // same, so they do not run into the next block.
            if (m_Blocks.size() < kMaxBlocks) {
                TutorialBlock block;
                block.conditions = m_PendingConditions;
                block.actions = m_PendingActions;
                m_Blocks.push_back(std::move(block));
            } else {
                ClientLogOnce("tutorial-blocks",
                              "tutorial script: more than %zu blocks; the rest are dropped", kMaxBlocks);
            }
            m_PendingConditions.clear();
            m_PendingActions.clear();
            return;
        }
        default:
            break;
    }
    if (m_ParseMode == 0)
        ParsePosLine(line);
    else if (m_ParseMode == 1)
        ParseConditionLine(line);
    else
        ParseActionLine(line);
}

void CTutorialScript::ParsePosLine(const char* line) {
    TutorialTokens tokens(line);
    const char* keyword = tokens.Next(kTutorialPosDelims);
    if (!keyword || std::strcmp(keyword, "POS") != 0) return;
    int32_t v[4];
    for (int32_t& value : v)
        if (!TutorialInt(tokens.Next(kTutorialPosDelims), &value)) return;
    // Opposite corners may come in either order: 300, 50, 100, 80 gives x from 100 to 300 and z
    // from 50 to 80.
    TutorialPosRect rect{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                         std::max(v[1], v[3])};
    const int slot = m_AreaSlot >= 0 && m_AreaSlot < kAreaSlots ? m_AreaSlot : 0;
    const auto add = [this](int s, const TutorialPosRect& r) {
        // Rectangles beyond kMaxRects are dropped without a message; the numbers of the earlier
        // ones do not change.
        if (m_PosRects[s].size() < kMaxRects) m_PosRects[s].push_back(r);
    };
    add(slot, rect);
    // A position for slot 0 is copied to the other three areas below. IFPOS and DEST use an index
    // into the list of the player's area, so the copies let one number mean the same place in
    // each.
    if (slot != 0) return;
    // The other areas lie one map step east, north, or both; saturated so far rectangles stay ordered.
    const auto shifted = [](int32_t v, int32_t by) {
        const int64_t s = static_cast<int64_t>(v) + by;
        return static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
    };
    TutorialPosRect east = rect, north = rect;
    east.x1 = shifted(rect.x1, kSlotShift);
    east.x2 = shifted(rect.x2, kSlotShift);
    north.z1 = shifted(rect.z1, -kSlotShift);
    north.z2 = shifted(rect.z2, -kSlotShift);
    TutorialPosRect both = east;
    both.z1 = north.z1;
    both.z2 = north.z2;
    add(1, east);
    add(2, north);
    add(3, both);
}

// Stores one condition for the block being read. Unknown keywords, missing arguments and lines
// beyond kMaxBlockLines add nothing, so the block is later tested without them.
void CTutorialScript::ParseConditionLine(const char* line) {
    if (m_PendingConditions.size() >= kMaxBlockLines) return;
    TutorialTokens tokens(line);
    const char* keyword = tokens.Next(kTutorialStatementDelims);
    if (!keyword) return;
    const char* d = kTutorialStatementDelims;
    TutorialCondition c;
    bool ok = true;
    if (std::strcmp(keyword, "IFPOS") == 0 || std::strcmp(keyword, "IFNPOS") == 0) {
        // The third letter tells the two keywords apart: 'N' in IFNPOS, 'P' in IFPOS.
        c.kind = keyword[2] == 'N' ? kIfNPos : kIfPos;
        ok = TutorialArg(tokens, d, &c.A);
    } else if (std::strcmp(keyword, "IFPQUEST") == 0) {
        c.kind = kIfPQuest;
        ok = TutorialArg(tokens, d, &c.A);
    } else if (std::strcmp(keyword, "IFNPQUEST") == 0) {
        c.kind = kIfNPQuest;
        ok = TutorialArg(tokens, d, &c.A);
    } else if (std::strcmp(keyword, "IFNCQUEST") == 0) {
        c.kind = kIfNCQuest;
        ok = TutorialArg(tokens, d, &c.A);
    } else if (std::strcmp(keyword, "IFCQUEST") == 0) {
        c.kind = kIfCQuest;
        ok = TutorialArg(tokens, d, &c.A);
    } else if (std::strcmp(keyword, "IFSUBQUEST") == 0 || std::strcmp(keyword, "IFCSUBQ") == 0) {
        c.kind = keyword[2] == 'S' ? kIfSubQuest : kIfCSubQ;
        // The quest number comes first and goes to B, the sub-quest goes to A. EvaluateCondition
        // relies on this when it builds the quest id.
        ok = TutorialArg(tokens, d, &c.B) && TutorialArg(tokens, d, &c.A);
    } else if (std::strcmp(keyword, "IFSWITCH") == 0) {
        c.kind = kIfSwitch;
        // Here the switch index is in B and the value in A, the reverse of the SWITCH action.
        ok = TutorialArg(tokens, d, &c.B) && TutorialArg(tokens, d, &c.A);
    } else if (std::strcmp(keyword, "IFOPEN") == 0) {
        c.kind = kIfOpen;
        const char* name = tokens.Next(d);
        ok = name && TutorialArg(tokens, d, &c.B);
        // An unknown window name still gives a condition, with A at -1, whereas OPEN and CLOSE
        // drop such a line.
        c.A = WindowIdByName(name);
    } else if (std::strcmp(keyword, "IFPAUSE") == 0 || std::strcmp(keyword, "IFWEAPON") == 0 ||
               std::strcmp(keyword, "IFARROW") == 0) {
        c.kind = keyword[2] == 'P' ? kIfPause : keyword[2] == 'W' ? kIfWeapon : kIfArrow;
        ok = TutorialArg(tokens, d, &c.A);
    } else if (std::strcmp(keyword, "ALWAYS") == 0) {
        c.kind = kAlways;
    } else if (std::strcmp(keyword, "IFRACE") == 0) {
        c.kind = kIfRace;
        const char* race = tokens.Next(d);
        ok = race && TutorialArg(tokens, d, &c.B);
        c.A = RaceIndexByName(race);
    } else if (std::strcmp(keyword, "IFKILLMON") == 0) {
        c.kind = kIfKillMon;
        // The count is written first but converted last, once the other arguments are known to be
        // there. The token remains readable, because later calls change only the bytes behind it.
        const char* count = tokens.Next(d);
        ok = count && TutorialArg(tokens, d, &c.B) && TutorialArg(tokens, d, &c.A);
        if (ok) TutorialFloat(count, &c.C);
    } else {
        return;
    }
    if (ok) m_PendingConditions.push_back(c);
}

// Stores one action for the block being read, under the same limit as conditions. Names of targets
// and pictures stay text until the action runs.
void CTutorialScript::ParseActionLine(const char* line) {
    if (m_PendingActions.size() >= kMaxBlockLines) return;
    TutorialTokens tokens(line);
    const char* keyword = tokens.Next(kTutorialStatementDelims);
    if (!keyword) return;
    const char* d = kTutorialStatementDelims;
    TutorialAction a;
    a.Text = line;
    bool ok = true;
    // Replaces the default text, which is the whole line, with the next token. Without a token the
    // action is dropped.
    const auto text = [&tokens, &a](const char* delims) {
        const char* token = tokens.Next(delims);
        if (token) a.Text = token;
        return token != nullptr;
    };
    static constexpr struct {
        const char* keyword;
        int32_t kind;
    } kPlain[] = {{"REWIND", kRewind}, {"RESETSUB", kResetSub}, {"PAUSE", kPause}, {"PLAY", kPlay}},
      kOneNumber[] = {{"DEST", kDest},
                      {"NAVI", kNavi},
                      {"PAUSEMSG", kPauseMsg},
                      {"SETMSG", kSetMsg},
                      {"QOFFSET", kQOffset}},
      kOneText[] = {{"MACRO", kMacro}, {"MOUSE", kMouse}, {"TITLE", kTitle}};
    if (std::strcmp(keyword, "MSG") == 0) {
        a.kind = kMsg;
        ok = text(kTutorialTextDelims);
    } else if (std::strcmp(keyword, "TEXT") == 0) {
        a.kind = kText;
        ok = TutorialArg(tokens, kTutorialTextDelims, &a.A);
    } else if (std::strcmp(keyword, "SWITCH") == 0) {
        a.kind = kSwitch;
        ok = TutorialArg(tokens, d, &a.A) && TutorialArg(tokens, d, &a.B);
    } else if (std::strcmp(keyword, "OPEN") == 0 || std::strcmp(keyword, "CLOSE") == 0) {
        a.kind = keyword[0] == 'O' ? kOpen : kClose;
        a.A = WindowIdByName(tokens.Next(d));
        ok = a.A != -1;
    } else if (std::strcmp(keyword, "PIC") == 0) {
        a.kind = kPic;
        // PIC takes the file, the dialog number and the mode, in that order.
        ok = text(d) && TutorialArg(tokens, d, &a.A) && TutorialArg(tokens, d, &a.B);
    } else if (std::strcmp(keyword, "WAIT") == 0) {
        a.kind = kWait;
        ok = TutorialArg(tokens, d, &a.A);
        // The script gets the time of one frame in eight, so the time is divided by eight:
        // WAIT(4000) counts down from 500. Values below 8 become 0 or less and do not wait.
        a.A >>= 3;
        // B keeps the full time, because A is counted down while waiting.
        a.B = a.A;
    } else if (std::strcmp(keyword, "BOX") == 0) {
        a.kind = kBox;
        ok = TutorialArg(tokens, d, &a.A) && TutorialArg(tokens, d, &a.B) && text(d);
    } else {
        // The remaining keywords share three shapes: no argument, one number or one text. A new
        // action of such a shape needs just a table row here and a case in ExecuteAction.
        bool found = false;
        for (const auto& k : kPlain)
            if (std::strcmp(keyword, k.keyword) == 0) a.kind = k.kind, found = true;
        for (const auto& k : kOneNumber)
            if (std::strcmp(keyword, k.keyword) == 0)
                a.kind = k.kind, found = true, ok = TutorialArg(tokens, d, &a.A);
        for (const auto& k : kOneText)
            if (std::strcmp(keyword, k.keyword) == 0) a.kind = k.kind, found = true, ok = text(d);
        if (!found) return;
    }
    if (ok) m_PendingActions.push_back(std::move(a));
}

int32_t CTutorialScript::WindowIdByName(const char* name) {
    return TutorialLookUp(kTutorialWindows, std::size(kTutorialWindows), name);
}

int32_t CTutorialScript::RaceIndexByName(const char* name) {
    return TutorialLookUp(kTutorialRaces, std::size(kTutorialRaces), name);
}

int32_t CTutorialScript::RaceIndexOfType(uint32_t typeWord) {
    // Each race has one bit in the second byte. 0x0412 is masked to 0x0400 and gives 2; no bit or
    // several bits give 100, which matches no race.
    switch (typeWord & 0xFF00) {
        case 0x100:
            return 0;
        case 0x200:
            return 1;
        case 0x400:
            return 2;
        case 0x800:
            return 3;
        case 0x1000:
            return 4;
        case 0x2000:
            return 5;
        case 0x4000:
            return 6;
        case 0x8000:
            return 7;
        default:
            return 100;
    }
}

void CTutorialScript::SetSwitch(int32_t index, int32_t value) {
    if (index < 0 || index > 255) return;
    // Only the low byte is kept, and TestSwitch cuts its value the same way. A switch set to 300
    // holds 44 and answers to both numbers.
    m_Switches[index] = static_cast<uint8_t>(value);
}

bool CTutorialScript::TestSwitch(int32_t index, int32_t value) const {
    return index >= 0 && index <= 255 && m_Switches[index] == static_cast<uint8_t>(value);
}

D3DXVECTOR3 CTutorialScript::GetDestinationPos() const {
    // DEST stores its number unchecked, so the range is checked here. The slot matters too, since
    // each area has its own list.
    if (m_AreaSlot < 0 || m_AreaSlot >= kAreaSlots || m_DestIndex < 0 ||
        static_cast<size_t>(m_DestIndex) >= m_PosRects[m_AreaSlot].size())
        return D3DXVECTOR3(-1.0f, -1.0f, -1.0f);
    const TutorialPosRect& r = m_PosRects[m_AreaSlot][m_DestIndex];
    // 64-bit arithmetic, because the distance between two int32 edges may not fit in an int32. For
    // x from 100 to 300 the centre is 200.
    const int64_t x = r.x1 + (static_cast<int64_t>(r.x2) - r.x1) / 2;
    const int64_t z = r.z1 + (static_cast<int64_t>(r.z2) - r.z1) / 2;
    return D3DXVECTOR3(static_cast<float>(x), 6000.0f, static_cast<float>(z));
}

bool CTutorialScript::IsInPosRect(int32_t index) const {
    // A bad index, an unknown area or no player counts as outside, so IFPOS fails and IFNPOS
    // holds.
    if (m_AreaSlot < 0 || m_AreaSlot >= kAreaSlots || index < 0 ||
        static_cast<size_t>(index) >= m_PosRects[m_AreaSlot].size())
        return false;
    const CPlayer* player = TutorialPlayer();
    if (!player) return false;
    const D3DXVECTOR3& p = player->GetScenePosition();
    // Compares x and z; the player's height plays no part.
    return m_PosRects[m_AreaSlot][index].Contains(p.x, p.z);
}

bool CTutorialScript::EvaluateCondition(const TutorialCondition& c) const {
    QuestSystemManager& quests = QuestSystemManager::Instance();
    // Quest numbers in the script are relative: with an offset of 1000, IFPQUEST(5) asks for quest
    // 1005. The sum is made in 64 bits and then clamped, so it cannot overflow. Other kinds of
    // condition ignore the result.
    const int64_t questId64 =
        static_cast<int64_t>(m_QuestOffset) +
        (c.kind == kIfSubQuest || c.kind == kIfCSubQ || c.kind == kIfKillMon ? c.B : c.A);
    const int32_t questId = static_cast<int32_t>(std::clamp<int64_t>(questId64, INT32_MIN, INT32_MAX));
    switch (c.kind) {
        case kIfPos:
            return IsInPosRect(c.A);
        case kIfNPos:
            return !IsInPosRect(c.A);
        case kAlways:
            return true;
        case kIfPQuest:
        case kIfNPQuest: {
            bool active = false;
            for (const auto& quest : quests.GetActiveQuests())
                if (quest && quest->GetQuestId() == questId) active = true;
            // One search serves both keywords: IFPQUEST wants the quest to be active, IFNPQUEST
            // wants it not to be.
            return active == (c.kind == kIfPQuest);
        }
        case kIfCQuest:
            return quests.IsQuestCompleted(questId);
        case kIfNCQuest:
            return !quests.IsQuestCompleted(questId);
        case kIfSubQuest:
            // Reads the done flags that a RESETSUB action clears, while IFCSUBQ below asks the
            // active quest itself.
            return quests.IsSubQuestDoneFlagSet(questId, c.A);
        case kIfSwitch:
            return TestSwitch(c.B, c.A);
        case kIfCSubQ: {
            const QuestSystem* quest = quests.FindActiveQuest(questId);
            return quest && quest->IsSubQuestComplete(c.A);
        }
        case kIfOpen: {
            const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
            // The second argument is the wanted state, so IFOPEN(QUEST,0) holds while the window
            // is closed. Without a window manager neither form holds.
            return windows && windows->IsWindowOpen(c.A) == (c.B != 0);
        }
        case kIfPause:
            return m_pOwner && m_pOwner->IsPaused() == (c.A != 0);
        case kIfKillMon:
            // Tests for the exact count, not for at least that many.
            return quests.GetLastKillCount(questId, static_cast<uint8_t>(c.A)) == FloatToInt(c.C);
        case kIfRace: {
            const CPlayer* player = TutorialPlayer();
            const int32_t race = player ? RaceIndexOfType(player->GetID().m_Type) : 100;
            // With a non-zero B the player has to be of race A; with 0 the player has to be of
            // another race. Without a player the race is 100, so the second form holds.
            return (c.A != race) != (c.B != 0);
        }
        case kIfWeapon:
        case kIfArrow: {
            const CPlayer* player = TutorialPlayer();
            const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
            // A missing player or slot manager counts as empty-handed, so IFWEAPON(0) holds then.
            const bool held = slots && slots->GetItem(0, c.kind == kIfWeapon ? 5 : 13) != nullptr;
            return held == (c.A != 0);
        }
        default:
            return false;
    }
}

// One pass over the blocks in script order. An effect of an earlier block, such as a changed
// switch, is seen by later blocks in the same pass.
void CTutorialScript::Update(double elapsedSeconds) {
    bool allHeld = true;
    for (TutorialBlock& block : m_Blocks) {
        for (const TutorialCondition& condition : block.conditions) {
            allHeld = EvaluateCondition(condition);
            if (!allHeld) break;
        }
        if (!allHeld) continue;
        // Resumes where the last pass stopped. With MSG, WAIT, CLOSE the first pass shows the
        // message and stops at 1; when the wait is over, CLOSE runs and nextAction becomes 3. From
        // then on the loop has nothing to do, so a block without REWIND runs once.
        for (size_t i = static_cast<size_t>(std::max(block.nextAction, 0)); i < block.actions.size(); ++i) {
            bool rewind = false;
            // A false result leaves nextAction in place, so the same action is tried again on the
            // next pass, provided the conditions hold.
            if (!ExecuteAction(block.actions[i], rewind, elapsedSeconds)) break;
            // A REWIND at the end of a block makes it start over from its first action on the next
            // pass.
            block.nextAction = rewind ? 0 : block.nextAction + 1;
        }
    }
}

bool CTutorialScript::ExecuteAction(TutorialAction& a, bool& rewind, double elapsedSeconds) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    switch (a.kind) {
        case kMsg:
            ShowNotice(a.Text);
            return true;
        case kText:
            ShowNotice(GameText(a.A));
            return true;
        case kSwitch:
            SetSwitch(a.A, a.B);
            return true;
        case kRewind:
            rewind = true;
            return true;
        case kResetSub:
            QuestSystemManager::Instance().ResetSubQuestDoneFlags();
            return true;
        case kPause:
        case kPlay:
            // This sets a flag and does not stop the script, so a later PLAY can still be reached.
            if (m_pOwner) m_pOwner->SetPaused(a.kind == kPause);
            return true;
        case kWait:
            if (a.A > 0) {
                const double ms = elapsedSeconds * 1000.0;
                // At 20 ms per frame, WAIT(4000) loses 20 of its 500 on each pass: 25 passes, or
                // 200 frames, make 4000 ms. A negative, non-finite or huge time takes away all
                // that is left and so ends the wait.
                a.A -= std::isfinite(ms) && ms >= 0.0 && ms < 1e9 ? static_cast<int32_t>(ms) : a.A;
                // Returns false even when the time has just run out; the block goes on with the
                // next pass.
                return false;
            }
            // Restores the full time, so that the wait works again after a REWIND.
            a.A = a.B;
            return true;
        case kOpen:
            if (windows) windows->OpenWindowById(a.A, 0);
            return true;
        case kClose:
            if (windows) windows->CloseWindowById(a.A);
            return true;
        case kPic:
            if (m_pOwner) m_pOwner->ShowPicture(a.A, a.Text, a.B);
            return true;
        case kBox:
            if (m_pOwner) m_pOwner->SetBox(a.A, a.B, a.Text);
            return true;
        case kDest:
            m_DestIndex = a.A;
            return true;
        case kNavi:
            if (m_pOwner) m_pOwner->SetNavigate(a.A != 0);
            return true;
        case kPauseMsg:
            if (m_pOwner) m_pOwner->ShowPauseMessage(a.A != 0);
            return true;
        case kMacro:
            if (m_pOwner) m_pOwner->StartMacro(a.Text);
            return true;
        case kMouse:
            if (m_pOwner) m_pOwner->SetMouseAnimation(a.Text);
            return true;
        case kTitle:
            if (m_pOwner) m_pOwner->SetTitle(a.Text);
            return true;
        case kSetMsg:
            SetWorldMessages(a.A);
            return true;
        case kQOffset:
            // Applies to each condition evaluated after this, including those of later blocks in
            // the same pass.
            m_QuestOffset = a.A;
            return true;
        default:
            // A kind without a case stops its block at this action.
            return false;
    }
}

void CTutorialScript::ShowNotice(const std::string& text) {
    // Placement and colour are set once, when the displayer is first found. It is placed 40 above
    // the m_Y that window 136 has at that moment and does not follow later moves.
    if (!m_pNoticeDisplay) {
        CMainInterface* main = CMainInterface::GetInstance();
        m_pNoticeDisplay = main ? main->GetNoticeDisplayer(1) : nullptr;
        if (!m_pNoticeDisplay) return;
        const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        const CUIBase* questDialog = windows ? windows->FindWindowById(136) : nullptr;
        if (questDialog) m_pNoticeDisplay->SetPlacement(questDialog->m_Y - 40, 0, 1);
        m_pNoticeDisplay->SetColour(255, 192, 0);
    }
    // Checked after the setup, so an empty text shows nothing but still prepares the displayer.
    if (text.empty()) return;
    m_pNoticeDisplay->ShowText(text, 6.0f, 6);
}

void CTutorialScript::SetWorldMessages(int32_t which) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    auto* world = windows
                      ? dynamic_cast<CUITutorialWorld*>(windows->FindWindowById(CUITutorialWorld::kWindowId))
                      : nullptr;
    if (!world) return;
    // Both lists are emptied before the number is checked, so a number outside the table leaves
    // them blank.
    world->ClearList(CUITutorialWorld::kUpperList);
    world->ClearList(CUITutorialWorld::kLowerList);
    static constexpr struct {
        // First and last text numbers for each list; the argument of SETMSG selects the row.
        // SETMSG(2) fills the upper list from text 1447 and the lower one from 1451 to 1453.
        int32_t upperFirst, upperLast, lowerFirst, lowerLast;
    } kSets[] = {{1920001, 1920019, 1920021, 1920039},
                 {1447, 1447, 1448, 1450},
                 {1447, 1447, 1451, 1453},
                 {1447, 1447, 1454, 1456}};
    if (which < 0 || which >= static_cast<int32_t>(std::size(kSets))) return;
    world->FillListFromTexts(CUITutorialWorld::kUpperList, kSets[which].upperFirst, kSets[which].upperLast);
    world->FillListFromTexts(CUITutorialWorld::kLowerList, kSets[which].lowerFirst, kSets[which].lowerLast);
}
