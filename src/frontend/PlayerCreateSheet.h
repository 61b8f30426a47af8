#pragma once
// The appearance and name sheet (9) of the gate frame: the new character in 3D in its race's setting
// of the gate scene (turned by the player, camera zoomed in steps), face and hair, the creation
// request 0xA001 and its answer, and the optional intro video.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/GateMessages.h"
#include "frontend/SheetClass.h"
#include "platform/d3d9/D3DXMath.h"

class CUICreateChar;
class CUIMsgBox;
class CVideoTexture;
class GateSceneAccess;
class PlayerDisplayClass;

class PlayerCreateSheet : public SheetClass, public GateCreateSheetLink {
public:
    static constexpr int kRecordSize = 31;
    static constexpr int kNameBytes = 15;
    static constexpr int kFaceCount = 6;
    static constexpr int kHairCount = 20;
    static constexpr float kRotateStep = 0.1f;
    static constexpr float kDragStep = 0.5f;
    static constexpr double kAutoZoomDelay = 0.3;
    static constexpr int32_t kBoxWindow = 253;
    static constexpr int32_t kBoxKind = 9;
    static constexpr float kErrorBoxLifetime = 3.0f;

    struct RaceRow {
        uint32_t raceBit;
        D3DXVECTOR3 step;
        int32_t maxSteps;
    };
    // The race setting (1..7) of a look id; 0 when no row applies.
    static int RaceSettingOf(uint32_t lookId);
    static const RaceRow& GetRaceRow(int setting);
    // The 31-byte body of 0xA001: name (first 15 bytes, the rest of its 21 zero), look, face, hair, place.
    static std::array<uint8_t, kRecordSize> BuildCreateRecord(const std::string& name, uint32_t lookId,
                                                              int32_t face, int32_t hair, int32_t startPlace);

    PlayerCreateSheet(int32_t id, DocFrameClass* frame, GateSceneAccess* scene = nullptr);
    ~PlayerCreateSheet() override;

    void Enter() override;
    void Update(double elapsed) override;
    void Render(double elapsed) override;
    void OnLButtonDown() override { MouseButton(0); }
    void OnLButtonUp() override { MouseButton(1); }
    void OnRButtonDown() override { MouseButton(2); }
    void OnRButtonUp() override { MouseButton(3); }
    void OnMouseMove() override;
    void OnMouseWheel(int32_t delta) override;

    // Called by the window.
    virtual void SetFace(int32_t index);
    virtual void SetHair(int32_t index);
    virtual void RotateLeft() { m_Yaw += kRotateStep; }
    virtual void RotateRight() { m_Yaw -= kRotateStep; }
    virtual void StartZoomIn();
    virtual void StartZoomOut();
    virtual void SendCreateRequest();
    virtual void GoToClassChoice();
    virtual void ShowErrorBox(const char* text);
    // The name the window holds; SendCreateRequest takes it.
    void SetNameText(const char* name) { m_WindowName = name ? name : ""; }
    virtual void SetStartPlace(int32_t place) { m_nStartPlace = place; }
    virtual int32_t GetStartPlace() const { return m_nStartPlace; }
    virtual int32_t GetFace() const { return m_nFace; }
    virtual int32_t GetHair() const { return m_nHair; }
    // The look chosen on the class choice sheet (0 when none).
    virtual uint32_t GetChosenLookId() const;

    // Called by the creation answer.
    void OnCreateSucceeded();
    void OnCreateFailed(int32_t result);

    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    void StepAutoZoom();
    void PlayIntroVideo();

    // Read access for tests.
    bool IsBusy() const { return m_bBusy != 0; }
    int32_t GetCameraSteps() const { return m_nCameraSteps; }
    float GetYaw() const { return m_Yaw; }
    bool IsZoomInHeld() const { return m_bZoomInHeld != 0; }
    bool IsZoomOutHeld() const { return m_bZoomOutHeld != 0; }
    const std::array<uint8_t, kRecordSize>& GetCreateRecord() const { return m_Record; }
    PlayerDisplayClass* GetPreview() const { return m_pPreview.get(); }
    CVideoTexture* GetVideo() const { return m_pVideo.get(); }
    CUICreateChar* GetWindow() const { return m_pWindow; }

private:
    // GateCreateSheetLink: the creation answer's names for the operations above.
    void ShowCreateError(int32_t result) override { OnCreateFailed(result); }
    uint32_t GetChosenType() const override;
    std::string GetNameText() const override { return m_Name; }
    uint8_t GetAppearance1() const override { return static_cast<uint8_t>(m_nHair); }
    uint8_t GetAppearance2() const override { return static_cast<uint8_t>(m_nFace); }
    void ReturnToSelect() override { OnCreateSucceeded(); }

    // button: 0 left down, 1 left up, 2 right down, 3 right up.
    bool MouseButton(int button);
    void ApplyCamera();
    void DeleteVideo();

    // Owned; null until the window class is part of the build.
    CUICreateChar* m_pWindow = nullptr;
    float m_Pitch = 0.0f, m_Yaw = 0.0f, m_Roll = 0.0f;
    std::string m_Name;
    std::string m_WindowName;
    int32_t m_nFace = 0;
    int32_t m_nHair = 0;
    int32_t m_nStartPlace = -1;
    uint8_t m_bBusy = 0;
    std::array<uint8_t, kRecordSize> m_Record{};
    GateSceneAccess* m_pScene;
    std::unique_ptr<PlayerDisplayClass> m_pPreview;
    std::unique_ptr<CVideoTexture> m_pVideo;
    uint8_t m_bVideoShown = 0;
    int32_t m_nCameraSteps = 0;
    // The setting the steps were taken in and its eye before the first step: a reset puts it back
    // exactly, where adding and subtracting the step would drift.
    int m_nZoomSetting = 0;
    D3DXVECTOR3 m_BaseEye{0, 0, 0};
    uint8_t m_bZoomInHeld = 0;
    uint8_t m_bZoomOutHeld = 0;
    double m_HoldTime = 0.0;
    uint8_t m_bDragging = 0;
    int32_t m_nLastMouseX = 0;
};
