#pragma once
// The recipe info window (window 326): one recipe's product, materials with needed and owned counts,
// target points, sockets, time, cool-down and how often it can be made. Make sends 0x230a; a
// successful reply uses up the materials here and starts the production gauge.
#include <array>
#include <cstdint>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"
#include "windows/craft/CraftWindowKit.h"

class CUIWindowMgr;

class CUIRecipeInfo : public CUIBase {
public:
    static constexpr int32_t kWindowId = 326;
    static constexpr int kControlCount = 40;
    static constexpr int kMaterials = 10;
    static constexpr int kVisibleRows = 5;
    static constexpr int kTitleBar = 0, kClose = 1, kScroll = 2, kProductIcon = 3, kFirstIcon = 4;
    static constexpr int kProductName = 9, kMake = 10, kBack = 11, kTarget = 12, kSockets = 13, kTime = 14;
    static constexpr int kCooldown = 15, kActionItems = 16, kMaxCount = 17, kFirstOwned = 18,
                         kFirstNeeded = 23;
    static constexpr int32_t kWatchWindowId = 319;
    static constexpr int32_t kSecondsText = 111005;
    static constexpr int32_t kSocketText = 1100003;
    static constexpr uint32_t kShortColour = 0xFFFF0000;
    static constexpr uint32_t kEnoughColour = 0xFFC8FF0B;
    static constexpr uint32_t kMakeWaitMs = 10000;
    static constexpr const char* kLayoutFile = "08_Made_1.ui";
    static constexpr const char* kSourceName = "Interface3\\CraftSystem\\UIRecipeInfo";

    explicit CUIRecipeInfo(CUIWindowMgr* windows);
    ~CUIRecipeInfo() override;

    static CUIRecipeInfo* Find(CUIWindowMgr* windows);

    void SetRecipe(int32_t recipe) { m_Recipe = recipe; }
    int32_t GetRecipe() const { return m_Recipe; }
    void SetMakeButtonEnabled(bool enabled);
    // Bytes 5-8 of the 9-byte reply of 0x2308.
    void SetCooldownStart(const uint8_t* reply, size_t size);
    void SetNpc(const HalixID2& npc) { m_Npc = npc; }
    void LoadRecipe();
    void UpdateOwnedCounts();
    void ComputeMaxCount();
    // The client's own copy of the server's removal of the materials.
    void ConsumeMaterials();
    // The answer to 0x230a, whatever its code: make may be pressed again.
    void OnProductionReply() { m_MakePending = false; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;

    const CraftListEntry& GetProduct() const { return m_Product; }
    const std::array<CraftListEntry, kMaterials>& GetMaterials() const { return m_Materials; }
    int32_t GetStepCount() const { return m_StepCount; }
    int32_t GetTargetPoints() const { return m_TargetPoints; }
    int32_t GetMaxCount() const { return m_MaxCount; }
    int32_t GetSocketCount() const { return m_SocketCount; }
    int64_t GetCooldownStart() const { return m_CooldownStart; }
    const HalixID2& GetNpc() const { return m_Npc; }

private:
    int ScrollPosition() const;

    CUIWindowMgr* m_pWindows;
    CraftLayoutRect m_Layout;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    CraftListEntry m_Product;
    std::array<CraftListEntry, kMaterials> m_Materials;
    int32_t m_HoveredType = 0;
    int32_t m_StepCount = 0;
    int32_t m_TargetPoints = 0;
    int32_t m_Cooldown = 0;
    int32_t m_ActionItemCount = 0;
    int32_t m_MaxCount = 9999;
    int32_t m_SocketCount = 0;
    int64_t m_CooldownStart = 0;
    int32_t m_Recipe = 0;
    HalixID2 m_Npc;
    CUIControlBase* m_pMakeButton = nullptr;
    // One production request at a time: until its answer, or 10 s without one.
    bool m_MakePending = false;
    uint32_t m_MakeSentAt = 0;
};
