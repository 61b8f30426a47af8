#pragma once
// The fishing window (227): the bait slot, the cast, strike and reel-in requests, and the reel's gauge:
// a cursor runs up and down the gauge box at the bait's period while a target zone drifts inside it,
// and a time bar shrinks while the cast is out. The server decides the catch; the window only reports
// where the cursor stood. The bait is held by its item key, so a removed item is never touched.
#include <cstdint>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;

class CUIFishing : public CUIBase {
public:
    static constexpr int32_t kWindowId = 227;
    static constexpr int32_t kRouletteWindowId = 228;
    static constexpr int32_t kHelpWindowId = 229;
    static constexpr int kControlCount = 13;
    static constexpr int kTitleBar = 0, kClose = 1, kBaitSlot = 3, kCast = 4, kStrike = 5, kZone = 6,
                         kZone2 = 7, kCursor = 8, kCursor2 = 9, kBox = 10, kTimeBar = 11, kHelp = 12;
    static constexpr uint16_t kCastMessage = 0x030E;
    static constexpr uint16_t kStrikeMessage = 0x0310;
    static constexpr uint16_t kReelInMessage = 0x0312;
    static constexpr size_t kCastRecordSize = 26;
    static constexpr const char* kLayoutFile = "Fishing.ui";

    explicit CUIFishing(CUIWindowMgr* windows);
    ~CUIFishing() override;

    static CUIFishing* Find(CUIWindowMgr* windows);

    bool SetupGauge(int32_t cursorStart, int32_t zoneStart, int32_t timeLimit);
    void StartReel(int32_t timeLimit);
    void ClearBait();
    bool Strike();
    // An inventory item put into the bait slot; false when it is not a bait (the caller's other use).
    bool TakeBait(HalixItem* item);
    bool SendCast();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }

    HalixItem* GetBaitItem() const;
    HalixID2* GetBaitKey() { return &m_bait; }
    bool IsGaugeActive() const { return m_gaugeactive != 0; }
    bool IsReeling() const { return m_reeling != 0; }
    bool IsStrikeSent() const { return m_strikesent != 0; }
    void SetReeling(bool on) { m_reeling = on ? 1 : 0; }
    void SetStrikeSent(bool on) { m_strikesent = on ? 1 : 0; }
    int32_t GetPeriod() const { return m_period; }
    int32_t GetTimeLimit() const { return m_timelimit; }
    int32_t GetZoneDrift() const { return m_zonedrift; }
    bool IsCursorUp() const { return m_cursorup != 0; }
    bool IsZoneDown() const { return m_zonedown != 0; }
    void SetZoneDownForTesting(bool down) { m_zonedown = down ? 1 : 0; }

private:
    void HideGaugeImages(bool hidden);
    void ResetReel();
    void MoveZone();
    void ShrinkTimeBar();
    void Chat(int32_t textId);

    CUIWindowMgr* m_winmgr;
    int32_t m_timebarrect[4] = {0, 0, 0, 0};
    int32_t m_timebaroffset[2] = {0, 0};
    uint8_t m_gaugeactive = 0;
    uint8_t m_cursorup = 0;
    int32_t m_cursortravel = 0;
    int32_t m_period = 0;
    int32_t m_cursorstart = 0;
    int32_t m_zonestart = 0;
    int32_t m_cursorheight = 0;
    int32_t m_boxheight = 0;
    int32_t m_zonedown = 0;
    int32_t m_zonedrift = 0;
    float m_reeltime = 0.0f;
    float m_elapsed = 0.0f;
    float m_laststep = 0.0f;
    float m_barstep = 0.0f;
    int32_t m_timelimit = 0;
    uint8_t m_reeling = 0;
    uint8_t m_strikesent = 0;
    HalixID2 m_bait;
    int32_t m_dragX = 0;
    int32_t m_dragY = 0;
};
