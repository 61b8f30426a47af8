#pragma once
// The equipment extraction window (324): a piece of equipment dropped on the slot is broken down by the
// server into up to 19 items, revealed one after another over a nine-second reel; then the old item
// goes, the new ones come into the bag and the window closes. The animation runs in Update, so a
// result is applied whether the window is drawn or not.
#include <array>
#include <cstdint>

#include "core/HalixID2.h"
#include "item/GR_Item.h"
#include "ui/CUIGameWindow.h"

class CPacketWriter;
using CPacketReader = CPacketWriter;
class CUIWindowMgr;
class HalixItem;

struct ExtractionReply {
    static constexpr size_t kSize = 1047;
    static constexpr int kItems = 19;
    static constexpr uint16_t kMessage = 0x2309;
    uint8_t result = 0;
    uint8_t count = 0;
    std::array<GR_Item, kItems> items{};
};

// False for a body shorter than the reply; a count above 19 is cut (logged once).
bool ReadExtractionReply(const uint8_t* body, size_t size, ExtractionReply& out);

class CUIEquipmentExtraction : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 324;
    static constexpr int kControlCount = 17;
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kCloseLower = 10;
    static constexpr int kFirstResult = 2;
    static constexpr int kShownResults = 7;
    static constexpr int kExtract = 9;
    static constexpr int kGauge = 11;
    static constexpr int kFirstFrame = 12;
    static constexpr int kFrames = 3;
    static constexpr int kSlot = 16;
    static constexpr int32_t kBusyCode = 12;
    static constexpr float kLength = 9.0f;
    static constexpr float kFirstFrameTime = 0.3f;
    // A request the server never answers lets the item go after this long.
    static constexpr float kReplyTimeout = 30.0f;
    static constexpr const char* kLayoutFile = "08_Made_7.ui";
    static constexpr const char* kSourceName = "Interface3\\CraftSystem\\UIEquipmentExtraction";

    explicit CUIEquipmentExtraction(CUIWindowMgr* windows);

    static CUIEquipmentExtraction* Find();

    void SetNpc(const HalixID2& npc) { m_Npc = npc; }
    const HalixID2& GetNpc() const { return m_Npc; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

    void RequestExtraction();
    void OnExtractionResult(const ExtractionReply& reply);
    void FinishExtraction();
    void ResetExtraction();
    void UpdateGauge();

    HalixItem* GetMaterial() const;
    bool IsWaiting() const { return m_Waiting; }
    // Escape leaves the window open while its request waits for the reply.
    bool IsBusy() const override { return m_Waiting; }
    bool IsAnimating() const { return m_Animating; }
    float GetElapsed() const { return m_Elapsed; }
    int GetFrameIndex() const { return m_FrameIndex; }
    int GetGaugeWidth() const;
    const ExtractionReply& GetResult() const { return m_Result; }
    static float GetRevealTime(int k) { return s_RevealTimes[static_cast<size_t>(k)]; }
    static bool IsRevealed(int k) { return s_Revealed[static_cast<size_t>(k)] != 0; }
    // The frame period of the whole second of elapsed time.
    static float FramePeriod(float elapsed);

private:
    void Drop();
    bool IsNpcNear() const;
    void ReleaseRequest();
    void Advance(float dt);

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    HalixID2 m_Material;
    bool m_Tooltip = false;
    HalixID2 m_Npc;
    bool m_Waiting = false;
    bool m_HoldsRequest = false;
    float m_WaitElapsed = 0.0f;
    float m_NextFrameTime = kFirstFrameTime;
    int m_GaugeWidth = 0;
    int m_GaugeHeight = 0;
    float m_Elapsed = 0.0f;
    ExtractionReply m_Result;
    bool m_Animating = false;
    int m_FrameIndex = 0;

    // One set for the program, as the reveal belongs to the window's source.
    static inline std::array<float, ExtractionReply::kItems> s_RevealTimes{};
    static inline std::array<uint8_t, ExtractionReply::kItems> s_Revealed{};
};

int Unflat_2309(CPacketReader* reader);
