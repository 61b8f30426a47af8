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
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIControlBase;
class CWorldMapManager;

class CWorldMapBase {
public:
    virtual ~CWorldMapBase() = default;
};

class CWorldMapParent : public CUIBase, public CWorldMapBase {
public:
    CWorldMapParent(int32_t id, int x, int y, int width, int height);

    virtual void SetupMapOrigin() {}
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
};

// The NPC a store search found; the minimap's destination pointer reads it too.
struct WorldMapSearchResult {
    uint8_t active = 0;
    int32_t mapX = 0;
    int32_t mapY = 0;
    int32_t mapIndex = 0;
    float x = 0, y = 0, z = 0;
    HalixID2 npcKey;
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
    // A copy of the store-search result; true when it is active.
    bool GetDestination(WorldMapSearchResult& out) const {
        out = m_SearchResult;
        return out.active != 0;
    }
    void SetSearchResult(const WorldMapSearchResult& result) { m_SearchResult = result; }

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
    bool IsMouseOver() override;
    bool CanOpen() override;

private:
    void UpdateRegionNames();
    void UpdateMapIndex();
    void SelectMapWindow();
    void UpdatePlayerCell();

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
    WorldMapSearchResult m_SearchResult;
};

int RegisterWorldMapMemoMessages();
int Unflat_1E01(CPacketReader* reader);
int Unflat_1E02(CPacketReader* reader);
int Unflat_1E03(CPacketReader* reader);
int Unflat_1E04(CPacketReader* reader);
