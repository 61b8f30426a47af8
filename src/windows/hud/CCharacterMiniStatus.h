#pragma once
// The panel in the upper left corner that shows the local player at a glance: portrait, name, level,
// money, HP, MP and experience as bars and numbers, ten experience markers and the monster kill
// counter, which blinks one kill short of its next bonus step. The title bar drags the panel and, when
// clicked, makes the player its own target; the PvP button opens the PvP window under it.
// Layout "CharacterMiniStatus.ui", controls by the CO_ names below.
//
// The portrait reads glasses, eye bands and costumes from the item scripts' look fields (CItemScript);
// no item file record carries them, so every such item shows the first look of its list.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"
#include "windows/hud/CFaceMgr.h"

class CUIWindowMgr;
class NetEntityClass2;
class HalixItem;

class CCharacterMiniStatus : public CUIBase {
public:
    static constexpr int32_t kWindowId = 8;
    static constexpr int32_t kPvPWindowId = 133;
    static constexpr int32_t kTargetWindowId = 20;
    static constexpr int32_t kPrisonText = 1900077;
    static constexpr uint32_t kLevelBonusColour = 0xFFBAC9FF;
    enum Control {
        kHuman = 0,
        kElf,
        kHalfElf,
        kDan,
        kPvPButton,
        kTitleBar,
        kMoney,
        kExpImage,
        kKillText,
        kMoneyText,
        kHPImage,
        kMPImage,
        kNameText,
        kExpText,
        kFaceRegion,
        kExp10,
        kExp100 = kExp10 + 9,
        kImage,
        kLevelText,
        kHPText,
        kMPText,
        kControlCount
    };
    static constexpr int kBlinkFrames = 5;

    CCharacterMiniStatus(CUIWindowMgr* windows, int x, int y, int width, int height);

    void InitControlNames() override;
    int32_t GetControlIndexByName(std::string name) override;
    void SetRect(int x, int y, int width, int height) override;
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnLButtonUp() override;
    void Hide() override;
    void Draw() override;

    void Relayout();
    // The kill counter's text and whether it blinks.
    static std::string KillCounterText(int32_t count, bool* blinking);
    // The bar lengths: experience progress inside the current tenth, HP (0 when dead) and MP.
    static int ExperienceFill(float percent, int width);
    static int PointsFill(int32_t value, int32_t maximum, int width, bool dead);
    // The number of experience markers shown.
    static int MarkerCount(float percent);
    bool IsTransformCostumeWorn(const NetEntityClass2& player) const;
    const CFaceMgr& GetFaceMgr() const { return m_FaceMgr; }
    static bool BlinkPhase() { return s_BlinkOn; }
    static void ResetBlinkPhaseForTesting() { s_BlinkOn = false; }

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    CFaceMgr m_FaceMgr;
    int32_t m_MinWidth = 100;
    bool m_KillSoundPending = false;
    uint16_t m_BlinkFrames = 0;

private:
    void UpdateKillCounter(int32_t count);
    void DrawPortrait(const NetEntityClass2& player);
    void DrawBar(int index, int fill);
    void DrawLevel(const NetEntityClass2& player);
    void PlacePvPWindow(bool keepSize);
    void DrawAt(CUIControlBase* control, int x, int y);

    inline static bool s_BlinkOn = false;
};
