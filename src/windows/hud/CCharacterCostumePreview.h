#pragma once
// The costume preview (314): a copy of the local player (id 0) stands in the scene graph while the window is
// shown, dressed in the player's four costume items once its model has loaded, and is rendered each frame
// into render target 0, whose texture the window draws in its picture box. The buttons turn and zoom it.
// The copy is held by its key: the scene graph owns it.
#include <cstdint>
#include <memory>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixTexture;
class EntityObjectClass;

class CCharacterCostumePreview : public CUIBase {
public:
    static constexpr int32_t kWindowId = 314;
    static constexpr int kControlCount = 7;
    static constexpr int kRenderTarget = 0;
    static constexpr int32_t kIdleAnimation = 131;
    static constexpr int kMaxZoomSteps = 16;
    static constexpr int kTurnJumpSteps = 15;
    static constexpr double kZoomInterval = 0.1;
    static constexpr float kTurnStep = 0.2f;
    static constexpr int kCostumeSlots[4] = {7, 8, 14, 28};
    enum Control : int {
        kTitle = 0,
        kClose = 1,
        kPicture = 2,
        kTurnLeft = 3,
        kTurnRight = 4,
        kZoomIn = 5,
        kZoomOut = 6
    };

    explicit CCharacterCostumePreview(CUIWindowMgr* windows);
    ~CCharacterCostumePreview() override;

    // The start view of a model kind (the race-sex index of the player's template; -1 for none).
    void ResetView(int modelKind);
    const D3DXVECTOR3& GetEye() const { return m_Eye; }
    const D3DXVECTOR3& GetTarget() const { return m_Target; }
    float GetAngle() const { return m_View.y; }
    int GetZoomSteps() const { return m_ZoomSteps; }
    const HalixID2& GetPreviewKey() const { return m_PreviewKey; }
    // The zoom and turn of one frame at that performance time.
    void Step(double now);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void CreatePreviewEntity();
    void DressPreviewEntity(EntityObjectClass* preview);
    EntityObjectClass* FindPreview() const;
    void Zoom(int steps);

    CUIWindowMgr* m_pWindows;
    std::unique_ptr<HalixTexture> m_pSnapshot;
    HalixID2 m_PreviewKey;
    D3DXVECTOR3 m_Eye{0, 100, 320};
    D3DXVECTOR3 m_Target{0, 100, 0};
    D3DXVECTOR3 m_View{0, 0, 0};
    int m_ZoomSteps = 0;
    double m_LastStep = 0.0;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    uint8_t m_ZoomingIn = 0;
    uint8_t m_ZoomingOut = 0;
    uint8_t m_TurningLeft = 0;
    uint8_t m_TurningRight = 0;
    uint8_t m_LargeSteps = 0;
    uint8_t m_Dressed = 0;
};
