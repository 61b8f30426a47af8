#pragma once
// The interface layer of the game frame: owns the window manager (and with it every window of the
// table), the icon layer of window shortcut icons on the screen and the screen-wide displayers;
// decides in which order message boxes, windows, the icon layer and the tooltip box see each mouse
// event; updates and draws them once per frame with the zone countdowns and the age-rating
// pictures; and keeps the per-character window layout file.
//
// The layout file is "<server>_<character>.set" in the user's state folder ("layouts" under it), so
// server 1 with character 23 and server 12 with character 3 keep files of their own. A file under the
// older name "<server><character>.set" in the program folder is read only when the new one is missing.
// The quick-slot bars and slots go through QuickSlotLayout on window 11; bar and slot records out of
// range are passed over.
// The draw starts with the developer overlays ("SHOW_ZERAV_TIME", "SHOW_SOUND", "SHOW_EFFECT_PERFOMANCE").
// The cursor is never drawn here: CMouseCursor shows the game's cursor images as the device's colour
// cursor, and it has no mode in which the game would draw one. The player command handler has no
// per-frame step of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ResHandle.h"

class CIconList;
class CUIWindowMgr;
class CRegionNameDisplayer;
class CQuestItemDisplayer;
class CGuildMsgDisplayer;
class CUIEffectMgr;
class MainMenuBarLayout;
class SceneGraphEntity;
struct CUIIconData;

class CMainInterface {
public:
    static constexpr uint32_t kFeatureFreeBattleCountdown = 42;
    static constexpr uint32_t kFeatureGuildWarCountdown = 102;
    static constexpr uint32_t kFeatureAgeRating = 147;
    static constexpr uint32_t kFeatureFourthNotice = 194;
    static constexpr int32_t kGuildWarPrefixText = 70314;
    static constexpr int32_t kCountdownOverText = 1800003;
    static constexpr uint32_t kWhite = 0xFFFFFFFF;
    static constexpr uint32_t kRed = 0xFFFF0000;
    static constexpr int32_t kPartyWindow = 15;
    static constexpr int32_t kMiniPartyWindow = 80;
    static constexpr int32_t kMinimapWindow = 12;
    static constexpr int32_t kWorldMapWindow = 13;
    static constexpr int32_t kQuickSlotWindow = 11;
    static constexpr int32_t kCardGameWindow = 306;
    static constexpr uint32_t kFeatureBarPositionLast = 191;
    static constexpr uint32_t kDefaultSlotType = 0x210000;
    // Largest layout file read: far above the largest the client writes.
    static constexpr long long kMaxLayoutFileSize = 1 << 20;

    CMainInterface();
    ~CMainInterface();
    CMainInterface(const CMainInterface&) = delete;
    CMainInterface& operator=(const CMainInterface&) = delete;

    static CMainInterface* GetInstance() { return s_pInstance; }

    // Each true when the interface took the event (the mouse position is the input device's).
    bool OnLButtonDown();
    bool OnLButtonUp();
    bool OnLButtonDblClk();
    bool OnRButtonDown();
    bool OnRButtonUp();
    bool OnRButtonDblClk();
    bool OnMouseWheel(int delta);
    bool OnMouseMove();

    void Update(float elapsedSeconds);
    // The frame's local player; nothing is drawn without one.
    void Draw(const SceneGraphEntity* localPlayer);

    // The world is entered: the layout of the server and character (the startup windows when there
    // is none), then the windows are laid out for the screen. The layout is saved for them when the
    // interface ends.
    void EnterWorld(int32_t serverNumber, uint32_t characterId);
    bool LoadWindowLayout(int32_t serverNumber, uint32_t characterId);
    void SaveWindowLayout(int32_t serverNumber, uint32_t characterId);
    // Saves for the character in play, once the world was entered (the options store saves with it).
    void SaveCurrentLayout();
    // Where the layout of a server and character is kept, and the older name read as a fallback.
    static std::string LayoutPath(int32_t serverNumber, uint32_t characterId);
    static std::string OldLayoutPath(int32_t serverNumber, uint32_t characterId);

    // Hands the party data to the party windows and returns the mini party window (80); reports a
    // call without a local player.
    class CUIBase* InitParty(const SceneGraphEntity* localPlayer);

    struct Countdown {
        bool shown = false;
        std::string text;
        uint32_t colour = kWhite;
    };
    // The zone countdown for a zone timer (seconds in the zone, negative when none runs).
    static Countdown ZoneCountdown(float timer, int limit, const char* prefix, bool guildWarZone);
    void DrawZoneCountdown(const SceneGraphEntity& localPlayer, int limit, const char* prefix,
                           bool guildWarZone);

    CUIWindowMgr* GetWindowMgr() const { return m_pWindowMgr.get(); }
    CIconList* GetIconList() const { return m_pIconList.get(); }
    // Notice 1 has the banner; notice 3 exists only with feature 194.
    CQuestItemDisplayer* GetNoticeDisplayer(int index) const;
    CRegionNameDisplayer* GetRegionNameDisplayer() const { return m_pRegionName.get(); }
    CGuildMsgDisplayer* GetGuildMsgDisplayer() const { return m_pGuildMessages.get(); }
    uint32_t GetAgeRatingLastShown() const { return m_AgeRatingLastShown; }

    // Basic action 10's switch: the game frame runs the player forward while it is on. A change of the
    // player's target turns it off; the game frame starts with it off.
    static bool IsAutoRunSwitchOn() { return s_AutoRunSwitch != 0; }
    static void SetAutoRunSwitch(bool on) { s_AutoRunSwitch = on ? 1 : 0; }
    static void ToggleAutoRunSwitch() { s_AutoRunSwitch = s_AutoRunSwitch ? 0 : 1; }

private:
    MainMenuBarLayout* MenuBarLayout() const;
    class QuickSlotLayout* QuickSlots() const;
    void DrawAgeRating();

    std::unique_ptr<CUIWindowMgr> m_pWindowMgr;
    std::unique_ptr<CIconList> m_pIconList;
    std::unique_ptr<CRegionNameDisplayer> m_pRegionName;
    std::unique_ptr<CQuestItemDisplayer> m_pNotices[4];
    std::unique_ptr<CUIEffectMgr> m_pEffects;
    std::unique_ptr<CGuildMsgDisplayer> m_pGuildMessages;
    ResHandle m_AgeRating[3];
    uint32_t m_AgeRatingLastShown = 0;
    uint32_t m_AgeRatingShowTime = 0;
    uint32_t m_AgeRatingInterval = 0;
    bool m_bFourthNotice = false;
    bool m_bAgeRating = false;
    // The restored screen icons' window records; an icon refers to its record for its life.
    std::vector<std::unique_ptr<CUIIconData>> m_IconData;
    bool m_bLayoutOwnerKnown = false;
    int32_t m_LayoutServer = 0;
    uint32_t m_LayoutCharacter = 0;

    inline static CMainInterface* s_pInstance = nullptr;
    inline static uint8_t s_AutoRunSwitch = 0;
};

// A new string: the first text followed by the second (either may be null).
std::string JoinStrings(const char* first, const char* second);
