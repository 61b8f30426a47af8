#pragma once
// Owns every in-game window: builds them from the window table, keeps the open ones in z-order
// (front of the list = bottom window), opens, raises, closes and finds them by id, works off the
// deferred open and close requests, routes the mouse to the top window under it with the modal and
// exclusive rules, updates and draws the open windows and re-places them on a new screen size.
//
// The window classes of the later window subsystems register factories by class name; until one is
// registered a class is built as a CUIGameWindow stub under its id. What the manager needs from
// subsystems above the interface (the local player, the cursor kind, the baccarat game, the chat
// windows) comes through CUIWindowMgrHooks; sound and the carried weight through the service hub.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/Hook.h"
#include "platform/win32/WinDefs.h"

class CUIBase;
class CUIWindowMgr;

struct CUIWindowMgrHooks {
    Hook<std::function<bool()>> localPlayerExists{"CUIWindowMgrHooks.localPlayerExists"};
    Hook<std::function<int()>> getCursorKind{"CUIWindowMgrHooks.getCursorKind"};
    Hook<std::function<void(int kind)>> setCursorKind{"CUIWindowMgrHooks.setCursorKind"};
    // The baccarat game data exists and reports a running game.
    Hook<std::function<bool()>> baccaratRunning{"CUIWindowMgrHooks.baccaratRunning"};
    // Hands a chat line to the baccarat table's own chat; false when there is no table chat to take it.
    Hook<std::function<bool(uint16_t kind, const char* text, int32_t colourIndex)>> baccaratRoomLine{
        "CUIWindowMgrHooks.baccaratRoomLine"};
    // Hands a chat line to the room chat of the card game's current screen; false when none takes it.
    Hook<std::function<bool(const char* text, int32_t colourIndex)>> cardGameRoomLine{
        "CUIWindowMgrHooks.cardGameRoomLine"};
    // The chat windows' own re-layout (main chat window 2) and placement (system chat window 6).
    Hook<std::function<void(CUIBase& chatWindow)>> relayoutChatWindow{"CUIWindowMgrHooks.relayoutChatWindow"};
    Hook<std::function<void(CUIBase& systemChatWindow)>> placeSystemChatWindow{
        "CUIWindowMgrHooks.placeSystemChatWindow"};
    // The chat subsystem creates its windows container before the table is built and its
    // slash-command processor after it, and deletes both once the windows are gone.
    Hook<std::function<void(CUIWindowMgr& manager)>> createChatWindows{"CUIWindowMgrHooks.createChatWindows"};
    Hook<std::function<void(CUIWindowMgr& manager)>> created{"CUIWindowMgrHooks.created"};
    Hook<std::function<void(CUIWindowMgr& manager)>> destroying{"CUIWindowMgrHooks.destroying"};
};

class CUIWindowMgr {
public:
    // A rectangle passed to a window's constructor; `given` is false for classes built without one.
    struct WindowRect {
        bool given = false;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Builds the window of a table row (id, class name, rectangle). The race skill classes get the
    // player type code as the last argument; other classes 0.
    using WindowFactory =
        std::function<CUIBase*(CUIWindowMgr& manager, int32_t id, const WindowRect& rect, uint32_t typeCode)>;

    static constexpr int32_t kMainMenuBar = 0;
    static constexpr int32_t kRaceSkillWindow = 14;
    static constexpr int32_t kInfoBox = 84;
    static constexpr int32_t kDoubleClickFirst = 24;
    static constexpr int32_t kCardGame = 306;
    static constexpr int32_t kBaccarat = 218;
    static constexpr int kRelayoutCount = 21;
    static constexpr int kRescaleVisitLimit = 352;

    // Builds every window of the table (factories registered before construction are used).
    CUIWindowMgr();
    ~CUIWindowMgr();
    CUIWindowMgr(const CUIWindowMgr&) = delete;
    CUIWindowMgr& operator=(const CUIWindowMgr&) = delete;

    static CUIWindowMgr* GetInstance() { return s_pInstance; }
    static CUIWindowMgrHooks& Hooks();
    // Window classes of later subsystems; a class without a factory is built as a stub.
    static void RegisterWindowClass(const std::string& className, WindowFactory factory);
    static void ClearWindowClasses();

    static bool IsModalWindow(int32_t id) { return id == 28 || id == 40 || id == 288; }

    // Finding and opening.
    CUIBase* FindWindowById(int32_t id) const;
    bool IsWindowOpen(int32_t id) const;
    bool IsWindowOpenWithParam(int32_t id, int32_t parameter) const;
    void OpenWindowById(int32_t id, int32_t parameter);
    void CloseWindowById(int32_t id);
    void ToggleWindowById(int32_t id);
    void ToggleMenuBar() { ToggleWindowById(kMainMenuBar); }
    void CloseAllWindows();
    void RequestCloseWindow(int32_t id);
    void RequestOpenWindow(int32_t id);
    void ProcessCloseRequests();
    void ProcessOpenRequests();
    void OpenStartupWindows();
    void CreateWindows();
    void CreateRaceSkillWindow(uint32_t playerTypeCode);
    void RegisterWindow(CUIBase* window);

    // Queries of other windows.
    std::pair<int, int> GetWindowScreenPos(int32_t id, bool centre) const;
    std::pair<int, int> GetNamedControlScreenPos(int32_t id, const char* controlName, bool centre) const;
    void DispatchEditReturn(HWND editWindow);
    void SetUIActive(bool active) { m_UIActive = active ? 1 : 0; }
    bool IsUIActive() const { return m_UIActive != 0; }
    void CloseTopWindowOnEscape();
    void ClosePopupsOnClick(int32_t clickedId);

    // Mouse entry points of the main interface; true when the interface handled the event.
    bool OnLButtonDown();
    bool OnLButtonUp();
    bool OnLButtonDblClk();
    bool OnRButtonDown();
    bool OnRButtonUp();
    bool OnRButtonDblClk();
    bool OnMouseWheel(int delta);
    bool OnMouseMove();
    CUIBase* GetWindowUnderMouse() const;

    void Update(float elapsedSeconds);
    void Draw();

    // Screen changes. RecentreFixedWindows is what a display-mode change calls afterwards.
    void RelayoutWindows();
    void RescaleWindowsToScreen();
    void ResetWindowPositions();
    void RecentreFixedWindows();

    const std::list<CUIBase*>& GetAllWindows() const { return m_AllWindows; }
    const std::list<CUIBase*>& GetOpenWindows() const { return m_OpenWindows; }
    CUIBase* GetTopWindow() const { return m_OpenWindows.empty() ? nullptr : m_OpenWindows.back(); }
    CUIBase* GetMainMenuBar() const { return m_pMainMenuBar; }
    CUIBase* GetHoveredWindow() const { return m_pWindowUnderMouse; }

private:
    bool IsModalOpen() const;
    bool IsOpen(const CUIBase* window) const;
    void CloseWindow(CUIBase* window);
    // Common first step of the button, wheel and double-click operations: false when nothing acts.
    bool BeginMouseEvent();
    // 1 when the exclusive window took the event, 0 when the event is refused, -1 when the rules do
    // not apply or the exclusive window passed it on.
    int ApplyExclusiveRules(bool (CUIBase::*operation)(), bool takeMouseOnTrue);
    void TakeMouse() const;
    // Button down on a window after the exclusive rules: the modal rule, the window's handler, raise.
    bool PressWindow(CUIBase* clicked, bool (CUIBase::*operation)());
    void ReleaseHeld(bool clearSourceKinds);
    void RestoreCursorAfterDrag() const;
    void UpdateWeightIfPlayer() const;
    bool MayEscapeClose(CUIBase& window) const;
    // Forgets a window that is about to be deleted in every queue and pointer.
    void PurgeWindow(CUIBase* window);
    // Takes a window that has left m_AllWindows out of the id index.
    void Unindex(CUIBase* window);
    void RescaleOrReset(bool reset);

    std::list<CUIBase*> m_AllWindows;  // owned
    // The first window of each id in m_AllWindows: the entities ask for theirs every frame.
    std::unordered_map<int32_t, CUIBase*> m_WindowsById;
    std::list<CUIBase*> m_OpenWindows;
    std::list<CUIBase*> m_CloseQueue;
    std::list<CUIBase*> m_OpenQueue;
    CUIBase* m_pWindowUnderMouse = nullptr;
    CUIBase* m_pMainMenuBar = nullptr;
    uint8_t m_UIActive = 0;

    inline static CUIWindowMgr* s_pInstance = nullptr;
};
