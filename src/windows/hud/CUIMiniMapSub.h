#pragma once
// The strip of buttons under the minimap (window 286, feature 113): meeting place, quests, one-to-one
// talks, pets, event items, item-mall items and party matching, with the count of waiting talks. Buttons
// pulse or blink while something waits and are drawn dimmed where they cannot be used (the restricted
// areas 191-194, party matching while it is unavailable). Other windows set its flags.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Hook.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIControlBase;

// What the buttons ask of subsystems built elsewhere.
struct MiniMapSubLinks {
    // The minimap's event-item and mall-item flags and its meet-place action (maps).
    Hook<std::function<bool()>> hasEventItems{"MiniMapSubLinks.hasEventItems"};
    Hook<std::function<bool()>> hasMallItems{"MiniMapSubLinks.hasMallItems"};
    Hook<std::function<void()>> meetPlaceButton{"MiniMapSubLinks.meetPlaceButton"};
    // The quest manager recomputes the available quests; true when there are any (the quest notice
    // window then refills its list).
    Hook<std::function<bool()>> refreshAvailableQuests{"MiniMapSubLinks.refreshAvailableQuests"};
    // The one-to-one chat manager opens the waiting conversation with that number.
    Hook<std::function<void(int32_t count)>> openWaitingTalk{"MiniMapSubLinks.openWaitingTalk"};
    // Party matching: 0 while available, else the reason; its own click (show the reason, open or close).
    Hook<std::function<int32_t()>> partyMatchingUnavailable{"MiniMapSubLinks.partyMatchingUnavailable"};
    Hook<std::function<void(int32_t reason)>> partyMatchingClick{"MiniMapSubLinks.partyMatchingClick"};
    // Whether the local player stands in the areas 191-194 (the tutorial and event areas).
    Hook<std::function<bool()>> inRestrictedArea{"MiniMapSubLinks.inRestrictedArea"};
};

class CUIMiniMapSub : public CUIBase {
public:
    static constexpr int32_t kWindowId = 286;
    static constexpr int32_t kMiniMapWindow = 12;
    static constexpr int kControlCount = 8;
    enum Control : int {
        kMeetPlace = 0,
        kQuest = 1,
        kTalk = 2,
        kPet = 3,
        kEvent = 4,
        kMall = 5,
        kTalkCount = 6,
        kPartyMatching = 7,
    };
    static constexpr int32_t kQuestWindow = 27;
    static constexpr int32_t kPetWindow = 48;
    static constexpr int32_t kEventWindow = 223;
    static constexpr int32_t kMallWindow = 224;
    static constexpr int32_t kPartyMatchingWindow = 290;
    static constexpr int32_t kObserverText = 70396;
    static constexpr int kDimmedAlpha = 100;

    // A shared pulse: 0-255 by 10 each drawn frame, turning at the ends.
    struct Pulse {
        int value = 0;
        bool rising = true;
        int Step();
    };

    explicit CUIMiniMapSub(CUIWindowMgr* windows);

    static MiniMapSubLinks& Links();
    static CUIMiniMapSub* Find();
    static Pulse& QuestPulse();
    static Pulse& EventPulse();
    static Pulse& MallPulse();

    void SetQuestIconSteady(bool steady) { m_QuestSteady = steady ? 1 : 0; }
    void SetWaitingTalkCount(int32_t count);
    int32_t GetWaitingTalkCount() const { return m_WaitingTalks; }
    bool IsInRestrictedArea() const;

    void InitControlNames() override;
    int32_t GetControlIndexByName(std::string name) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

    uint8_t m_QuestSteady = 1;
    // While set, the pet button does nothing; the pet windows clear it when they fold, set it again when
    // the pet's hunger alarm ends.
    uint8_t m_PetLocked = 1;
    uint8_t m_TalkBlink = 0;
    // Exchanged items wait on the server (set by 0x144F, cleared by an empty exchange page).
    uint8_t m_ExchangeMark = 0;

private:
    void PlaceBelowMiniMap();
    // The button's first picture at its place with that alpha; false when it has none.
    bool DrawButtonPicture(const CUIControlBase& button, int alpha);
    // A button that cannot be used: its picture faded, and its tooltip while the mouse is over it.
    void DrawButtonDimmed(const CUIControlBase& button);
    void ShowButtonToolTip(const CUIControlBase& button);
    void DrawPulsing(const CUIControlBase& button, Pulse& pulse);

    CUIWindowMgr* m_pWindows;
    int32_t m_WaitingTalks = 0;
    int32_t m_BlinkFrames = 0;
};
