#pragma once
// The game frame (id 3): play in the world. The loading sheet builds it when loading starts; its
// constructor sends the first map-login request and the chat login, and the loading sheet's later
// request for frame 3 makes it current. Each update pumps the network every frame, keeps the world
// loaded around the local player, sends the keep-alive and runs the camera, the scene and the
// keyboard; the display draws the terrain, the scene and the water and sky. Without a local player
// the update and display do nothing.
// The frame owns the main interface for its whole life: every mouse event, the update and the display
// go through it, and the first update in the world loads the character's window layout.
// Local mode builds a character of its own without a server and a few monsters around it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"
#include "shell/DocFrameClass.h"
#include "ui/CKeyboardInput.h"
#include "ui/KeyStateMap.h"

class ZeravTerrainDecalPlane;
class CRegionAttrMap;
class FontClass;
class CMainInterface;
class EntityLineUp;
class CLocalModeSpawner;
class CTutorialMgr;
class CUIBaccaratData;
class CVietnamGame1Doc;
class CMessageToken;
class CameraMouseLook;
class Halix3DClass;
class NetEntityClass2;
class SceneGraphEntity;

// What the game frame's mouse asks of the neighbours that own it: the world pick under the cursor,
// the windows a click opens, the inventory drop and the ground-target cast.
struct GameFrameMouseHooks {
    // The entity (empty id when none) and the ground point under the cursor; false when nothing at all
    // lies there.
    Hook<std::function<bool(HalixID2* entity, D3DXVECTOR3* ground)>> pickUnderCursor{
        "GameFrameMouseHooks.pickUnderCursor"};
    // The lighter per-frame pick of the hover cursor: the entity under the cursor (empty id when none).
    Hook<std::function<HalixID2()>> pickEntityUnderCursor{"GameFrameMouseHooks.pickEntityUnderCursor"};
    // Opens a menu window about an entity: 170 the NPC menu, 171 the player menu, 194 the guild war
    // standard's registration.
    Hook<std::function<void(int32_t window, const HalixID2& entity)>> openEntityMenu{
        "GameFrameMouseHooks.openEntityMenu"};
    // The held inventory item dropped on the world (its owner, slot and stack count go with it).
    Hook<std::function<void()>> dropHeldItem{"GameFrameMouseHooks.dropHeldItem"};
    // Inventory window: the money drop mark released over the world asks for the amount.
    Hook<std::function<void()>> beginDropMoney{"GameFrameMouseHooks.beginDropMoney"};
    // The pending ground-target skill cast at the point.
    Hook<std::function<void(const D3DXVECTOR3& point)>> castGroundSkill{
        "GameFrameMouseHooks.castGroundSkill"};
    // Whether the local player may attack the entity.
    Hook<std::function<bool(NetEntityClass2* target)>> isAttackable{"GameFrameMouseHooks.isAttackable"};
};

// Before a scene draw: server-driven entities measure their draw distance from the camera's eye.
void SetEntityViewer(Halix3DClass* system);

class GameDocFrameClass : public DocFrameClass {
public:
    static constexpr uint16_t kKeepAliveMessage = 0x8004;
    static constexpr uint16_t kChatLoginMessage = 0x1F01;
    static constexpr float kKeepAliveInterval = 1.5f;
    static constexpr int kNetworkMode = 3;
    static constexpr int32_t kNoPlayerReportLine = 896;
    static constexpr uint32_t kFeatureGameClockWatch = 166;
    // With this feature the guild-war window closes when its player is outside the war zone.
    static constexpr uint32_t kFeatureWarWindowInZoneOnly = 94;
    static constexpr int32_t kWarZoneWindowId = 196;
    static constexpr double kWatchInterval = 60.0;
    // A player outside these bounds is taken to its race's home portal.
    static constexpr float kHighestPlayerY = 70000.0f;
    static constexpr uint16_t kPositionReportMessage = 0x8002;
    static constexpr int32_t kRepairedText = 82;
    static constexpr int32_t kRepairReportCode = 3962;
    // After an attempt the repair waits this long before the next one while the position stays bad.
    static constexpr double kRepairRetryDelay = 5.0;
    static constexpr uint32_t kFeatureTimedItems = 150;
    static constexpr double kExpiryCheckInterval = 10.0;

    explicit GameDocFrameClass(int32_t frameId = 3);
    ~GameDocFrameClass() override;

    static GameDocFrameClass* GetInstance() { return s_pInstance; }
    static void SetInstance(GameDocFrameClass* frame) { s_pInstance = frame; }

    // Sends the next request of the map-login chain; installed where the chain lives.
    static std::function<void()>& MapLoginStepSender();
    // The local player; by default the scene graph's.
    static std::function<SceneGraphEntity*()>& LocalPlayerSource();
    static SceneGraphEntity* GetLocalPlayer();

    void ProcessInput(double elapsed) override;
    void Update(double elapsed) override;
    void Display(double elapsed) override;
    void OnLButtonDown() override;
    void OnLButtonUp() override;
    void OnLButtonDblClk() override;
    void OnRButtonDown() override;
    void OnRButtonUp() override;
    void OnRButtonDblClk() override;
    void OnMouseMove() override;
    void OnMouseWheel(int32_t steps) override;

    CMainInterface* GetMainInterface() const { return m_pMainInterface.get(); }

    // The tutorial slot: a new manager replaces the one there and is started; Delete empties it.
    void CreateTutorial();
    void DeleteTutorial();
    CTutorialMgr* GetTutorial() const { return m_pTutorial.get(); }

    // The siege count-down line: red, right-aligned beside the quest dialog host (window 136), 20 pixels
    // from the top, six seconds in font 14, in the main interface's first notice display.
    void ShowCountdownNotice(const std::string& text);
    // The count-down line's flag, kept by the same display (shown without fading in while set).
    void SetCountdownNoticeFlag(uint8_t flag);
    static constexpr int32_t kCountdownBesideWindow = 136;

    // "SHOW_REGION_CACHE_STATUS": the age of every region block of the tiles that hold aged blocks, red when
    // not 0, with the tile range in yellow beside it.
    static void DrawRegionCacheOverlay(CRegionAttrMap& regions, FontClass& fonts);

    // Mouse and movement input
    static GameFrameMouseHooks& MouseHooks();
    void OnWorldClick(const HalixID2& entity, const D3DXVECTOR3& ground);
    // A window that lets a press through to the world (a channel chat list): the press's world step.
    void ClickWorldThroughInterface();
    void OnWorldRelease(const HalixID2& entity, const D3DXVECTOR3& ground);
    // The per-frame cursor, hover and auto-run step of the update.
    void UpdateCursor();
    void InitializeQuests();
    // 500 units ahead: with both buttons down along the view, with auto-run along the heading.
    bool MoveForward();
    static constexpr float kMoveForwardDistance = 500.0f;
    static constexpr double kTargetChangeDelay = 2.0;
    // Auto-run is the main interface's switch that basic action 10 flips.
    void SetAutoRun(bool on);
    bool IsAutoRun() const;
    const HalixID2& GetRightButtonPick() const { return m_RightPick; }
    // A change of target drops the entity the right press picked, so its release opens no menu.
    void ClearCursorPick() { m_RightPick = HalixID2(); }
    // Num Lock's hold switch: while set the cursor neither picks nor changes over the world.
    void FlipHoldSwitch() { m_bHold = !m_bHold; }
    bool IsHoldOn() const { return m_bHold; }
    // The cursor kind the mouse last asked for (0 attack, 1 normal, 3 pick up, 9 camera turn).
    int32_t GetCursorKind() const { return m_nCursorKind; }

    // The rolling token of the current game frame (owner and value 0 until the server seeds it).
    static CMessageToken* GetMessageToken();

    // Entry into the world at a character's position: the world around it and the keyboard devices,
    // while the loading window draws from its thread.
    void EnterWorld(const D3DXVECTOR3& position);
    // Local mode: the world at a fixed point and a local player "LocalMode" without a server.
    void EnterLocalMode();
    static constexpr float kLocalModePosition[3] = {296056.0f, 0.0f, 285486.0f};
    static constexpr uint32_t kLocalModeType = 0x30180;
    static constexpr uint32_t kLocalModeSerial = 10000;
    CLocalModeSpawner* GetLocalModeSpawner() const { return m_pLocalModeSpawner.get(); }

    // Window focus lost: forget which keys were down.
    void ClearKeyStates() {
        ++m_KeyStateClears;
        m_KeyStates.Clear();
    }
    // When the world has loaded: the hotkey and key-state devices; the frame goes on without a
    // device that cannot be made.
    void CreateKeyboardDevices();

    CKeyboardInput& GetKeyboardInput() { return m_Keyboard; }
    KeyStateMap& GetKeyStateMap() { return m_KeyStates; }
    // The main interface's chat flag (Enter opens the chat input line while it is set).
    bool IsChatFlagSet() const { return false; }
    float GetKeepAliveTimer() const { return m_KeepAliveTimer; }
    // Loading-window frames drawn by the last EnterWorld.
    int GetLoadingFramesDrawn() const { return m_LoadingFramesDrawn; }
    const HalixID2& GetHoverTarget() const { return m_HoverTarget; }

    int m_KeyStateClears = 0;

private:
    // The leave message is out and the client waits to go to the character screens: the world stands
    // still, taking no input and sending nothing.
    static bool LeavingTheWorld();
    void SendKeepAliveIfDue(double elapsed);
    // Mouse and movement input
    bool PickUnderCursor(HalixID2* entity, D3DXVECTOR3* ground);
    // The left press's pick and world click, once the interface and the mini-games have let it through.
    void PressWorldUnderCursor();
    void StartCameraDrag();
    void SetCursorKind(int32_t kind);
    void ClickEntity(NetEntityClass2& player, NetEntityClass2& target);
    void ClickGround(NetEntityClass2& player, const D3DXVECTOR3& ground);
    void OpenRightButtonMenu(NetEntityClass2& player, const HalixID2& picked);
    // The cursor kind and hover target for the entity under the cursor.
    void HoverCursor(NetEntityClass2& player);
    // While a ground skill waits for its ground click: the cursor's range state, the aimed point and
    // its ground mark. False when no ground skill waits.
    bool UpdateGroundTarget(NetEntityClass2& player);
    void DrawGroundTarget();
    // The camera's mouse control, its mouse state read from the input device and the window system.
    static std::unique_ptr<CameraMouseLook> MakeCameraControl();
    // Feature 166: the game clock moves on by a minute for each minute of performance time.
    void AdvanceGameClockWatch();
    void CloseWarWindowOutsideTheWarZone(const SceneGraphEntity& player);
    // A player under the ground, far above it or outside the map's first quadrant goes to its race's home
    // portal. An attempt is made at most every kRepairRetryDelay seconds, and a stretch of bad positions
    // that cannot be repaired is reported once.
    void RepairPositionIfOutside(SceneGraphEntity& player);
    bool MovePlayerToHomePortal(SceneGraphEntity& player);
    // Feature 150: every 10 s, the held items that run out in about 5 minutes, then in about 1 minute.
    void WarnExpiringItems();
    // Textures and vertex data trimmed past half their budgets: the device lets go of its managed copies.
    void EvictUnderTexturePressure();
    // The guild notice in the guild channel, once, on the first update in the world.
    void PrintGuildNoticeOnce();
    // Message boxes, IME, queued texts, the frame rate, then the sprite layers with the Z buffer off.
    void DrawInterfaceTail();

    CKeyboardInput m_Keyboard;
    KeyStateMap m_KeyStates;
    HalixID2 m_HoverTarget;
    bool m_bHold = false;
    HalixID2 m_RightPick;
    int32_t m_nCursorKind = 1;
    std::unique_ptr<CameraMouseLook> m_pCameraControl;
    std::unique_ptr<ZeravTerrainDecalPlane> m_pGroundTargetDecal;
    float m_KeepAliveTimer = 0.0f;
    double m_WatchDueTime = 0.0;
    uint8_t m_bWatchRestart = 1;
    uint8_t m_bNoPlayerReported = 0;
    uint8_t m_bGuildNoticeShown = 0;
    float m_ExpiryCheckTime = 0.0f;
    double m_RepairRetryTime = 0.0;
    bool m_bRepairReported = false;
    int m_LoadingFramesDrawn = 0;
    std::unique_ptr<CMessageToken> m_pMessageToken;
    std::unique_ptr<CMainInterface> m_pMainInterface;
    std::unique_ptr<CTutorialMgr> m_pTutorial;
    // The two-card room document lives as long as the world frame.
    std::unique_ptr<CVietnamGame1Doc> m_pRoomGameDoc;
    // The baccarat game state, while feature 29 is on.
    std::unique_ptr<CUIBaccaratData> m_pBaccaratData;
    std::unique_ptr<EntityLineUp> m_pLineUp;
    std::unique_ptr<CLocalModeSpawner> m_pLocalModeSpawner;
    bool m_bLayoutLoaded = false;
    inline static GameDocFrameClass* s_pInstance = nullptr;
};
