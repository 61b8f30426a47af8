#pragma once
// The world map (window 13): the manager owns the map windows, shows exactly one of them (the map of the
// player's area while following, the picked one while browsing), hands input to it and tracks the
// player's tile, map point, region and area every frame. The tile map windows are one family driven by
// a table (layout, window id, control count, origin offset and button indexes per tile).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/ResHandle.h"
#include "entity/CNpcInfoManager.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlButton.h"

class CUIWindowMgr;
class CUIControlBase;
class CWorldMapManager;
class CUIWorldMapMemo;
class CUIWorldMapStoreSearch;

class CWorldMapBase {
public:
    virtual ~CWorldMapBase() = default;
};

class CWorldMapParent : public CUIBase, public CWorldMapBase {
public:
    CWorldMapParent(int32_t id, int x, int y, int width, int height);

    virtual void SetupMapOrigin() {}
    // A point of the containing region map to the screen (town maps); the caller zeroes the outputs.
    virtual void MapToScreen(int, int, int&, int&) {}
    virtual CUIControlBase* GetNameTextBox() { return nullptr; }
    virtual CUIControlBase* GetMapBox() { return nullptr; }

    int32_t m_MapOriginX = 0;
    int32_t m_MapOriginY = 0;
    int32_t m_ZoomLeft = 0;
    int32_t m_ZoomTop = 0;
    float m_ZoomWidth = 0;
    float m_ZoomHeight = 0;
    uint8_t m_NameLabelShown = 0;
};

// One row of the tile window family; control indexes are -1 where the window has none.
struct WorldMapTileRow {
    const char* className;
    int32_t windowId;
    const char* layout;
    int controlCount;
    int originX, originY;
    int first;  // index of the title bar (1 in the window with one more control in front)
    int caption;
    int storeSearch;
    int townButton;
    int townIndex;  // -1: the button only clicks
    int tileX, tileZ;
};

// clang-format off
inline constexpr WorldMapTileRow kWorldMapTileRows[] = {
    {"CUIWorldMap_1_0", 52, "WorldMap_2.ui",  23, 92, 50, 0, 12, 21, 11, 11, 1, 0},
    {"CUIWorldMap_1_1", 53, "WorldMap_3.ui",  27, 91, 51, 1, 16, 25, 13, 10, 1, 1},
    {"CUIWorldMap_1_2", 54, "WorldMap_4.ui",  21, 93, 44, 0, 13, 19, -1, -1, 1, 2},
    {"CUIWorldMap_1_3", 55, "WorldMap_5.ui",  11, 97, 48, 0,  9, 10, -1, -1, 1, 3},
    {"CUIWorldMap_1_4", 56, "WorldMap_6.ui",  23, 92, 45, 0, 14, 20,  9, 18, 1, 4},
    {"CUIWorldMap_2_0", 57, "WorldMap_7.ui",  18, 97, 47, 0, 11, 17, -1, -1, 2, 0},
    {"CUIWorldMap_2_1", 58, "WorldMap_8.ui",  23, 94, 50, 0, 13, 21,  9, 12, 2, 1},
    {"CUIWorldMap_2_2", 59, "WorldMap_9.ui",  15, 95, 51, 0, 10, 14, -1, -1, 2, 2},
    {"CUIWorldMap_2_3", 60, "WorldMap_10.ui", 11, 96, 53, 0,  7, 10, -1, -1, 2, 3},
    {"CUIWorldMap_2_4", 61, "WorldMap_11.ui", 23, 94, 49, 0, 14, 21, 13, 13, 2, 4},
    {"CUIWorldMap_3_0", 62, "WorldMap_16.ui", 20, 91, 51, 0, 12, 16, 11, 22, 3, 0},
    {"CUIWorldMap_3_1", 63, "WorldMap_15.ui", 14, 91, 51, 0,  8,  9, -1, -1, 3, 1},
    {"CUIWorldMap_3_2", 64, "WorldMap_14.ui", 14, 91, 51, 0,  9, 12, -1, -1, 3, 2},
    {"CUIWorldMap_3_3", 65, "WorldMap_13.ui", 16, 91, 51, 0, 12, 15,  6, -1, 3, 3},
    {"CUIWorldMap_3_4", 66, "WorldMap_12.ui", 18, 91, 51, 0, 12, 17,  6, 17, 3, 4},
    {"CUIWorldMap_0_3", 50, "WorldMap_18.ui", 14, 95, 38, 0, 11, 12, -1, -1, 0, 3},
    {"CUIWorldMap_0_4", 51, "WorldMap_17.ui", 16, 95, 33, 0, 12, 14, -1, -1, 0, 4},
};
// clang-format on

class CUIWorldMapTile : public CWorldMapParent {
public:
    enum Role : int { kTitleBar = 0, kClose = 1, kMapBox = 2, kReturn = 3, kOverview = 4, kNameLabel = 5 };

    CUIWorldMapTile(CWorldMapManager* manager, const WorldMapTileRow& row, int x, int y, int width,
                    int height);

    const WorldMapTileRow& Row() const { return m_Row; }
    CUIControlBase* RoleControl(int role) const { return GetControl(m_Row.first + role); }

    void SetRect(int x, int y, int width, int height) override;
    void SetupMapOrigin() override;
    CUIControlBase* GetNameTextBox() override { return RoleControl(kNameLabel); }
    CUIControlBase* GetMapBox() override { return RoleControl(kMapBox); }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override {}
    void Hide() override {}
    void Update(float) override {}
    bool CanOpen() override { return m_Openable != 0; }

private:
    CWorldMapManager* m_pManager;
    WorldMapTileRow m_Row;
    int m_GrabX = 0;
    int m_GrabY = 0;
};

struct WorldMapMemo {
    static constexpr int kTextSize = 31;
    uint8_t shown = 0;
    int32_t mapIndex = 0;
    int32_t x = 0;
    int32_t y = 0;
    std::string text;  // at most 30 bytes
    std::shared_ptr<CUIControlButton> button;
};

struct WorldMapPartyMark {
    int ordinal = 0;
    HalixID2 key;
    int mapX = 0;
    int mapY = 0;
};

struct WorldMapNpcMarker {
    NpcMarkerInfo record;
    int mapX = 0;
    int mapY = 0;
    int region = 0;
    int area = 0;
    int mapIndex = 0;
    uint8_t quest = 0;
    uint8_t town = 0;
    std::unique_ptr<CUIControlButton> button;
};

// The NPC a store search found; the minimap's destination pointer reads it too.
struct WorldMapSearchResult {
    uint8_t active = 0;
    int mapX = 0;
    int mapY = 0;
    int mapIndex = 0;
    float x = 0, y = 0, z = 0;
    HalixID2 key;
};

class CWorldMapManager : public CWorldMapParent {
public:
    static constexpr int kMaxMemos = 15;
    static constexpr int kMemoRecordSize = 39;
    static constexpr int kMemoListSize = 2 + kMaxMemos * kMemoRecordSize;
    static constexpr int kMemoMapSize = 512;
    enum class MemoRequest : uint8_t { kNone, kAdd, kDelete, kChange, kList };

    static constexpr int32_t kWindowId = 13;
    static constexpr int kMapCount = 26;
    static constexpr int kOverviewIndex = 14;
    static constexpr int kNoMap = 26;

    CWorldMapManager(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CWorldMapManager() override;

    static const WorldMapTileRow* TileRows(size_t* count) {
        *count = sizeof(kWorldMapTileRows) / sizeof(kWorldMapTileRows[0]);
        return kWorldMapTileRows;
    }
    // The tile (x, z) a map index shows; the overview's is (16, 16).
    static void MapTile(int index, int& tileX, int& tileZ);
    static bool IsTownIndex(int index);

    void SetMapSelection(bool browse, int index);
    void MoveMapWindows(int x, int y);
    void GetRegionAreaNamesAt(int mapX, int mapY, std::string& region, std::string& area) const;
    const std::string& GetRegionName() const { return m_RegionName; }
    const std::string& GetAreaName() const { return m_AreaName; }
    bool IsBrowsing() const { return m_Browsing != 0; }

    CWorldMapParent* GetCurrentMap() const { return m_pCurrent; }
    int GetCurrentIndex() const { return m_CurrentIndex; }
    int GetShownIndex() const { return m_ShownIndex; }
    int GetPlayerMapIndex() const { return m_PlayerMapIndex; }
    int GetPlayerTile() const { return m_PlayerTile; }
    int GetPlayerMapX() const { return m_PlayerMapX; }
    int GetPlayerMapY() const { return m_PlayerMapY; }
    CWorldMapParent* GetMapWindow(int index) const;

    // Memos: the server keeps them; the list changes only on a success reply to the request in flight,
    // which remembers the memo it is about. False when nothing was sent.
    bool RequestMemoList();
    bool SendNewMemo(int x, int y, const std::string& text);
    bool SendMemoChange(int index, const std::string& text);
    bool SendMemoDelete(int index);
    void OnMemoReply(uint16_t message, uint8_t result);
    void ReplaceMemos(int count, const uint8_t* records, size_t size);
    void RefreshMemoButtons();
    const std::vector<WorldMapMemo>& GetMemos() const { return m_Memos; }
    bool IsMemoListLoaded() const { return m_MemoListLoaded != 0; }
    MemoRequest GetMemoRequest() const { return m_MemoRequest; }
    static void ShowMemoError(int code);

    // The memo window and its buttons.
    bool OnLButtonDblClk() override;
    void SaveMemo();
    void DeleteSelectedMemo();
    void CloseMemoWindow();
    int FindMemoAt(int x, int y) const;
    CUIWorldMapMemo* GetMemoWindow() const { return m_pMemoWindow.get(); }
    int GetSelectedMemo() const { return m_SelectedMemo; }

    // Overlays: the player, the party, the NPCs of the shown map and the store found.
    void SetOverviewTemplates(CUIControlButton* memo, CUIControlBase* const (&party)[5],
                              CUIControlButton* npc, CUIControlButton* questNpc);
    void LoadNpcMarkers(int tileX, int tileZ);
    void RefreshPartyMarkers();
    const std::vector<WorldMapNpcMarker>& GetNpcMarkers() const { return m_NpcMarkers; }
    const std::vector<WorldMapPartyMark>& GetPartyMarks() const { return m_PartyMarks; }
    bool IsMarkerLabelShown() const { return m_MarkerLabelShown != 0; }
    bool AreTooltipsAllowed() const { return m_TooltipsAllowed != 0; }
    // The screen point of a map point for a w x h picture, through the town transform when asked.
    void PlaceMapPoint(int mapX, int mapY, int w, int h, bool town, int& x, int& y) const;

    // Store search.
    void FindNpcOnTownMap(int townIndex, int npcKind);
    void OpenStoreSearch();
    void CloseStoreSearch();
    bool GetDestination(WorldMapSearchResult& out) const;
    void ClearSearchMarkerFor(uint32_t keyWord);
    bool IsInTownMapRoom(float worldX, float worldZ) const;
    CUIWorldMapStoreSearch* GetStoreSearch() const { return m_pStoreSearch.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnRButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;
    bool IsMouseOver() override;
    bool CanOpen() override;

private:
    void UpdateRegionNames();
    void UpdateMapIndex();
    void SelectMapWindow();
    void UpdatePlayerCell();
    void LoadMarkerTextures();
    void DrawPlayerMarkers();
    void DrawNpcMarkers();
    void DrawSearchMarker();
    bool ShowPartyLabel();
    void ShowNpcLabel();
    void AttachMemoButton(WorldMapMemo& memo) const;
    void CentreStoreSearch();

    CUIWindowMgr* m_pWindows;
    CWorldMapParent* m_pCurrent = nullptr;
    int m_CurrentIndex = kNoMap;
    int m_TileX = 0;
    int m_TileZ = 0;
    int m_PlayerTile = 0;
    int m_PlayerMapX = 0;
    int m_PlayerMapY = 0;
    int m_ShownIndex = 0;
    int m_PlayerMapIndex = 0;
    uint32_t m_PlayerRegion = 0;
    uint32_t m_PlayerArea = 0;
    std::string m_RegionName;
    std::string m_AreaName;
    uint8_t m_Browsing = 0;
    std::array<std::unique_ptr<CWorldMapParent>, kMapCount> m_Maps;
    std::vector<WorldMapMemo> m_Memos;
    WorldMapMemo m_PendingMemo;
    int m_PendingIndex = -1;
    MemoRequest m_MemoRequest = MemoRequest::kNone;
    uint8_t m_MemoListLoaded = 0;
    int m_SelectedMemo = -1;
    std::unique_ptr<CUIWorldMapMemo> m_pMemoWindow;
    CUIControlButton* m_pMemoTemplate = nullptr;

    uint8_t m_TownTransform = 0;
    std::vector<WorldMapPartyMark> m_PartyMarks;
    CUIControlBase* m_PartyImages[5] = {};
    std::vector<WorldMapNpcMarker> m_NpcMarkers;
    CUIControlButton* m_pNpcTemplate = nullptr;
    CUIControlButton* m_pQuestNpcTemplate = nullptr;
    int m_FrameCounter = 0;
    uint8_t m_MarkerLabelShown = 0;
    uint8_t m_TooltipsAllowed = 1;
    WorldMapSearchResult m_SearchResult;
    std::unique_ptr<CUIWorldMapStoreSearch> m_pStoreSearch;
    ResHandle m_PlayerMarker{};
    ResHandle m_SearchArrow{};
    uint8_t m_MarkerTexturesLoaded = 0;
};

int RegisterWorldMapMemoMessages();
int Unflat_1E01(CPacketReader* reader);
int Unflat_1E02(CPacketReader* reader);
int Unflat_1E03(CPacketReader* reader);
int Unflat_1E04(CPacketReader* reader);
