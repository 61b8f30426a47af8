#pragma once
// The pet explain window (window 45, feature 44): a turning-free live picture of the pet a pet item
// holds, beside the item explain window. The preview is an item-pet entity made for the window and
// registered in the scene graph, drawn each frame into render target 2 and shown at half size over the
// picture box. The entity is held by its key.
#include <cstdint>
#include <memory>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class EntityObjectClass;
class HalixItem;
class HalixTexture;

class CPetExplain : public CUIBase {
public:
    static constexpr int32_t kWindowId = 45;
    static constexpr int32_t kItemExplainWindowId = 42;
    static constexpr int kControlCount = 2;
    static constexpr int kPictureBox = 0;
    static constexpr int kCloseButton = 1;
    static constexpr int kRenderTarget = 2;
    static constexpr int32_t kNoPlace = 255;
    static constexpr uint32_t kPreviewState = 0x60006;
    static constexpr float kHeadFallback = 150.0f;
    static constexpr float kCameraDistance = 65.0f;
    static constexpr const char* kLayoutFile = "Pet_Explain.ui";
    static constexpr const char* kHeadBone = "Bip01 Head";

    explicit CPetExplain(CUIWindowMgr* windows);
    ~CPetExplain() override;

    static CPetExplain* Find(CUIWindowMgr* windows);
    static bool IsPetItem(const HalixItem* item);

    void SetItemSlot(int32_t inventory, int32_t slot);
    void SetItem(HalixItem* item);
    bool HasPet() const { return m_HasPet != 0; }
    int32_t GetWornKind() const { return m_WornKind; }
    int32_t GetWornIndex() const { return m_WornIndex; }
    const HalixID2& GetPreviewKey() const { return m_PreviewKey; }
    EntityObjectClass* FindPreview() const;
    const D3DXVECTOR3& GetCameraPosition() const { return m_Camera; }
    const D3DXVECTOR3& GetLookAt() const { return m_LookAt; }

    void UpdateCamera();

    void Show() override;
    void Hide() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void Accept(HalixItem* item);
    void CreatePreviewEntity(const HalixItem& item);
    void RemovePreview();
    void ClearPreview();

    CUIWindowMgr* m_pWindows;
    int32_t m_Inventory = kNoPlace;
    int32_t m_Slot = kNoPlace;
    uint8_t m_HasPet = 0;
    int32_t m_WornKind = -1;
    int32_t m_WornIndex = -1;
    HalixID2 m_PreviewKey;
    HalixID2 m_Item;
    D3DXVECTOR3 m_Camera{0, 0, 0};
    D3DXVECTOR3 m_LookAt{0, 0, 0};
    std::unique_ptr<HalixTexture> m_pSnapshot;
};
