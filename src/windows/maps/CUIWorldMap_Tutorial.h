#pragma once
// The map of the tutorial area (window 76, feature 153): one fixed picture with the local player's arrow
// turned to the camera. The map key opens it instead of the world map inside the tutorial's areas;
// dragging it moves the world map's pages along, so the world map opens at the same place.
#include <array>
#include <cstdint>

#include "core/ResHandle.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIWorldMap_Tutorial : public CUIBase {
public:
    static constexpr int32_t kWindowId = 76;
    static constexpr int kControlCount = 17;
    enum Control : int {
        kTitleBar = 0,
        kClose = 1,
        kMapBox = 2,
        kClickOnly = 3,
        kNameText = 5,
        kStoreSearch = 7
    };
    static constexpr int kOriginOffsetX = 122;
    static constexpr int kBottomMargin = 38;

    explicit CUIWorldMap_Tutorial(CUIWindowMgr* windows);

    virtual CUIControlBase* GetNameTextBox() { return GetControl(kNameText); }
    virtual CUIControlBase* GetMapBox() { return GetControl(kMapBox); }
    virtual void SetupMapOrigin();
    void LoadTextures();
    void TrackPlayer();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override { SetupMapOrigin(); }
    void Hide() override {}
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;

    int GetOriginX() const { return m_OriginX; }
    int GetOriginY() const { return m_OriginY; }
    int GetMarkerOffsetX() const { return m_MarkerX; }
    int GetMarkerOffsetY() const { return m_MarkerY; }
    float GetScaleX() const { return m_ScaleX; }

private:
    int32_t m_OriginX = 0;
    int32_t m_OriginY = 0;
    int32_t m_ExtraX = 0;
    int32_t m_BottomMargin = 0;
    int32_t m_MarkerX = 0;
    int32_t m_MarkerY = 0;
    CUIWindowMgr* m_pWindows;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
    float m_ScaleX = 0;
    float m_ScaleZ = 0;
    int32_t m_LayoutX = 0, m_LayoutY = 0, m_LayoutW = 0, m_LayoutH = 0, m_LayoutAnchor = 0;
    std::array<ResHandle, 4> m_Textures{ResHandle::Null(), ResHandle::Null(), ResHandle::Null(),
                                        ResHandle::Null()};
};
