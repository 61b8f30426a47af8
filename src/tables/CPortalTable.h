#pragma once
// Where the world's portals stand (portals.ptl) and by which numbers the game refers to them.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CEntityScriptTable;

struct PortalPosition {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct PortalListEntry {
    int32_t m_Id = 0;
    std::string m_Name;
};

// Whether a home-portal window entry is offered to the player's race.
bool IsHomePortalForRace(int32_t portalId, uint32_t playerTypeWord);
// The home portal of an entity's race/class code: its race's first town portal; 0 when none.
int32_t GetHomePortalId(uint32_t raceClassCode);

class CPortalTable {
public:
    static constexpr size_t kFileRecordSize = 76;
    static constexpr size_t kNameSize = 64;
    static constexpr float kNearestLimit = 7864320.0f;
    static constexpr uint32_t kPortalKind = 0x1D;
    static constexpr const char* kUnregisteredName = "DoNotRegistedUniqueValue";

    explicit CPortalTable(const CEntityScriptTable* scripts);
    ~CPortalTable();
    CPortalTable(const CPortalTable&) = delete;
    CPortalTable& operator=(const CPortalTable&) = delete;

    static CPortalTable* GetInstance() { return s_Instance; }

    // Once: the portal file, then the built-in ids, then the lists (also without a file).
    void Load(const char* path);
    bool IsLoaded() const { return m_Loaded != 0; }

    bool AddPortal(const std::string& name, const PortalPosition& position);
    void RegisterPortalId(const std::string& name, int32_t id);
    void RegisterPortalIds();
    void BuildPortalLists();

    // The name/id maps of the table in use (the first registration of a key wins); 0 and
    // "DoNotRegistedUniqueValue" when a name or id is unknown or no table exists.
    static int32_t GetPortalIdByName(std::string_view name);
    static std::string GetPortalNameById(int32_t id);
    PortalPosition GetPortalPosition(const std::string& name) const;
    PortalPosition GetPortalPositionById(int32_t id) const;
    std::string FindNearestPortalName(const PortalPosition& p) const;
    int32_t GetNearestPortalId(const PortalPosition& p) const;
    static int32_t GetRaceStartPortalId(uint16_t playerTypeWord);
    static std::string ResolveDungeonExitName(const std::string& name, uint32_t playerTypeWord,
                                              int32_t savedRespawnPortalId);
    std::string GetLacon04ExitName(int32_t number) const;
    static bool IsLacon04Exit(std::string_view name);
    static bool IsDun02Exit(std::string_view name);
    static bool IsLacon03Portal(std::string_view name);
    static bool IsWarZonePortalId(int32_t id);
    bool IsInListC(int32_t id) const;
    // The bindable portals: the respawn points.
    bool IsListedPortalId(int32_t id) const;

    // The pseudo-random source of random portal positions and lacon exits (non-negative numbers).
    void SetRandomSourceForTesting(std::function<uint32_t()> random) { m_Random = std::move(random); }

    std::map<std::string, PortalPosition> m_Portals;
    std::map<std::string, std::vector<PortalPosition>> m_RandomPortals;
    std::vector<PortalListEntry> m_ListA;  // respawn points
    std::vector<PortalListEntry> m_ListB;  // home portals
    std::vector<PortalListEntry> m_ListC;
    uint8_t m_Loaded = 0;
    const CEntityScriptTable* m_ScriptTable;

private:
    void ReadPortalFile(const char* path);
    uint32_t Random() const;

    std::function<uint32_t()> m_Random;
    // Filled by the table's own registrations; they go with the table.
    std::map<std::string, int32_t, std::less<>> m_NameToId;
    std::map<int32_t, std::string> m_IdToName;
    static CPortalTable* s_Instance;
};
