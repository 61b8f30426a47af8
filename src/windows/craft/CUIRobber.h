#pragma once
// The steal window (316): a reel of four pictures spins while the steal skill runs; the server's result
// (0x144B) slows it to the picture of the number of items taken, then the money and items are reported
// and put into the bag. A robbery result (0x144C) is applied at once. The reel moves in Update, so a
// picture that cannot be drawn never holds it, and a slowing reel that cannot settle is ended.
#include <array>
#include <cstdint>

#include "core/HalixID2.h"
#include "item/GR_Item.h"
#include "ui/CUIBase.h"

class CPacketWriter;
using CPacketReader = CPacketWriter;
class CUIWindowMgr;

struct StealResult {
    static constexpr size_t kSize = 178;
    uint8_t result = 0;
    int64_t money = 0;
    int32_t count = 0;
    std::array<GR_Item, 3> items{};
};

struct RobberyResult {
    static constexpr size_t kSize = 343;
    uint8_t result = 0;
    int64_t money = 0;
    int32_t count = 0;
    std::array<GR_Item, 3> gained{};
    std::array<GR_Item, 3> lost{};
};

bool ReadStealResult(const uint8_t* body, size_t size, StealResult& out);
bool ReadRobberyResult(const uint8_t* body, size_t size, RobberyResult& out);

class CUIRobber : public CUIBase {
public:
    static constexpr int32_t kWindowId = 316;
    static constexpr int kControlCount = 6;
    static constexpr int kBackground = 0;
    static constexpr int kFrame = 1;
    static constexpr int kFirstPicture = 2;
    static constexpr float kStartSpeed = 30.0f;
    static constexpr uint32_t kStealState = 0x120016;
    static constexpr uint32_t kIdleState = 0x60006;
    static constexpr const char* kLayoutFile = "08_UIEffect.ui";

    explicit CUIRobber(CUIWindowMgr* windows);

    static CUIRobber* Find();

    void Reset();
    static void SetStealPose(const HalixID2& entity, bool on);
    void StopAt(int32_t items);
    void OnStealResult(const StealResult& record);
    void OnRobberyResult(const RobberyResult& record);
    void Finish(bool success);
    void PrintResults();
    void DrawReel();

    bool OnMouseMove() override { return false; }
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

    float GetOffset() const { return m_Offset; }
    float GetSpeed() const { return m_Speed; }
    int16_t GetPhase() const { return m_Phase; }
    int16_t GetStopState() const { return m_StopState; }
    int16_t GetShownPicture() const { return m_Shown; }
    int16_t GetTargetPicture() const { return m_Target; }

private:
    // The outgoing and incoming picture controls of the current phase.
    int Outgoing() const;
    int Incoming() const;
    void CentrePicture(int control) const;
    // The creeping frames that bring any picture into view: four of the tallest, three pixels a frame.
    int CreepFrameLimit() const;

    CUIWindowMgr* m_pWindows;
    float m_Offset = 0.0f;
    float m_Speed = kStartSpeed;
    int16_t m_Phase = 1;
    int16_t m_StopState = 0;
    int16_t m_Shown = 0;
    int16_t m_Target = 0;
    int32_t m_CreepFrames = 0;
    bool m_StealReceived = false;
    bool m_RobberyReceived = false;
    StealResult m_Steal;
    RobberyResult m_Robbery;
};

int Unflat_144B(CPacketReader* reader);
int Unflat_144C(CPacketReader* reader);
