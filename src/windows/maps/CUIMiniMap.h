#pragma once
// The circular minimap in the corner of the game screen (window 12): owns the map manager, draws its
// canvas and ping overlay at the window's zoom, the NPC markers of the player's map (quest givers from
// their own template), the party members, the detectable treasure boxes (kind 49) and objects (kind 76),
// pointers toward the world map's destination and the tutorial's target, the player's arrow turned with
// the camera and the name of the region under the player, and carries the world-map, zoom, zone-sign,
// hide-players and event buttons.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "core/ResHandle.h"
#include "entity/CNpcInfoManager.h"
#include "ui/CUIBase.h"
#include "windows/maps/CWorldMapManager.h"
#include "windows/maps/ZeravMapManager.h"

class CUIWindowMgr;
class CUIControlBase;
class SceneGraphEntity;

// The hide-players switch belongs to the zone music player; the shell connects the two.
struct CUIMiniMapHooks {
    Hook<std::function<bool()>> hidePlayers{"CUIMiniMapHooks.hidePlayers"};
    // Whether the room of the current area code is marked (the switch applies there).
    Hook<std::function<bool()>> regionMarked{"CUIMiniMapHooks.regionMarked"};
    Hook<std::function<void(bool on)>> setHidePlayers{"CUIMiniMapHooks.setHidePlayers"};
};

class CUIMiniMap : public CUIBase {
public:
    static constexpr int32_t kWindowId = 12;
    static constexpr int32_t kUnnamedRegionText = 5611;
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
        kPartyMember5 = 13,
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
        kLastControl = 58,
    };
    static constexpr uint32_t kTreasureBoxKind = 49;
    static constexpr uint32_t kDetectableKind = 76;
    static constexpr uint32_t kTreasureSkill = 1088;
    static constexpr uint32_t kTreasureEffect = 41040;
    // Closer than this the destination pointer is not shown.
    static constexpr float kDestinationMinDistance = 500.0f;
    // Detection markers (kinds 49 and 76) kept at most; the scene holds far fewer.
    static constexpr size_t kMaxDetectionEntries = 512;

    struct NpcEntry {
        NpcMarkerInfo info;
        CUIControlBase* control = nullptr;  // owned
        uint8_t quest = 0;
        int32_t mapId = 0;
    };
    struct DetectionEntry {
        HalixID2 key;
        CUIControlBase* control = nullptr;  // owned
    };
    // A pointer toward a point off the player: the unit direction in the ground plane and its heading.
    struct Pointer {
        D3DXVECTOR3 direction{0, 0, 0};
        float yaw = 0;
    };

    explicit CUIMiniMap(CUIWindowMgr* windows, std::unique_ptr<MinimapImageSource> images = nullptr);
    ~CUIMiniMap() override;

    static CUIMiniMap* Find();
    static CUIMiniMapHooks& Hooks();
    // The zone player names regions 21 and 22 here (region 0 elsewhere): the Region.bin entry's name, or
    // text 5611 when it has none; an unknown region leaves the title alone.
    void SetRegionTitle(int32_t region);
    const std::string& GetRegionTitle() const { return m_RegionTitle; }

    void InitControlNames() override;
    int32_t GetControlIndexByName(std::string name) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    // Staff (a non-zero grade) double-clicking the map go to that point and tell the server (0x1B02).
    bool OnLButtonDblClk() override;
    // The world map the map button opens here: the guild-war map in the war zone, the tutorial map in
    // areas 191-194 (feature 102), else window 13; 0 (nothing) with feature 102 and no local player.
    int32_t WorldMapForHere() const;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

    void ShowEventButton();
    void HideEventButton();
    void ShowMallEventButton();
    void HideMallEventButton();
    // The minimap's entries to the card games (window 306) and the baccarat tables (window 218).
    void OnMeetPlaceButton();
    void OpenBaccaratFromMinimap();
    bool IsEventFlagSet() const { return m_EventFlag != 0; }
    bool IsMallEventFlagSet() const { return m_MallEventFlag != 0; }

    // The scene's entities of kinds 49 and 76 coming and going.
    void OnDetectionEntity(HalixID2 key, bool add);
    void AddTreasureBoxMarker(HalixID2 key);
    void RemoveTreasureBoxMarker(HalixID2 key);
    void AddKind76Marker(HalixID2 key);
    void RemoveKind76Marker(HalixID2 key);
    size_t GetDetectionEntryCount() const { return m_TreasureBoxes.size() + m_Kind76.size(); }
    const std::vector<DetectionEntry>& GetTreasureBoxEntries() const { return m_TreasureBoxes; }
    const std::vector<DetectionEntry>& GetKind76Entries() const { return m_Kind76; }
    // The treasure-box detection range of the local player's skill 1088 or effect 41040; 0 without.
    static int32_t TreasureBoxRange();
    // The kind-76 detection range from the player's equipment; true when above 0.
    bool UpdateDetectionRange();
    int32_t GetDetectionRange() const { return m_DetectionRange; }

    // From the player toward target in the ground plane.
    static Pointer PointerToward(const D3DXVECTOR3& player, const D3DXVECTOR3& target);
    bool HasDestinationPointer() const { return m_DestinationSet != 0; }
    const Pointer& GetDestinationPointer() const { return m_DestinationPointer; }
    bool IsTutorialPointerActive() const;
    const Pointer& GetTutorialPointer() const { return m_TutorialPointer; }

    float GetZoom() const { return m_Zoom; }
    ZeravMapManager* GetMapManager() const { return m_pMaps.get(); }
    const std::vector<NpcEntry>& GetNpcEntries() const { return m_Npcs; }
    // The texel the mouse at (mx, my) points at over the render box, at the current zoom.
    bool MouseToTexel(int mx, int my, int& px, int& py) const;

    // ---- guild-war zone layer ----
    static constexpr uint16_t kGuildNameRequest = 0x212A;
    static constexpr uint32_t kAlertLifetimeMs = 20000;
    static constexpr float kGuildTargetMinDistance = 500.0f;
    struct StatueEntry {
        CMiniMapMarker marker;
        CUIControlBase* control = nullptr;  // owned
        int32_t lastGuild = 0;
        int32_t mapId = 0;
    };
    struct GuildPlayerEntry {
        std::string name;
        D3DXVECTOR3 position{0, 0, 0};
        uint8_t relation = 10;              // 0 own guild, 1 alliance, 10 other
        CUIControlBase* control = nullptr;  // owned
    };
    struct StatueAlert {
        int32_t area = 0;
        uint8_t blink = 0;
        uint32_t time = 0;
        D3DXVECTOR3 position{0, 0, 0};
        Pointer pointer;
    };
    void RebuildStatueMarkers();
    void LeaveGuildWarMode();
    void PlaceStatueMarkers();
    void RebuildGuildPlayerMarkers();
    void PlaceGuildPlayerMarkers();
    void PlaceFlagMarkers();
    void OnGuildTargetMessage(int area, int32_t guildId, const D3DXVECTOR3& position);
    void UpdateGuildTargetDirection();
    void OnStatueAlertMessage(int32_t area, const HalixID2& statue, uint8_t blink);
    void UpdateStatueAlerts();
    // An alert blinks every (blink / 10) frames; a blink byte below 10 has no period and is always drawn.
    static bool IsAlertDrawnOnFrame(uint32_t frame, uint8_t blink);
    // The tooltip text of a statue (the guild name is asked for once per guild).
    std::string StatueTooltip(const StatueEntry& statue);
    bool IsGuildWarMode() const { return m_GuildWarMode != 0; }
    int32_t GetGuildWarArea() const { return m_GuildWarArea; }
    const std::vector<StatueEntry>& GetStatueEntries() const { return m_Statues; }
    const std::vector<GuildPlayerEntry>& GetGuildPlayers() const { return m_GuildPlayers; }
    const std::map<uint32_t, StatueAlert>& GetStatueAlerts() const { return m_Alerts; }
    bool HasGuildTarget() const { return m_GuildTargetValid != 0; }
    const D3DXVECTOR3& GetGuildTarget() const { return m_GuildTarget; }

    // ---- battle-event overlays (feature 146) ----
    static constexpr uint32_t kBattleFeature = 146;
    static constexpr uint32_t kBattleEffectA = 36897;
    static constexpr uint32_t kBattleEffectB = 40975;
    static constexpr int kWarningImage = 30;
    static constexpr int kVersusImage = 31;
    static constexpr int kWinnerText = 32;
    static constexpr int kLoserText = 33;
    static constexpr int kRadarFirst = 34;  // CO_RADAR_1; frame 59 has no image
    static constexpr int kRadarEnd = 59;
    static constexpr size_t kMaxVersusEntries = 64;
    void InitBattleOverlays();
    void UpdateBattleOverlays();
    // A kill between two players of the battle event while the local player is in it too.
    void AddVersusEntry(const HalixID2& attacker, const HalixID2& target);
    static bool HoldsBattleEffect(const SceneGraphEntity* entity);
    bool IsWarningOn() const { return m_WarningOn; }
    bool IsVersusOn() const { return m_VersusOn; }
    bool IsRadarOn() const { return m_RadarOn; }
    int GetRadarFrame() const { return m_RadarFrame; }
    int GetRadarAlpha() const { return m_RadarAlpha; }
    size_t GetVersusQueueSize() const { return m_VersusQueue.size(); }
    void DrawWarning();
    void DrawVersus(int index);
    void DrawRadar();

private:
    void ChangeZoom(float delta);
    // Buttons 15 and 16: the zone player's hide-players switch, only where hiding is allowed.
    void SetHidePlayers(bool on);
    // The map id of the region or room at the position; false when neither is known.
    static bool MapIdAt(const D3DXVECTOR3& position, int32_t& mapId);
    void PlacePartyMarkers();
    void RebuildNpcMarkers();
    void PlaceNpcMarkers();
    void ClearNpcMarkers();
    void PlaceDetectionMarkers(std::vector<DetectionEntry>& entries, uint32_t kind, int32_t range);
    void UpdateDestinationPointer();
    void UpdateTutorialPointer();
    void PlaceOnTexel(CUIControlBase& control, int px, int py) const;
    void DrawPlayerArrow();
    void DrawPointers();
    void DrawDetectionMarkers();
    void DrawBlink(int index, int& alpha, bool& rising);
    void DrawRotatedImage(int index, float yaw);
    void OpenMiniGame(uint32_t feature, int32_t windowId, const char* name);
    bool InSafeZone() const;

    void ClearStatueEntries();
    void ClearGuildPlayers();
    void DrawGuildWarLayer();
    void DrawGuildTargetPointer();
    void DrawStatueAlerts();
    void ShowStatueTooltips(CUIControlBase* tooltip);
    // The tooltip (control 19) shows text in white, centred above the marker control.
    void ShowTooltipAbove(CUIControlBase& tooltip, const CUIControlBase& marker, const std::string& text);

    CUIWindowMgr* m_pWindows;
    float m_Zoom = 1.0f;
    uint8_t m_GuildWarMode = 0;
    int32_t m_GuildWarArea = 0;
    int m_StatueTileX = 0;
    int m_StatueTileZ = 0;
    std::vector<StatueEntry> m_Statues;
    std::vector<GuildPlayerEntry> m_GuildPlayers;
    std::map<uint32_t, StatueAlert> m_Alerts;
    CUIControlBase* m_pFlagA = nullptr;  // owned
    CUIControlBase* m_pFlagB = nullptr;  // owned
    uint8_t m_GuildTargetValid = 0;
    D3DXVECTOR3 m_GuildTarget{0, 0, 0};
    Pointer m_GuildTargetPointer;
    D3DXVECTOR3 m_LastPlayerPosition{0, 0, 0};
    bool m_WarningOn = false;
    bool m_VersusOn = false;
    bool m_RadarOn = false;
    double m_WarningCheck = 0.0;
    double m_VersusCheck = 0.0;
    double m_RadarCheck = 0.0;
    int m_WarningCalls = 0;
    int m_WarningAlpha = 0;
    bool m_WarningRising = true;
    int m_RadarCalls = 0;
    int m_RadarAlpha = 40;
    int m_RadarColour = 210;
    int m_RadarFrame = kRadarFirst;
    std::deque<std::pair<std::string, std::string>> m_VersusQueue;
    uint8_t m_EventFlag = 0;
    uint8_t m_MallEventFlag = 0;
    uint32_t m_FrameCounter = 0;
    std::string m_RegionTitle;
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
    int32_t m_CurrentMapId = 0;
    std::vector<DetectionEntry> m_TreasureBoxes;
    std::vector<DetectionEntry> m_Kind76;
    int32_t m_DetectionRange = 0;
    uint8_t m_DestinationSet = 0;
    WorldMapSearchResult m_Destination;
    Pointer m_DestinationPointer;
    D3DXVECTOR3 m_TutorialTarget{0, 0, 0};
    Pointer m_TutorialPointer;
    ResHandle m_ArrowTexture = ResHandle::Null();
    std::unique_ptr<ZeravMapManager> m_pMaps;
};
