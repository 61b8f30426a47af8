#pragma once
// The circular minimap in the corner of the game screen (window 12): owns the map manager, draws its
// canvas and ping overlay at the window's zoom, the NPC markers (quest givers from their own template),
// the player's arrow turned with the camera and the name of the region under the player, and carries the
// world-map, zoom, zone-sign, hide-players and event buttons.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/ResHandle.h"
#include "entity/CNpcInfoManager.h"
#include "ui/CUIBase.h"
#include "windows/maps/ZeravMapManager.h"

class CUIWindowMgr;
class CUIControlBase;

class CUIMiniMap : public CUIBase {
public:
    static constexpr int32_t kWindowId = 12;
    static constexpr int32_t kWorldMapWindow = 13;
    static constexpr int kControlCount = 59;
    enum Control : int {
        kTitleBar = 0,
        kRegionText = 1,
        kWorldMapButton = 2,
        kZoomIn = 3,
        kZoomOut = 4,
        kArrow1 = 5,
        kArrow2 = 6,
        kRenderBox = 7,
        kPeaceSign = 8,
        kPartyMember1 = 9,
        kCombatSign = 14,
        kPlayerShow1 = 15,
        kPlayerShow2 = 16,
        kNpcTemplate = 17,
        kQuestNpcTemplate = 18,
        kTooltip = 19,
        kMagicBox = 20,
        kBaccarat = 21,
        kEvent = 22,
        kPrison = 23,
        kDirImage = 24,
        kMallEvent = 25,
        kDirImage2 = 26,
        kButtonG = 27,
        kButtonH = 28,
        kTutorialArrow = 29,
    };
    // Detection markers (kinds 49 and 76) kept at most; the scene holds far fewer.
    static constexpr size_t kMaxDetectionEntries = 512;

    struct NpcEntry {
        NpcMarkerInfo info;
        CUIControlBase* control = nullptr;  // owned
        uint8_t quest = 0;
    };

    explicit CUIMiniMap(CUIWindowMgr* windows, std::unique_ptr<MinimapImageSource> images = nullptr);
    ~CUIMiniMap() override;

    static CUIMiniMap* Find();

    void InitControlNames() override;
    int32_t GetControlIndexByName(std::string name) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

    void ShowEventButton();
    void HideEventButton();
    void ShowMallEventButton();
    void HideMallEventButton();
    bool IsEventFlagSet() const { return m_EventFlag != 0; }
    bool IsMallEventFlagSet() const { return m_MallEventFlag != 0; }

    // The scene's entities of kinds 49 and 76 coming and going.
    void OnDetectionEntity(HalixID2 key, bool add);
    size_t GetDetectionEntryCount() const { return m_DetectionKeys.size(); }

    float GetZoom() const { return m_Zoom; }
    ZeravMapManager* GetMapManager() const { return m_pMaps.get(); }
    const std::vector<NpcEntry>& GetNpcEntries() const { return m_Npcs; }
    // The texel the mouse at (mx, my) points at over the render box, at the current zoom.
    bool MouseToTexel(int mx, int my, int& px, int& py) const;

private:
    void ChangeZoom(float delta);
    void RebuildNpcMarkers();
    void PlaceNpcMarkers();
    void ClearNpcMarkers();
    void PlaceOnTexel(CUIControlBase& control, int px, int py) const;
    void DrawPlayerArrow();
    void DrawBlink(int index, int& alpha, bool& rising);

    CUIWindowMgr* m_pWindows;
    float m_Zoom = 1.0f;
    uint8_t m_EventFlag = 0;
    uint8_t m_MallEventFlag = 0;
    uint32_t m_FrameCounter = 0;
    int m_AnimCounter = 0;
    int m_ArrowX = 0;
    int m_ArrowY = 0;
    int m_EventAlpha = 0;
    bool m_EventRising = true;
    int m_MallAlpha = 0;
    bool m_MallRising = true;
    std::vector<NpcEntry> m_Npcs;
    int m_NpcTileX = 0;
    int m_NpcTileZ = 0;
    std::vector<HalixID2> m_DetectionKeys;
    std::unique_ptr<ZeravMapManager> m_pMaps;
};
