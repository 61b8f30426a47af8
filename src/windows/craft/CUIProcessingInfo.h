#pragma once
// The processing info window (333): one processing recipe's product, up to five materials with needed
// and owned counts, its time and how many runs the bag allows. Process fills a gauge over the recipe's
// time (in Update) and then sends 0x2315; the window closes, and the request and busy marks stay until
// the server answers or the answer is overdue.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "item/GR_Item.h"
#include "ui/CUIGameWindow.h"
#include "windows/craft/CraftWindowKit.h"

class CPacketWriter;
using CPacketReader = CPacketWriter;
class CUIWindowMgr;
class CUIGauge;

struct ProcessingReply {
    static constexpr size_t kSize = 56;
    static constexpr uint16_t kMessage = 0x2315;
    uint8_t result = 0;
    GR_Item product = GR_Item::Empty();
};

bool ReadProcessingReply(const uint8_t* body, size_t size, ProcessingReply& out);

class CUIProcessingInfo : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 333;
    static constexpr int kControlCount = 24;
    static constexpr int kMaterials = 10;
    static constexpr int kRecipeMaterials = 5;
    static constexpr int kTitle = 0;
    static constexpr int kBack = 1;
    static constexpr int kBackLower = 23;
    static constexpr int kScroll = 2;
    static constexpr int kProductIcon = 3;
    static constexpr int kFirstMaterialIcon = 4;
    static constexpr int kProductName = 9;
    static constexpr int kFirstOwned = 10;
    static constexpr int kTimeText = 15;
    static constexpr int kMaxCountText = 16;
    static constexpr int kFirstNeeded = 17;
    static constexpr int kProcess = 22;
    static constexpr int32_t kBusyCode = 14;
    static constexpr uint32_t kReplyTimeoutMs = 15000;
    static constexpr const char* kLayoutFile = "08_Made_10_3.ui";

    explicit CUIProcessingInfo(CUIWindowMgr* windows);
    ~CUIProcessingInfo() override;

    static CUIProcessingInfo* Find();

    void SetRecipe(uint32_t recipe) { m_Recipe = recipe; }
    void SetNpc(const HalixID2& npc) { m_Npc = npc; }
    void LoadProcessing();
    void UpdateOwnedCounts();
    void ComputeMaxCount();
    void StartProcessing();
    void OnProcessingResult(const ProcessingReply& reply);
    void ConsumeMaterials();
    // An answer overdue lets the request and busy marks go.
    void CheckReplyTimeout();
    void AbandonRequest();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;

    uint32_t GetRecipe() const { return m_Recipe; }
    int32_t GetMaxCount() const { return m_MaxCount; }
    int32_t GetProcessingTime() const { return m_ProcessingTime; }
    bool IsRunning() const { return m_Running; }
    bool IsWaiting() const { return m_Waiting; }
    // Escape leaves the window open while its request waits for the reply.
    bool IsBusy() const override { return m_Waiting; }
    const CraftListEntry& GetMaterial(int k) const { return m_Materials[static_cast<size_t>(k)]; }
    const CraftListEntry& GetProduct() const { return m_Product; }
    CUIGauge* GetGauge() const { return m_pGauge.get(); }

private:
    int ScrollPosition() const;
    void Send();
    void ReleaseMarks();

    CUIWindowMgr* m_pWindows;
    CraftLayoutRect m_Layout;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    CraftListEntry m_Product;
    std::array<CraftListEntry, kMaterials> m_Materials{};
    // What the request in flight uses up when it succeeds.
    std::array<CraftListEntry, kRecipeMaterials> m_SentMaterials{};
    int32_t m_HoveredType = 0;
    int32_t m_ProcessingTime = 0;
    uint32_t m_Recipe = 0;
    int32_t m_MaxCount = 0;
    std::unique_ptr<CUIGauge> m_pGauge;
    float m_Elapsed = 0.0f;
    bool m_Running = false;
    bool m_Waiting = false;
    uint32_t m_SentAt = 0;
    HalixID2 m_Npc;
};

int Unflat_2315(CPacketReader* reader);
