#pragma once
// The map window of the area-occupation guild-war zone (window 75): the picture of the zone area the
// player stands in, one marker per statue coloured by its owner, the player's arrow, the two master
// positions and the two target points; while the statue-warp skill runs it chooses the statue to warp
// to. It closes itself when the player leaves the zone.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "entity/CNpcInfoManager.h"
#include "ui/CUIBase.h"

class CUIControlImage;
class CUIControlButton;
struct MinimapRoomEntry;

struct CGuildWarStatueMarker {
    CMiniMapMarker marker;
    CUIControlImage* image = nullptr;  // owned
    int32_t owner = 0;
    int16_t value = 0;
};

class CUIWorldMap_GuildWar : public CUIBase {
public:
    static constexpr int32_t kWindowId = 75;
    static constexpr int kControlCount = 17;
    static constexpr uint32_t kWarpSkill = 36935;
    static constexpr uint16_t kTargetRequest = 0x2224;
    static constexpr uint16_t kGuildInfoRequest = 0x212A;
    enum Control : int {
        kTitle = 0,
        kClose = 1,
        kPoints = 2,
        kClose2 = 3,
        kOwnStatue = 4,
        kOtherStatue = 5,
        kFreeStatue = 6,
        kAllianceStatue = 7,
        kMemberTemplate = 8,
        kOwnMaster = 9,
        kAllianceMaster = 10,
        kOwnTarget = 11,
        kAllianceTarget = 12,
        kPlayerArrow = 13,
        kUnused = 14,
        kMapBox = 15,
        kNameLabel = 16,
    };
    // A marked position (master or target point) the minimap reads too.
    struct Mark {
        float x = 0, y = 0, z = 0;
        int left = 0, top = 0;
        uint8_t visible = 0;
    };

    CUIWorldMap_GuildWar();
    ~CUIWorldMap_GuildWar() override;
    static CUIWorldMap_GuildWar* Find();

    void BindControls();
    void OpenForStatueWarp();
    bool IsWarpChoice() const { return m_WarpChoice != 0; }
    void SetStatueOwner(int32_t statueId, int32_t warpValue, int32_t owner);
    // The 110-byte 0x2223 body; a count above nine is cut to the nine entries the body holds.
    void SetStatueOwners(const uint8_t* body, size_t size);
    void SetTargetPoint(int area, int32_t guildId, int16_t x, int16_t y);
    void SetMasterPosition(int area, int32_t characterId, float x, float y, float z);
    // One chat line: the war's result text of the code, else the code itself.
    static void PrintErrorCode(uint32_t code);

    void UpdateAreaRect();
    void PlaceFixedMarkers();
    void RefreshStatueMarkers();
    void PlaceStatueMarkers();
    void ClearStatueMarkers();
    // Left and top of a marker of that size over a world point; false without a usable scale.
    bool WorldToMarker(float x, float z, int width, int height, int* left, int* top) const;
    // The name label's text of a statue marker (sends the guild information request once per guild).
    std::string StatueLabel(const CGuildWarStatueMarker& statue);

    const std::vector<CGuildWarStatueMarker>& GetStatueMarkers() const { return m_Statues; }
    // 0 own master, 1 alliance master, 2 own target (flag A), 3 alliance target (flag B).
    const Mark& GetMark(int index) const { return m_Marks[static_cast<size_t>(index)]; }
    void ClearMarks();
    int32_t GetWarpValue(int32_t statueId) const;
    float GetScaleX() const { return m_ScaleX; }
    float GetScaleZ() const { return m_ScaleZ; }
    // Template image ids the minimap reads (own, other, free, alliance statue; flag A, flag B).
    int32_t GetTemplateImageId(int control) const;
    const CUIControlButton* GetMemberTemplate() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;
    bool IsMouseOver() override;

private:
    CUIControlImage* MakeStatueMarkerImage(int32_t oldOwner, int32_t newOwner, CUIControlImage* old);
    void ApplyOwner(CGuildWarStatueMarker& statue, int32_t statueId, int32_t warpValue, int32_t owner);
    void PlaceControlAt(int control, float x, float z, Mark* mark);

    int m_DragX = 0;
    int m_DragY = 0;
    bool m_Dragging = false;
    int32_t m_MarkerArea = 0;
    int32_t m_ScaleArea = 0;
    bool m_HasArea = false;
    float m_AreaLeft = 0;
    float m_AreaTop = 0;
    float m_ScaleX = 0;
    float m_ScaleZ = 0;
    std::array<Mark, 4> m_Marks{};
    uint8_t m_WarpChoice = 0;
    std::vector<CGuildWarStatueMarker> m_Statues;
    int m_TileX = 0;
    int m_TileZ = 0;
    std::map<int32_t, int32_t> m_WarpValues;
    // Guilds whose name was asked for; the request goes out once per guild, not every frame.
    std::set<int32_t> m_NameRequested;
};
