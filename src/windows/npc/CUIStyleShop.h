#pragma once
// The style shops: a turning copy of the local player (id 0, render target 0) tries the style table's
// styles (unkeyed rows, the second style part) and colours (keyed rows, numbered flat over the keys) and
// the chosen look is bought. Window 225 pays with money at the NPC (0x1A0C); window 317 uses a style item
// (0x1A1D, the slot manager's request flag set while it waits). The new look arrives as 0x1A0D for the
// real player, never the copy. The copy is held by its key: the scene graph owns it.
#include <cstdint>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "platform/d3d9/D3DXMath.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class CPlayer;
class CStyleTable;
class HalixItem;
class HalixTexture;

// The flat colour index over the keyed rows (keys 0 up to the key count minus 1, rows within a key):
// its key and its row; past the last row both are 0.
int32_t GetStyleColourKey(const CStyleTable& table, int32_t flat);
int32_t GetStyleColourRow(const CStyleTable& table, int32_t flat);

class CUIStyleShopBase : public CUIBase {
public:
    struct Controls {
        int count;
        int buy, close2, turnUp, turnDown, zoomIn, zoomOut, reset;
        bool prices;
    };
    static constexpr int kTitle = 0, kClose = 1, kPicture = 2, kStylePrev = 3, kStyleNext = 4,
                         kColourPrev = 5, kColourNext = 6, kStyleName = 7, kColourName = 8;
    static constexpr int kRenderTarget = 0;
    static constexpr int32_t kIdleAnimation = 131;
    static constexpr int kMaxZoomSteps = 16;
    static constexpr int kTurnJumpSteps = 15;
    static constexpr double kZoomInterval = 0.1;
    static constexpr float kTurnStep = 0.2f;
    static constexpr int32_t kDoneText = 5600, kSameLookText = 5604, kNoColourText = 5607;

    ~CUIStyleShopBase() override;

    void CreatePreview();
    void ResetPreview();
    void StepStyle(int delta);
    void StepColour(int delta);
    // Builds the purchase: false (with its text) when nothing is to be bought.
    bool BuildPurchase(uint8_t& colourType, uint8_t& colourRow, uint16_t& style);
    // One zoom step at most every kZoomInterval while a zoom button is held.
    void StepZoom(double now);
    // The zoom and turn of one frame at that performance time.
    void StepCamera(double now);
    void UpdateTexts();

    int32_t GetChosenStyle() const { return m_ChosenStyle; }
    int32_t GetChosenColour() const { return m_ChosenColour; }
    int32_t GetPreviewedStyle() const { return m_PreviewedStyle; }
    int64_t GetCost() const { return m_Cost; }
    int GetZoomSteps() const { return m_ZoomSteps; }
    float GetTurn() const { return m_Rotation.y; }
    const D3DXVECTOR3& GetEye() const { return m_Eye; }
    const HalixID2& GetPreviewKey() const { return m_PreviewKey; }
    const std::string& GetText(int control) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

protected:
    CUIStyleShopBase(CUIWindowMgr* windows, int32_t id, const char* layout, const Controls& controls);
    virtual void CameraPreset(int raceSex, D3DXVECTOR3& eye, D3DXVECTOR3& target) const = 0;
    virtual void Buy() = 0;
    CPlayer* FindPreview() const;
    bool PreviewLoaded() const;
    void ApplyStyle();
    void ApplyColour();
    void Zoom(int steps);

    CUIWindowMgr* m_pWindows;
    Controls m_Map;
    std::unique_ptr<HalixTexture> m_pSnapshot;
    HalixID2 m_PreviewKey;
    uint32_t m_PreviewType = 0;
    int32_t m_ChosenStyle = -1;
    int32_t m_ChosenColour = -1;
    int32_t m_PreviewedStyle = 0;
    int32_t m_PreviewedType = -1, m_PreviewedRow = -1;
    int32_t m_PlayerStyleA = 0, m_PlayerStyleB = 0;
    int64_t m_Cost = 0;
    D3DXVECTOR3 m_Eye{0, 100, 320};
    D3DXVECTOR3 m_Target{0, 100, 0};
    D3DXVECTOR3 m_Rotation{0, 0, 0};
    int m_ZoomSteps = 0;
    double m_LastZoom = 0.0;
    int32_t m_DragX = 0, m_DragY = 0;
    uint8_t m_ZoomingIn = 0, m_ZoomingOut = 0, m_TurningUp = 0, m_TurningDown = 0;
    uint8_t m_Male = 0;
    std::string m_Texts[12];
};

class CUIStyleShop : public CUIStyleShopBase {
public:
    static constexpr int32_t kWindowId = 225;
    static constexpr uint16_t kBuyRequest = 0x1A0C;
    static constexpr int kStylePrice = 9, kColourPrice = 10, kTotal = 11;

    explicit CUIStyleShop(CUIWindowMgr* windows);
    ~CUIStyleShop() override;
    static CUIStyleShop* Find();

    // The NPC identity: its second word goes with the purchase.
    void SetNpc(uint32_t type, uint32_t id) { m_Npc = HalixID2(type, id); }
    const HalixID2& GetNpc() const { return m_Npc; }
    void OnStyleResult(uint8_t result);
    static void ShowStyleError(uint8_t result);

protected:
    void CameraPreset(int raceSex, D3DXVECTOR3& eye, D3DXVECTOR3& target) const override;
    void Buy() override;

private:
    HalixID2 m_Npc;
};

class CUIStyleShopItem : public CUIStyleShopBase {
public:
    static constexpr int32_t kWindowId = 317;
    static constexpr uint16_t kUseRequest = 0x1A1D;

    explicit CUIStyleShopItem(CUIWindowMgr* windows);
    ~CUIStyleShopItem() override;
    static CUIStyleShopItem* Find();

    void SetItem(const HalixID2& item) { m_Item = item; }
    HalixItem* GetItem() const;
    bool IsAwaiting() const { return m_Awaiting != 0; }
    void OnStyleResult(uint8_t result);
    // A cut answer: nothing is used up, but the wait and the item request lock end.
    void EndWait();
    static void ShowStyleError(uint8_t result);
    static void GetCameraPreset(int raceSex, D3DXVECTOR3& eye, D3DXVECTOR3& target);

    void Show() override;
    void Hide() override;

protected:
    void CameraPreset(int raceSex, D3DXVECTOR3& eye, D3DXVECTOR3& target) const override {
        GetCameraPreset(raceSex, eye, target);
    }
    void Buy() override;

private:
    HalixID2 m_Item;
    uint8_t m_Awaiting = 0;
};

int Unflat_1A0C(CPacketReader* reader);
int Unflat_1A0D(CPacketReader* reader);
int Unflat_1A1D(CPacketReader* reader);
int RegisterStyleShopMessages();
