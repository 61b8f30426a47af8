#pragma once
// Window 209: the point reset composition at an NPC. Two materials laid into the current page (skill
// page 210, stat page 211) become a skill- or stat-point reset item through request 0x1416; the result
// is applied after a four-second gauge and the success/fail animation.
#include <array>
#include <cstdint>
#include <memory>

#include "core/HalixID2.h"
#include "ui/CUIGameWindow.h"

class CPointResetTable;
class CUIEffect_SF;
class CUIGauge;
class CUIPointResetMgr;
class CUIWindowMgr;
class HalixItem;

class CUIPointResetBase : public CUIBase {
public:
    CUIPointResetBase(CUIPointResetMgr* manager, int32_t windowId, const char* layout, uint32_t productType);
    ~CUIPointResetBase() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    // Called with false after a successful composition.
    virtual void OnResetResult(bool flag);

    virtual int32_t OtherPageId() const = 0;
    HalixItem* GetProduct() const { return m_pProduct.get(); }

    static constexpr int kTitle = 0, kClose = 1, kTab = 3, kMaterial0 = 4, kMaterial1 = 5, kProduct = 6,
                         kRate = 7, kStart = 8, kCloseB = 9;

protected:
    CUIPointResetMgr* m_pManager;
    int m_GrabX = 0;
    int m_GrabY = 0;
    std::unique_ptr<HalixItem> m_pProduct;
};

class CUISkillPointReset : public CUIPointResetBase {
public:
    static constexpr int32_t kWindowId = 210;
    static constexpr uint32_t kProductType = 0x2C0454;
    explicit CUISkillPointReset(CUIPointResetMgr* manager);
    int32_t OtherPageId() const override { return 211; }
};

class CUIStatPointReset : public CUIPointResetBase {
public:
    static constexpr int32_t kWindowId = 211;
    static constexpr uint32_t kProductType = 0x2C044D;
    explicit CUIStatPointReset(CUIPointResetMgr* manager);
    int32_t OtherPageId() const override { return 210; }
};

class CUIPointResetMgr : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 209;
    static constexpr uint16_t kRequestId = 0x1416;
    static constexpr size_t kRequestSize = 33;
    static constexpr size_t kResultSize = 57;
    static constexpr float kGaugeSeconds = 4.0f;
    static constexpr float kNpcReach = 1000.0f;

    explicit CUIPointResetMgr(CUIWindowMgr* owner);
    ~CUIPointResetMgr() override;

    static CUIPointResetMgr* Find();
    // Whether the NPC is in the scene and at most 1000 units from the local player.
    static bool IsNearNpc(const HalixID2& npc);

    void SetNpc(const HalixID2& npc) { m_Npc = npc; }
    const HalixID2& GetNpc() const { return m_Npc; }
    CUIWindowMgr* GetOwner() const { return m_pOwner; }
    CPointResetTable* GetTables() const { return m_pTables.get(); }
    int32_t GetItemPoints(const HalixItem* item) const;

    HalixItem* GetMaterial(int index) const;
    float GetRatePercent() const;
    float GetMaterialValueSum() const;
    bool PutMaterial(int index);
    void RemoveMaterial(int index);
    void ResetComposition();
    void SelectPage(int32_t pageId);
    void StartComposition();
    bool RequestComposition();
    void StartProgressGauge();
    void StoreCompositionResult(const uint8_t* record, size_t size);
    void ApplyCompositionResult();
    void MovePages(int x, int y);
    // Escape closes the window only while no gauge runs and no request waits for its reply.
    bool CanCloseOnEscape() const { return !m_pGauge && !m_RequestPending; }
    bool CanClose() const override { return CanCloseOnEscape(); }
    bool IsBusy() const override { return !CanClose(); }

    CUIPointResetBase* GetCurrentPage() const { return m_pCurrent; }
    CUISkillPointReset* GetSkillPage() const { return m_pSkillPage.get(); }
    CUIStatPointReset* GetStatPage() const { return m_pStatPage.get(); }
    CUIGauge* GetGauge() const { return m_pGauge.get(); }
    bool IsRequestPending() const { return m_RequestPending != 0; }
    bool IsResultStored() const { return m_ResultStored; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;

private:
    CUIEffect_SF* ResultAnimation() const;
    void CloseGauge();
    void ClearResult();

    HalixID2 m_Npc;
    CUIWindowMgr* m_pOwner;
    float m_GaugeSeconds = kGaugeSeconds;
    float m_GaugeElapsed = 0.0f;
    std::unique_ptr<CPointResetTable> m_pTables;
    CUIPointResetBase* m_pCurrent = nullptr;
    std::unique_ptr<CUISkillPointReset> m_pSkillPage;
    std::unique_ptr<CUIStatPointReset> m_pStatPage;
    std::array<HalixID2, 2> m_Materials{};
    uint8_t m_RequestPending = 0;
    std::array<uint8_t, kResultSize> m_Result{};
    // Only a reply that arrived is applied; a window hidden while waiting applies nothing.
    bool m_ResultStored = false;
    std::unique_ptr<CUIGauge> m_pGauge;
};
