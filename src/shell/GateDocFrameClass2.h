#pragma once
// The Gate frame (id 5): the character stage. It sets up the gate connection and sends the key
// request (0x2001), keeps the small 3D scene the characters stand in and its 28 scene points, and
// holds the character select, creation, connect and loading sheets. While it is
// built, the gate loading picture shows from its own thread.
#include <array>
#include <memory>
#include <vector>

#include "frontend/GateSceneAccess.h"
#include "frontend/SheetListClass.h"
#include "platform/d3d9/D3DXMath.h"
#include "shell/DocFrameClass.h"
#include "world/GateSceneObject.h"

class CPortalTable;
class GateSceneLoadingThread;

class GateDocFrameClass2 : public DocFrameClass, public GateSceneAccess {
public:
    static constexpr int32_t kSelectPlayerSheet = 6;
    static constexpr int32_t kCreatePlayerSheet = 9;
    static constexpr int32_t kCreatePlayerSheet2 = 10;
    static constexpr int32_t kConnectSheet = 3;
    static constexpr int32_t kLoadingSheet = 11;
    static constexpr int kScenePoints = 28;
    static constexpr int kCameraPoint = 5;
    static constexpr int32_t kConnectFailCode = 3901;
    static constexpr int32_t kLocalModeCharacter = 27;
    static constexpr uint32_t kLoadingPollMs = 100;
    static constexpr uint32_t kDefaultLoadingWaitLimitMs = 30000;

    explicit GateDocFrameClass2(int32_t frameId);
    ~GateDocFrameClass2() override;

    void Update(double elapsed) override;
    void Display(double elapsed) override;
    // The connect sheet: no scene and no window of its own.
    bool ShowsBlankScreen(int32_t sheetId) const override { return sheetId == kConnectSheet; }

    void OnLButtonDown() override;
    void OnLButtonUp() override;
    void OnLButtonDblClk() override;
    void OnRButtonDown() override;
    void OnRButtonUp() override;
    void OnMouseMove() override;
    void OnMouseWheel(int32_t steps) override;

    SheetListClass* GetSheetList() override { return &m_Sheets; }

    // Deletes every scene object (array B, then A; the entries stay, null) and unloads tile (5, 2).
    void ReleaseScene();
    // The point with y raised to the highest ground of the scene under it (at least 0).
    D3DXVECTOR3 GetSceneGroundPoint(const D3DXVECTOR3& point) const;
    const D3DXVECTOR3& GetScenePoint(int index) const { return m_ScenePoints[static_cast<size_t>(index)]; }

    // The scene as the character sheets see it.
    D3DXVECTOR3& ScenePoint(int index) override { return m_ScenePoints[static_cast<size_t>(index)]; }
    D3DXVECTOR3 DropToGround(const D3DXVECTOR3& point) const override { return GetSceneGroundPoint(point); }

    std::vector<std::unique_ptr<GateSceneObject>>& SceneObjectsA() { return m_SceneA; }
    std::vector<std::unique_ptr<GateSceneObject>>& SceneObjectsB() { return m_SceneB; }
    bool IsSceneReleased() const { return m_bSceneReleased != 0; }
    void SetSceneHidden(bool hidden) override { m_bSceneHidden = hidden ? 1 : 0; }

    // The login error box of a gate error code; codes without a text show nothing.
    static void ShowLoginErrorBox(int32_t code);
    // The text id of a gate error code, 0 for none.
    static int32_t LoginErrorTextId(int32_t code);

    // What the character sheets need of the shell (the previews' equipment and styles, the launcher
    // token, the volumes), then the loading sheet's hooks; the game client manager calls it at start-up.
    static void InstallGateSheetHooks();
    // What the loading sheet needs of the shell: the scene release, the display mode, the game frame.
    static void InstallLoadingSheetHooks();

    // The volumes the character sheets set last (effect, music, master; 0 to 1), kept for the sheets
    // and handed to the sound system.
    struct GateVolumes {
        float effect = 0.0f, music = 0.0f, master = 0.0f;
        bool set = false;
    };
    static GateVolumes GetGateVolumes() { return s_Volumes; }
    static void SetGateVolumes(float effect, float music, float master);

    // The portal table and item catalogue made by the first Gate frame of the run.
    static CPortalTable* GetPortalTable();
    // The longest the constructor waits for the loading picture's done flag.
    static void SetLoadingWaitLimitForTesting(uint32_t milliseconds) { s_LoadingWaitLimitMs = milliseconds; }

    // Forgets the one-time data so that the next frame makes it again (the client manager's end).
    static void ReleaseOneTimeData();
    // The world's scripts, the portals, the item manager and the shop slots, made once by the first gate
    // frame for every later game.
    static void SetUpOneTimeData();

private:
    // Polls the picture's done flag every 100 ms, drawing the frames it asks for; gives up when the
    // thread did not start, has ended, or the wait limit has passed.
    static void WaitForLoadingPicture(GateSceneLoadingThread& loading, bool started);
    void OpenGateConnection();
    void UpdateScene(double elapsed);
    void DrawScene(double elapsed);

    uint8_t m_bSceneReleased = 0;
    uint8_t m_bSceneHidden = 0;
    SheetListClass m_Sheets;
    std::array<D3DXVECTOR3, kScenePoints> m_ScenePoints{};
    std::vector<std::unique_ptr<GateSceneObject>> m_SceneA;
    std::vector<std::unique_ptr<GateSceneObject>> m_SceneB;
    inline static uint32_t s_LoadingWaitLimitMs = kDefaultLoadingWaitLimitMs;
    static GateVolumes s_Volumes;
};
