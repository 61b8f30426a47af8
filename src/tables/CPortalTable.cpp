/*
 * Keeps portal positions by name, links names to ids and answers portal questions. Load reads the
 * position file, registers the built-in ids of the portals found there, and then builds three
 * lists from the portal scripts. Names starting with RANDOM_PORTAL may have several positions, of
 * which one is drawn per request; other names have exactly one. The static lookups between names
 * and ids go through s_Instance, so they need a living table, while position lookups use the
 * object they are called on.
 */
#include "tables/CPortalTable.h"

#include <cmath>
#include <random>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/GemFileSystem.h"
#include "tables/CEntityScriptTable.h"

namespace {

struct PortalIdPair {
    const char* name;
    int32_t id;
};

// Ids have gaps and need not be in order, since they are looked up through maps. A pair takes
// effect only if its name has a position, so an entry here alone does not make a portal known.
// Names are compared exactly, including case.
constexpr PortalIdPair kBuiltInPortalIds[] = {
    {"PORTAL_H01", 1},
    {"PORTAL_H02", 2},
    {"PORTAL_H03", 3},
    {"PORTAL_H04", 4},
    {"PORTAL_H05", 5},
    {"PORTAL_HE01", 6},
    {"PORTAL_HE02", 7},
    {"PORTAL_HE03", 8},
    {"PORTAL_HE04", 9},
    {"PORTAL_HE05", 10},
    {"PORTAL_E01", 11},
    {"PORTAL_E02", 12},
    {"PORTAL_E03", 13},
    {"PORTAL_E04", 14},
    {"PORTAL_E05", 15},
    {"PORTAL_D01", 16},
    {"PORTAL_D02", 17},
    {"PORTAL_D03", 18},
    {"PORTAL_D04", 19},
    {"PORTAL_D05", 20},
    {"PORTAL_EXT_DUN01", 22},
    {"PORTAL_ENT_DUN02", 23},
    {"PORTAL_EXT_DUN02", 24},
    {"PORTAL_H06", 25},
    {"PORTAL_HE06", 26},
    {"PORTAL_E06", 27},
    {"PORTAL_ED01", 28},
    {"PORTAL_ED02", 29},
    {"PORTAL_ED03", 30},
    {"PORTAL_ED04", 31},
    {"PORTAL_HD01", 32},
    {"PORTAL_HD02", 33},
    {"PORTAL_HD03", 34},
    {"PORTAL_HD04", 35},
    {"PORTAL_HD05", 36},
    {"PORTAL_DK01", 37},
    {"PORTAL_DK02", 38},
    {"PORTAL_DK03", 39},
    {"PORTAL_DK04", 40},
    {"PORTAL_DK05", 41},
    {"PORTAL_SA01", 42},
    {"PORTAL_SA02", 43},
    {"PORTAL_SB01", 44},
    {"PORTAL_SB02", 45},
    {"PORTAL_SB03", 46},
    {"PORTAL_SB04", 47},
    {"PORTAL_ENT_DUN03", 48},
    {"PORTAL_EXT_DUN03", 49},
    {"PORTAL_ENT_DUN04", 50},
    {"PORTAL_EXT_DUN04", 51},
    {"PORTAL_H07", 52},
    {"PORTAL_H08", 53},
    {"PORTAL_EXT_DUN_BGN_01", 54},
    {"PORTAL_EXT_DUN_BGN_02", 56},
    {"PORTAL_ENT_DUN_BGN_02", 57},
    {"PORTAL_EXT_DUN_BGN_03", 58},
    {"PORTAL_EXT_DUN_BGN_04", 60},
    {"PORTAL_EXT_DUN_BGN_2F_02", 64},
    {"PORTAL_ENT_DUN_BGN_2F_02", 65},
    {"PORTAL_ELF_DUN_EXT_01", 70},
    {"PORTAL_ELF_DUN_ENT_01", 71},
    {"PORTAL_EXT_LACON_01", 72},
    {"PORTAL_ENT_LACON_01", 73},
    {"PORTAL_ELF_DUN_EXT_02", 74},
    {"PORTAL_ELF_DUN_ENT_02", 75},
    {"PORTAL_EXT_LACON_02", 76},
    {"PORTAL_ENT_LACON_02", 77},
    {"PORTAL_EXT_LACON_03", 78},
    {"PORTAL_ENT_LACON_03", 79},
    {"RANDOM_PORTAL_FOR_FREE_COMBAT_AREA", 80},
    {"PORTAL_GT_01", 82},
    {"PORTAL_GT_02", 83},
    {"PORTAL_GT_03", 84},
    {"PORTAL_HFL_01", 85},
    {"PORTAL_EXT_DUN_BGN_04_DEKAN", 86},
    {"PORTAL_ENT_STADIUM_AREA", 87},
    {"RANDOM_PORTAL_FISHING_AREA", 88},
    {"PORTAL_FOR_JAIL_AREA", 89},
    {"PORTAL_ENT_LACON_04", 90},
    {"PORTAL_EXT_LACON_04_01", 91},
    {"PORTAL_EXT_LACON_04_02", 92},
    {"PORTAL_EXT_LACON_04_03", 93},
    {"PORTAL_EXT_LACON_04_04", 94},
    {"PORTAL_ENT_ORI_01", 95},
    {"PORTAL_EXT_ORI_01", 96},
    {"PORTAL_ENT_TEMPLE_01", 97},
    {"PORTAL_EXT_TEMPLE_01", 98},
    {"PORTAL_EXT_DUN_BGN_05", 100},
    {"PORTAL_DE_ENT_PALACE", 111},
    {"PORTAL_DE_EXT_PALACE", 112},
    {"PORTAL_DE_01", 113},
    {"PORTAL_DE_02", 114},
    {"PORTAL_DE_03", 115},
    {"PORTAL_DE_WarpGate_01", 121},
    {"PORTAL_DE_WarpGate_02", 122},
    {"PORTAL_DE_WarpGate_03", 123},
    {"PORTAL_DE_WarpGate_04", 124},
    {"PORTAL_DE_WarpGate_05", 125},
    {"PORTAL_DE_WarpGate_06", 126},
    {"PORTAL_DE_WarpGate_07", 127},
    {"PORTAL_DE_WarpGate_08", 128},
    {"PORTAL_HFL_02", 131},
    {"PORTAL_HFL_03", 132},
    {"PORTAL_DH_01", 136},
    {"PORTAL_DH_02", 137},
    {"RANDOM_PORTAL_WSZ01_A", 161},
    {"RANDOM_PORTAL_WSZ01_B", 162},
    {"RANDOM_PORTAL_WSZ01_C", 163},
    {"RANDOM_PORTAL_WSZ01_D", 164},
    {"RANDOM_PORTAL_WSZ02_A", 165},
    {"RANDOM_PORTAL_WSZ02_B", 166},
    {"RANDOM_PORTAL_WSZ02_C", 167},
    {"RANDOM_PORTAL_WSZ02_D", 168},
    {"RANDOM_PORTAL_WSZ03_A", 169},
    {"RANDOM_PORTAL_WSZ03_B", 170},
    {"RANDOM_PORTAL_WSZ03_C", 171},
    {"RANDOM_PORTAL_WSZ03_D", 172},
    {"RANDOM_PORTAL_SHINE_WSZ01_A", 173},
    {"RANDOM_PORTAL_SHINE_WSZ01_B", 174},
    {"RANDOM_PORTAL_SHINE_WSZ01_C", 175},
    {"RANDOM_PORTAL_SHINE_WSZ01_D", 176},
    {"RANDOM_PORTAL_SHINE_WSZ02_A", 177},
    {"RANDOM_PORTAL_SHINE_WSZ02_B", 178},
    {"RANDOM_PORTAL_SHINE_WSZ02_C", 179},
    {"RANDOM_PORTAL_SHINE_WSZ02_D", 180},
    {"RANDOM_PORTAL_SHINE_WSZ03_A", 181},
    {"RANDOM_PORTAL_SHINE_WSZ03_B", 182},
    {"RANDOM_PORTAL_SHINE_WSZ03_C", 183},
    {"RANDOM_PORTAL_SHINE_WSZ03_D", 184},
    {"RANDOM_PORTAL_FOR_Tutorial", 191},
    {"PORTAL_ENT_LACON_05", 192},
    {"PORTAL_EXT_LACON_05", 193},
    {"PORTAL_ENT_5F_A", 194},
    {"PORTAL_EXT_5F_A", 195},
    {"PORTAL_ENT_5F_B", 196},
    {"PORTAL_EXT_5F_B", 197},
    {"PORTAL_ENT_5F_C", 198},
    {"PORTAL_EXT_5F_C", 199},
    {"PORTAL_ENT_5F_BOSS", 200},
    {"RANDOM_PORTAL_Refine", 201},
    {"RANDOM_PORTAL_EXT_ThemePark", 185},
    {"PORTAL_ENT_FIRETEMPLE", 202},
    {"PORTAL_ENT_FIRETEMPLE_LAMP", 203},
    {"PORTAL_ENT_FIRETEMPLE_GORI", 204},
    {"PORTAL_ENT_FIRETEMPLE_KASA", 205},
    {"PORTAL_EXT_FIRETEMPLE", 206},
    {"PORTAL_EXT_FIRETEMPLE_LAMP", 207},
    {"PORTAL_EXT_FIRETEMPLE_GORI", 208},
    {"PORTAL_EXT_FIRETEMPLE_KASA", 209},
    {"PORTAL_SH_WarpGate_01", 211},
    {"PORTAL_SH_WarpGate_02", 212},
    {"PORTAL_SH_WarpGate_03", 213},
    {"PORTAL_SH_WarpGate_04", 214},
    {"PORTAL_SH_WarpGate_05", 215},
    {"PORTAL_SH_WarpGate_06", 216},
    {"PORTAL_SH07", 217},
    {"PORTAL_SH08", 218},
    {"PORTAL_GT_04", 220},
    {"Portal_For_GT_BgnDunEXT_01", 221},
};

constexpr std::string_view kRandomPortalPrefix = "RANDOM_PORTAL";
// Must match the id of RANDOM_PORTAL_FOR_Tutorial in the table above.
constexpr int32_t kTutorialPortalId = 191;
constexpr uint32_t kLacon03Feature = 87;

bool IsRandomPortalName(std::string_view name) {
    // Taking substr from 0 is valid for names shorter than the prefix too; they simply compare
    // unequal.
    return name.substr(0, kRandomPortalPrefix.size()) == kRandomPortalPrefix;
}

float Distance(const PortalPosition& a, const PortalPosition& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Points to the table constructed last; the static lookups read it.
CPortalTable* CPortalTable::s_Instance = nullptr;

// The mask keeps the second byte of the type word, so 0x0203 is treated as 0x200. The first five
// races share one set of home portals and the other two share another: for 0x100, portal 11 counts
// as home although GetRaceStartPortalId would give PORTAL_H01.
bool IsHomePortalForRace(int32_t portalId, uint32_t playerTypeWord) {
    switch (playerTypeWord & 0xFF00) {
        case 0x100:
        case 0x200:
        case 0x400:
        case 0x1000:
        case 0x2000:
            return portalId == 1 || portalId == 6 || portalId == 11 || portalId == 82 || portalId == 113;
        case 0x800:
        case 0x8000:
            return portalId == 16 || portalId == 37;
        default:
            return false;
    }
}

CPortalTable::CPortalTable(const CEntityScriptTable* scripts) : m_ScriptTable(scripts) {
    s_Instance = this;
}

CPortalTable::~CPortalTable() {
    m_ListA.clear();
    m_ListB.clear();
    m_ListC.clear();
    m_Portals.clear();
    m_RandomPortals.clear();
    // A newer table may have taken over the pointer, so it is reset only if it still refers to
    // this object.
    if (s_Instance == this) s_Instance = nullptr;
}

// Works once per object. The loaded mark is set even when the path is null or the file cannot be
// opened, so a later call does not try again.
void CPortalTable::Load(const char* path) {
    if (m_Loaded) return;
    if (path) ReadPortalFile(path);
    BuildPortalLists();
    m_Loaded = 1;
}

// Reads a count followed by records of a fixed-size name and three floats. A file that cannot be
// opened leaves the maps as they were and registers no ids.
void CPortalTable::ReadPortalFile(const char* path) {
    GemFileSystem& files = GemFileSystem::Get();
    GemFile* file = files.Open(path);
    if (!file) return;
    const long long size = files.GetSize(file);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    size_t delivered = 0;
    if (!bytes.empty()) files.Read(file, bytes.data(), bytes.size(), &delivered);
    files.Close(file);
    // Shrinks the buffer to the bytes actually read, so that a short read is not parsed as
    // trailing zeros.
    bytes.resize(delivered);

    ByteReader r(bytes.data(), bytes.size());
    uint32_t count = r.U32();
    // The count is not trusted beyond the records the file really holds.
    const size_t available = r.Remaining() / kFileRecordSize;
    if (r.Ok() && count > available) {
        ClientLogOnce(std::string("portal-count:") + path,
                      "portal file %s: count %u but only %zu whole records; reading those", path, count,
                      available);
        count = static_cast<uint32_t>(available);
    }
    for (uint32_t i = 0; r.Ok() && i < count; ++i) {
        std::string name = r.FixedString(kNameSize);
        PortalPosition p;
        p.x = r.F32();
        p.y = r.F32();
        p.z = r.F32();
        // Checked before storing, so a record that ran past the end adds no portal.
        if (!r.Ok()) break;
        // Repeated random names collect positions, while a repeated fixed name keeps its first
        // position and is logged.
        if (IsRandomPortalName(name))
            m_RandomPortals[name].push_back(p);
        else if (!AddPortal(name, p))
            ClientLogOnce(std::string("portal-duplicate:") + path,
                          "portal file %s: portal %s given twice, the first position is kept", path,
                          name.c_str());
    }
    // Has to come after the loop, because RegisterPortalId ignores names that have no position
    // yet.
    RegisterPortalIds();
}

// Returns false only for a fixed name that already has a position, which is then left unchanged. A
// random name always gains a position.
bool CPortalTable::AddPortal(const std::string& name, const PortalPosition& position) {
    if (IsRandomPortalName(name)) {
        m_RandomPortals[name].push_back(position);
        return true;
    }
    return m_Portals.emplace(name, position).second;
}

void CPortalTable::RegisterPortalId(const std::string& name, int32_t id) {
    if (!m_Portals.count(name) && !m_RandomPortals.count(name)) return;
    // Emplace in both maps means the first pair wins: a later one changes neither the id of a
    // known name nor the name of a known id.
    m_NameToId.emplace(name, id);
    m_IdToName.emplace(id, name);
}

void CPortalTable::RegisterPortalIds() {
    for (const PortalIdPair& pair : kBuiltInPortalIds) RegisterPortalId(pair.name, pair.id);
}

// Sorts portal scripts into lists A, B and C by their three flags; a script with several flags set
// appears in several lists. Without a script table or portal scripts it returns before clearing,
// so existing lists stay.
void CPortalTable::BuildPortalLists() {
    if (!m_ScriptTable) return;
    const CEntityScriptTable::TypeMap* scripts = m_ScriptTable->GetKindScripts(kPortalKind);
    if (!scripts || scripts->empty()) return;
    m_ListA.clear();
    m_ListB.clear();
    m_ListC.clear();
    for (const auto& [type, owned] : *scripts) {
        const EntityScript* script = m_ScriptTable->FindScript(type);
        if (!script) continue;
        // The mask clears bits 16, 18, 19 and 20 of the script type and leaves the portal id. For
        // example, 0x001D00BF becomes 0xBF, which is 191.
        PortalListEntry entry{static_cast<int32_t>(type & 0xFFE2FFFFu), script->m_Text2};
        const auto* portal = dynamic_cast<const PortalScript*>(script);
        // Scripts that are not portal scripts have no list flags and are skipped.
        if (!portal) continue;
        if (portal->m_ListFlags[0]) m_ListA.push_back(entry);
        if (portal->m_ListFlags[1]) {
            // The tutorial portal goes to the front of list B; the others keep the order of the
            // script map.
            if (entry.m_Id == kTutorialPortalId)
                m_ListB.insert(m_ListB.begin(), entry);
            else
                m_ListB.push_back(entry);
        }
        if (portal->m_ListFlags[2]) m_ListC.push_back(entry);
    }
}

// Returns 0 when no table exists or the name has no registered id; no built-in portal uses 0.
int32_t CPortalTable::GetPortalIdByName(std::string_view name) {
    if (!s_Instance) return 0;
    auto it = s_Instance->m_NameToId.find(name);
    return it == s_Instance->m_NameToId.end() ? 0 : it->second;
}

// Returns kUnregisteredName when no table exists or the id is unknown, so callers must compare
// with that text and not test for an empty string.
std::string CPortalTable::GetPortalNameById(int32_t id) {
    if (!s_Instance) return kUnregisteredName;
    auto it = s_Instance->m_IdToName.find(id);
    return it == s_Instance->m_IdToName.end() ? std::string(kUnregisteredName) : it->second;
}

uint32_t CPortalTable::Random() const {
    // A generator set in m_Random takes precedence, which makes the draws controllable from
    // outside.
    if (m_Random) return m_Random();
    // Each thread has its own engine, seeded at first use, so no lock is needed.
    static thread_local std::minstd_rand engine{std::random_device{}()};
    return static_cast<uint32_t>(engine());
}

// Looks among the fixed portals first, then the random ones. With several positions the draw picks
// one by remainder: 7 with three positions gives index 1. Two calls for the same random name can
// therefore differ, so a caller that needs one spot must keep the result. An unknown name gives a
// default PortalPosition.
PortalPosition CPortalTable::GetPortalPosition(const std::string& name) const {
    if (auto it = m_Portals.find(name); it != m_Portals.end()) return it->second;
    if (auto it = m_RandomPortals.find(name); it != m_RandomPortals.end() && !it->second.empty()) {
        const auto& positions = it->second;
        // A single position is returned without using up a random number.
        if (positions.size() == 1) return positions.front();
        return positions[Random() % positions.size()];
    }
    return {};
}

// The name comes from s_Instance but the position from this object, so the two agree only when
// this is the current table. An unknown id ends up as a lookup of kUnregisteredName.
PortalPosition CPortalTable::GetPortalPositionById(int32_t id) const {
    return GetPortalPosition(GetPortalNameById(id));
}

// Measures straight-line distance to every position, including each one of a random portal. Only
// distances below kNearestLimit count; if there are none, the result is empty.
std::string CPortalTable::FindNearestPortalName(const PortalPosition& p) const {
    float best = kNearestLimit;
    // Points at a key inside the maps, which stays valid because the search does not change them;
    // the name is copied only once, at the end.
    const std::string* bestName = nullptr;
    for (const auto& [name, position] : m_Portals) {
        const float d = Distance(p, position);
        // The strict comparison keeps the first of equally near portals, and fixed portals win
        // over random ones because they are searched first.
        if (d < best) {
            best = d;
            bestName = &name;
        }
    }
    for (const auto& [name, positions] : m_RandomPortals) {
        for (const PortalPosition& position : positions) {
            const float d = Distance(p, position);
            if (d < best) {
                best = d;
                bestName = &name;
            }
        }
    }
    return bestName ? *bestName : std::string();
}

// Gives 0 when nothing is near enough, and also when the nearest portal has no registered id; it
// does not go on to the next nearest.
int32_t CPortalTable::GetNearestPortalId(const PortalPosition& p) const {
    const std::string name = FindNearestPortalName(p);
    return name.empty() ? 0 : GetPortalIdByName(name);
}

// Picks the start portal from the second byte of the type word. The id comes from the name lookup,
// so it is 0 as well if that portal was not in the loaded file.
int32_t CPortalTable::GetRaceStartPortalId(uint16_t playerTypeWord) {
    switch (playerTypeWord & 0xFF00) {
        case 0x100:
            return GetPortalIdByName("PORTAL_H01");
        case 0x200:
            return GetPortalIdByName("PORTAL_E01");
        case 0x400:
            return GetPortalIdByName("PORTAL_HE01");
        case 0x800:
            return GetPortalIdByName("PORTAL_D01");
        case 0x1000:
            return GetPortalIdByName("PORTAL_GT_01");
        case 0x2000:
            return GetPortalIdByName("PORTAL_DE_01");
        case 0x8000:
            return GetPortalIdByName("PORTAL_DK01");
        default:
            return 0;
    }
}

int32_t GetHomePortalId(uint32_t raceClassCode) {
    // Drops the upper half of the code, as the race is in the low 16 bits.
    return CPortalTable::GetRaceStartPortalId(static_cast<uint16_t>(raceClassCode & 0xFFFF));
}

// Chooses the dungeon exit that fits the player's race. Names other than the two shared exits are
// returned unchanged unless a saved respawn portal overrides them. For race 0x100 and no such
// saved portal, PORTAL_EXT_DUN02 becomes PORTAL_EXT_DUN01.
std::string CPortalTable::ResolveDungeonExitName(const std::string& name, uint32_t playerTypeWord,
                                                 int32_t savedRespawnPortalId) {
    const uint32_t race = playerTypeWord & 0xFF00;
    // A saved respawn at portal 22 or 24 takes precedence over the race, except for
    // PORTAL_EXT_DUN_BGN_02, which is still resolved by race below.
    if ((savedRespawnPortalId == 22 || savedRespawnPortalId == 24) && name != "PORTAL_EXT_DUN_BGN_02")
        return GetPortalNameById(savedRespawnPortalId);
    if (name == "PORTAL_EXT_DUN02") {
        if (race == 0x100) return "PORTAL_EXT_DUN01";
        if (race == 0x200) return "PORTAL_EXT_DUN02";
        return name;
    }
    if (name == "PORTAL_EXT_DUN_BGN_02") {
        // Here each known race has its own exit, and an unknown race keeps the name it was given.
        switch (race) {
            case 0x100:
                return "PORTAL_EXT_DUN_BGN_01";
            case 0x200:
                return "PORTAL_EXT_DUN_BGN_02";
            case 0x400:
                return "PORTAL_EXT_DUN_BGN_03";
            case 0x800:
                return "PORTAL_EXT_DUN_BGN_04";
            case 0x1000:
                return "Portal_For_GT_BgnDunEXT_01";
            case 0x2000:
                return "PORTAL_EXT_DUN_BGN_05";
            case 0x8000:
                return "PORTAL_EXT_DUN_BGN_04_DEKAN";
            default:
                return name;
        }
    }
    return name;
}

// Maps a number to one of four exits by its remainder: 6 leaves 2 and gives
// PORTAL_EXT_LACON_04_03. The value -1 asks for a random exit.
std::string CPortalTable::GetLacon04ExitName(int32_t number) const {
    // The mask clears the sign bit, so the remainder is 0 to 3 and a random request always finds
    // an exit.
    if (number == -1) number = static_cast<int32_t>(Random() & 0x7FFFFFFF);
    switch (number % 4) {
        case 0:
            return "PORTAL_EXT_LACON_04_01";
        case 1:
            return "PORTAL_EXT_LACON_04_02";
        case 2:
            return "PORTAL_EXT_LACON_04_03";
        case 3:
            return "PORTAL_EXT_LACON_04_04";
        // Reached for negative numbers that are not multiples of 4, since the remainder in C++
        // keeps the sign: -2 gives -2 and so an empty name.
        default:
            return std::string();
    }
}

// Compares only the prefix, so any ending is accepted, not just 01 to 04.
bool CPortalTable::IsLacon04Exit(std::string_view name) {
    constexpr std::string_view kPrefix = "PORTAL_EXT_LACON_04_";
    return name.substr(0, kPrefix.size()) == kPrefix;
}

// These are the two shared exit names that ResolveDungeonExitName replaces by race.
bool CPortalTable::IsDun02Exit(std::string_view name) {
    return name == "PORTAL_EXT_DUN02" || name == "PORTAL_EXT_DUN_BGN_02";
}

// While the feature is switched off, both names count as ordinary portals and the result is false.
bool CPortalTable::IsLacon03Portal(std::string_view name) {
    return CFeatureSwitch::Instance().IsEnabled(kLacon03Feature) &&
           (name == "PORTAL_EXT_LACON_03" || name == "PORTAL_ENT_LACON_03");
}

// The range covers the WSZ and SHINE_WSZ entries of the built-in table, 161 to 184; 185 already
// belongs to another portal.
bool CPortalTable::IsWarZonePortalId(int32_t id) {
    return id >= 161 && id <= 184;
}

// Compares with the masked ids stored by BuildPortalLists, so the argument must be a plain portal
// id and not a full script type.
bool CPortalTable::IsInListC(int32_t id) const {
    for (const PortalListEntry& e : m_ListC)
        if (e.m_Id == id) return true;
    return false;
}

// Looks in list A only; a portal found just in list B or C gives false. Before Load has built the
// lists, the result is false for every id.
bool CPortalTable::IsListedPortalId(int32_t id) const {
    for (const PortalListEntry& e : m_ListA)
        if (e.m_Id == id) return true;
    return false;
}
