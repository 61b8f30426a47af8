/*
 * Turns a typed chat line into a command: the constructor fills a word-to-id map from a fixed
 * table, and ExecuteCommand takes the first word, finds its id, checks it against the local
 * player's grade and hands the rest of the line to the handler of that id's family. The handlers
 * share one Arguments object, whose read position moves forward with each token, so the order in
 * which they read matters. Portal warps and the dump of the command table are carried out here.
 * The free functions at the top give handlers the local player, table texts and chat output.
 */
#include "windows/chat/CSlashCommandMgr.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "platform/win32/Paths.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/SlashCommandSupport.h"
#include "windows/npc/PortalWarps.h"
#include "world/SceneGraphClass.h"

namespace {

// One row of the command table: a text id (or a literal word) and the command id it selects.
struct SlashRow {
    int32_t textId;
    // Null marks a row whose word comes from the text table; when set, textId is ignored.
    const char* literal;
    int32_t command;
};

constexpr SlashRow T(int32_t textId, int32_t command) {
    return {textId, nullptr, command};
}
constexpr SlashRow L(const char* word, int32_t command) {
    return {0, word, command};
}

// Insertion order matters: a word that two rows give keeps the id of the first.
// clang-format off
constexpr SlashRow kSlashRows[] = {
    T(100001, 0),
    T(100058, 1), T(100059, 1), T(100060, 1),
    T(100002, 2), T(100003, 2), T(100004, 2), T(100005, 2), T(100006, 2),
    T(100007, 3), T(100008, 3), T(100009, 3), T(100010, 3), T(100011, 3),
    T(100012, 4), T(100013, 4), T(100014, 4), T(100015, 4), T(100016, 4),
    T(100071, 5), T(100072, 5), T(100073, 5), T(100074, 5), T(100075, 5), T(100076, 5),
    T(100077, 6),
    T(100067, 7), T(100068, 7), T(100069, 7), T(100070, 7),
    T(100022, 8), T(100023, 8), T(100024, 8), T(100025, 8), T(100026, 8), T(100027, 8),
    T(100028, 9), T(100029, 9), T(100030, 9), T(100031, 9),
    T(100032, 10), T(100033, 10), T(100034, 10), T(100035, 10), T(100036, 10), T(100037, 10),
    T(100038, 11), T(100039, 11), T(100040, 11),
    T(100041, 12), T(100042, 12), T(100043, 12), T(100044, 12), T(100045, 12),
    T(100046, 13), T(100047, 13), T(100048, 13), T(100049, 13), T(100050, 13), T(100051, 13),
    T(100052, 14), T(100053, 14), T(100054, 14), T(100055, 14), T(100056, 14),
    // Command 15 repeats command 14's words, so it is reached by no word of its own.
    T(100052, 15), T(100053, 15), T(100054, 15), T(100055, 15), T(100056, 15),
    T(110001, 44), T(110044, 44),
    T(110002, 58),
    T(110003, 37), T(110039, 37), T(110004, 37),
    T(110032, 36), T(110051, 36),
    T(110005, 39), T(110019, 39),
    T(110070, 62), T(110047, 62),
    T(110006, 59), T(110016, 59),
    T(110007, 66), T(110017, 66),
    T(110095, 47),
    T(110008, 77), T(110045, 77),
    T(110009, 78), T(110046, 78),
    T(110010, 74), T(110050, 74),
    T(110011, 48), T(110043, 48),
    T(110012, 94), T(110042, 94),
    T(110026, 33),
    T(110041, 34),
    T(110027, 41),
    T(110038, 42),
    T(100085, 43),
    T(110028, 60),
    T(110029, 97), T(110049, 97),
    T(110071, 40), T(110048, 40),
    T(110031, 61),
    T(110024, 101), T(110090, 101),
    T(110072, 102), T(110073, 102),
    T(110076, 103), T(110077, 103),
    T(110078, 104), T(110079, 104),
    T(110074, 105), T(110075, 105),
    T(130000, 26),
    T(130001, 28),
    T(130002, 29),
    T(130003, 30),
    T(110084, 27),
    T(130005, 51),
    T(130006, 45),
    T(130007, 52),
    T(130008, 31),
    T(110085, 32), T(110092, 32),
    T(120001, 100),
    T(110052, 38), T(110091, 38),
    T(110053, 63),
    T(110054, 106),
    T(130014, 57), T(130014, 57), T(130014, 57), T(130014, 57),
    T(110061, 64), T(110088, 64),
    T(110062, 65), T(110089, 65),
    T(110063, 66),
    T(110064, 35), T(110086, 35),
    T(110065, 67), T(110087, 67),
    T(110067, 68),
    T(110080, 69), T(110081, 69),
    T(110082, 70), T(110083, 70),
    T(130018, 71),
    T(110098, 72), T(110099, 72),
    T(1900029, 98), T(110100, 98),
    T(130012, 53),
    T(130013, 54),
    T(130011, 55),
    T(130010, 56),
    T(130014, 57),
    T(110057, 110),
    T(110059, 111),
    T(110058, 112), T(110060, 112),
    T(1300015, 16),
    T(130016, 75), T(110093, 75),
    T(130017, 76), T(110094, 76),
    T(110096, 73),
    T(110101, 79),
    T(110102, 80),
    T(110103, 81),
    T(110104, 95),
    L("teleportal", 113),
    L("teleportalauto", 114),
    L("sysvocinfo", 107),
    L("screenfontsize", 108),
    L("createeffect", 17),
    L("viewani", 18),
    L("printf_cmd", 115),
    L("localteleportal", 19),
    L("cameratest", 82),
    L("cameraold", 83),
    L("tuto", 20),
    L("chwinmode", 21),
    L("minioffset", 23),
    L("setminimap", 24),
    L("mypos", 22),
    L("presentring", 84),
    L("console", 89),
    L("usekeymoving", 85),
    L("seteventlevel", 49),
    L("guildwarequal", 86),
    L("guildwarblocking", 87),
    L("petwinstat", 88),
    L("partyout", 90),
    L("initui", 91),
    L("statuereset", 92),
};
// clang-format on

// The command families, each with its handler.
enum class SlashFamily : uint8_t { Player, Movement, Display, NamedPlayer, Switches, TableDump };

// Expects an id from 0 to kLastCommand, since the array is indexed without a check; ExecuteCommand
// refuses anything else first. The table is built once, on the first call.
SlashFamily FamilyOf(int32_t id) {
    static const SlashFamily* const table = [] {
        static SlashFamily families[CSlashCommandMgr::kLastCommand + 1];
        // Display is the fallback, so an id missing from the lists below goes to
        // RunDisplayCommand. A new command of another family must be added to its list: 20 is in
        // none and stays Display, while 22 is moved to Movement.
        for (SlashFamily& f : families) f = SlashFamily::Display;
        for (int32_t id = 0; id <= 15; ++id) families[id] = SlashFamily::Player;
        for (int32_t id :
             {16, 19, 22, 23, 24, 32, 35, 38, 43, 53, 54, 55, 56, 57, 67, 82, 83, 110, 111, 112, 113, 114})
            families[id] = SlashFamily::Movement;
        for (int32_t id :
             {36, 37, 39, 40, 44, 47, 59, 62, 64, 65, 66, 68, 69, 70, 71, 72, 74, 77, 78, 84, 92, 97, 98})
            families[id] = SlashFamily::NamedPlayer;
        for (int32_t id :
             {33, 34, 41, 42, 48, 49, 75, 76, 79, 80, 81, 86, 87, 90, 94, 95, 101, 102, 103, 104, 105, 106})
            families[id] = SlashFamily::Switches;
        families[CSlashCommandMgr::kTableDump] = SlashFamily::TableDump;
        return families;
    }();
    return table[id];
}

}  // namespace

// Null while there is no scene graph or when its local player is not a CPlayer, so callers must
// test the result.
CPlayer* SlashLocalPlayer() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<CPlayer*>(graph->GetLocalPlayer()) : nullptr;
}

const char* SlashText(int32_t id) {
    return GameText(id);
}

// Uses the chat windows when they exist and falls back to the chat service otherwise, so a message
// can be printed before the windows are created.
void SlashPrint(const char* text, int kind) {
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->AddSystemMessage(text, kind);
    else
        Services().Chat().AddSystemMessage(text, kind);
}

Hook<CSlashCommandMgr::SendChatFunction>& CSlashCommandMgr::SendChatSeam() {
    static Hook<SendChatFunction> s_Seam{"CSlashCommandMgr.sendChat", HookSeam{}};
    return s_Seam;
}

// The words are resolved only here, so the text table must be loaded before construction. Without
// it, the text rows all fall together on one empty key and only the literal words can be typed.
CSlashCommandMgr::CSlashCommandMgr(CUIWindowMgr* manager) : m_pWindowMgr(manager) {
    for (const SlashRow& row : kSlashRows) {
        // Looked up without GetText, which would leave a voiced word's voice to be played.
        const TextEntry* entry = g_pTextTable && !row.literal ? g_pTextTable->FindEntry(row.textId) : nullptr;
        // A text id with no entry gives an empty word. NextToken never returns an empty token, so
        // such a row cannot be reached from a typed line.
        std::string word = row.literal ? row.literal : entry ? std::string(entry->text) : std::string();
        m_Commands.emplace(std::move(word), row.command);  // a word met before keeps its first id
    }
    s_pInstance = this;
}

CSlashCommandMgr::~CSlashCommandMgr() {
    // Cleared only if this object is still the registered one; destroying an older manager must
    // not unregister a newer one.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Works on a private copy because the token methods write terminators into it. A null line counts
// as empty, and text beyond kLineBufferSize - 1 characters is cut off. Returned tokens point into
// this buffer and live only as long as the object.
CSlashCommandMgr::Arguments::Arguments(const char* line) {
    m_Length = line ? strnlen(line, kLineBufferSize - 1) : 0;
    if (m_Length) std::memcpy(m_Buffer, line, m_Length);
    m_Buffer[m_Length] = '\0';
}

// Splits at spaces only and skips runs of them; null means nothing is left. With "warp  x 5" the
// first call returns "warp" and leaves the position on the second space, and the next call skips
// that and returns "x".
const char* CSlashCommandMgr::Arguments::NextToken() {
    while (m_Pos < m_Length && m_Buffer[m_Pos] == ' ') ++m_Pos;
    if (m_Pos >= m_Length) return nullptr;
    const size_t start = m_Pos;
    while (m_Pos < m_Length && m_Buffer[m_Pos] != ' ') ++m_Pos;
    if (m_Pos < m_Length) m_Buffer[m_Pos++] = '\0';  // the separator is used up with the token
    return m_Buffer + start;
}

// Same scan with commas, from the same position as NextToken. Empty fields vanish and spaces stay:
// "1,,2" gives "1" and "2", while "1, 2" gives "1" and " 2".
const char* CSlashCommandMgr::Arguments::NextCommaToken() {
    while (m_Pos < m_Length && m_Buffer[m_Pos] == ',') ++m_Pos;
    if (m_Pos >= m_Length) return nullptr;
    const size_t start = m_Pos;
    while (m_Pos < m_Length && m_Buffer[m_Pos] != ',') ++m_Pos;
    if (m_Pos < m_Length) m_Buffer[m_Pos++] = '\0';
    return m_Buffer + start;
}

// Returns the unread text unsplit and uses it up, so later token calls return null. Only the one
// separator after the last token is gone: after "warp" is read from "warp  x", the rest is " x".
// Null, not an empty string, when nothing follows.
const char* CSlashCommandMgr::Arguments::RestOfLine() {
    if (m_Pos >= m_Length) return nullptr;
    const char* rest = m_Buffer + m_Pos;
    m_Pos = m_Length;
    return rest;
}

// Most grades are given an upper bound on the id, so the command numbers themselves carry the
// permissions: renumbering a command or adding one in a gap changes who may use it. Id 43 passes
// for grade 1 (up to 49) but not for grade 0 (up to 24).
bool CSlashCommandMgr::IsCommandAllowedForGrade(uint8_t grade, int32_t id) {
    if (id < 0) return false;
    switch (grade) {
        case 0:
            return id <= 24;
        case 1:
        case 10:
        case 11:
            return id <= 49;
        case 2:
            // Grade 2 has a fixed set instead of a range, so it is refused even the low ids that
            // grade 0 may use.
            return id == 32 || id == 35 || id == 36 || id == 37 || id == 38 || id == 41 || id == 42;
        case 12:
            return id <= 92;
        case 13:
        case 14:
            return id <= 95;
        case 200:
            return id <= 98;
        case 250:
            return id <= 115;
        default:
            // A grade not listed above may run nothing.
            return false;
    }
}

// Without a local player every command is refused.
bool CSlashCommandMgr::IsCommandAllowed(int32_t commandId) const {
    const CPlayer* player = SlashLocalPlayer();
    return player && IsCommandAllowedForGrade(player->GetGrade(), commandId);
}

// False covers an empty line, an unknown word and a refused id, but also handlers that did their
// work: the portal commands and DumpTable return false even after success.
bool CSlashCommandMgr::ExecuteCommand(const char* line, CUIChatBaseWindow* window) {
    Arguments args(line);
    const char* word = args.NextToken();
    if (!word) return false;
    const auto found = m_Commands.find(word);
    const int32_t id = found == m_Commands.end() ? kUnknownCommand : found->second;
    // Both tests also protect the array index in FamilyOf: the grade check turns down negative
    // ids, the second one ids past the table.
    if (!IsCommandAllowed(id) || id > kLastCommand) return false;
    return RunCommand(id, args, window);
}

bool CSlashCommandMgr::RunCommand(int32_t id, Arguments& args, CUIChatBaseWindow* window) {
    // These ids are taken out before the family lookup, so whatever family the table gives them
    // has no effect here.
    if (id == kEffectTest) return RunEffectTest(args);
    if (id == kTelePortal || id == kLocalTelePortal) return RunPortalCommand(id, args);
    const SlashFamily family = FamilyOf(id);
    switch (family) {
        case SlashFamily::Player:
            return RunPlayerCommand(id, args, window);
        case SlashFamily::TableDump:
            return DumpTable(args);
        case SlashFamily::NamedPlayer:
            return RunNamedPlayerCommand(id, args);
        case SlashFamily::Switches:
            return RunSwitchCommand(id, args);
        case SlashFamily::Movement:
            return RunMovementCommand(id, args);
        case SlashFamily::Display:
            return RunDisplayCommand(id, args);
    }
    return false;
}

bool CSlashCommandMgr::RunPortalCommand(int32_t id, Arguments& args) {
    const CPortalTable* portals = CPortalTable::GetInstance();
    const auto printAll = [portals] {
        if (!portals) return;
        for (const auto& [name, position] : portals->m_Portals) SlashPrint(name.c_str(), 12);
        for (const auto& [name, positions] : portals->m_RandomPortals) SlashPrint(name.c_str(), 12);
    };
    const char* token = args.NextToken();
    if (id == kTelePortal) {
        // A missing name does nothing here, whereas the local variant below treats it as a request
        // for help.
        if (!token) return false;
        if (std::strcmp(token, "/?") == 0)
            printAll();
        else
            WarpToNamedPortal(token);
        return false;
    }
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    // The local variant runs only when the LOCALMODE variable is non-zero; a missing variable
    // manager counts as off.
    if (!variables || variables->GetFloat("LOCALMODE") == 0.0f) {
        SlashPrint("Not LocalMode!!", 12);
        return false;
    }
    const std::string argument = token ? token : "/?";
    if (strcasecmp(argument.c_str(), "/?") == 0) {
        SlashPrint("/localteleportal [value]", 12);
        SlashPrint(SlashText(110108), 12);
    } else if (strcasecmp(argument.c_str(), "/list") == 0) {
        printAll();
    } else if (portals) {
        // The warp takes the table's own spelling of the name.
        const auto same = [&argument](const std::string& name) {
            return strcasecmp(name.c_str(), argument.c_str()) == 0;
        };
        // Fixed portals are searched before random ones and the first match is kept, so a fixed
        // portal wins when both tables hold the name in different case. The pointer refers to the
        // key inside the table, not to a copy. A name with no match ends silently.
        const std::string* found = nullptr;
        for (const auto& [name, position] : portals->m_Portals)
            if (!found && same(name)) found = &name;
        for (const auto& [name, positions] : portals->m_RandomPortals)
            if (!found && same(name)) found = &name;
        if (found) WarpToNamedPortal(*found);
    }
    return false;
}

// Writes one "id : word" line per command, in ascending id order, to the file named by the first
// token; an existing file is overwritten. An id with several words gets a single line, and
// "printf_cmd" appears as "115 : printf_cmd".
bool CSlashCommandMgr::DumpTable(Arguments& args) const {
    const char* fileName = args.NextToken();
    if (!fileName || !*fileName) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(win32::OpenFile(fileName, "w+"), &std::fclose);
    if (!file) return false;
    // Holds pointers to the keys of m_Commands, which stay valid because the map is not changed
    // during the dump.
    std::map<int32_t, const std::string*> byId;
    for (const auto& [word, id] : m_Commands) byId.emplace(id, &word);  // the smallest word stays
    for (const auto& [id, word] : byId) std::fprintf(file.get(), "%d : %s\n", id, word->c_str());
    return false;
}
