/*
 * Owns the interface windows and decides which are open, in what order, and which one gets the
 * mouse. Windows are built from a table through registered factories and kept in one owning list,
 * with an index by id. A second list holds the open ones from bottom to top: drawing walks it
 * forwards, hit tests walk it backwards, and opening or pressing a window moves it to the end.
 * Closing and opening can also be queued, and Update and Draw empty the queues before they touch
 * the windows. The lists hold raw pointers, so a window has to leave them before it is deleted.
 */
#include "ui/CUIWindowMgr.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIGameWindow.h"
#include "ui/CUIWindowTable.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"

namespace {

std::map<std::string, CUIWindowMgr::WindowFactory>& WindowMgrFactories() {
    static std::map<std::string, CUIWindowMgr::WindowFactory> s_Factories;
    return s_Factories;
}

// The result is not null: a missing factory, or one that returns null, falls through to a plain
// game window, so the id can still be looked up. The type code is stored here just for that
// fallback; a factory receives it as an argument and has to apply it itself.
CUIBase* WindowMgrBuild(CUIWindowMgr& manager, const char* className, int32_t id,
                        const CUIWindowMgr::WindowRect& rect, uint32_t typeCode) {
    auto& factories = WindowMgrFactories();
    auto it = factories.find(className);
    if (it != factories.end() && it->second)
        if (CUIBase* window = it->second(manager, id, rect, typeCode)) return window;
    // Every class of the table is registered by the client's wiring; a gap shows in the log.
    ClientLogOnce(std::string("windows.class.") + className,
                  "windows: class %s of window %d is not built; an empty window takes its id", className,
                  static_cast<int>(id));
    CUIGameWindow* window =
        rect.given ? new CUIGameWindow(&manager, id, className, rect.x, rect.y, rect.width, rect.height)
                   : new CUIGameWindow(&manager, id, className);
    window->m_TypeCode = typeCode;
    return window;
}

// Gives null for a window of another class, so callers must test the result before using the
// game-window methods.
CUIGameWindow* WindowMgrGameWindow(CUIBase* window) {
    return dynamic_cast<CUIGameWindow*>(window);
}

bool WindowMgrIdIn(int32_t id, std::initializer_list<int32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Windows Escape never closes; the walk goes on below them.
constexpr int32_t kWindowMgrEscapeKeepsOpen[] = {0,   2,   3,   4,   5,   6,   8,   11,  12,  22,  23,
                                                 24,  27,  33,  48,  78,  80,  82,  83,  136, 196, 201,
                                                 227, 228, 232, 233, 254, 274, 282, 286, 320, 347, 349};

constexpr int32_t kWindowMgrRescaled[] = {13,  14,  16,  17,  23,  25,  37,  38,  48,  75,  76,  230, 251,
                                          254, 290, 320, 321, 323, 324, 326, 333, 334, 335, 336, 346, 347};

}  // namespace

CUIWindowMgrHooks& CUIWindowMgr::Hooks() {
    static CUIWindowMgrHooks s_Hooks;
    return s_Hooks;
}

void CUIWindowMgr::RegisterWindowClass(const std::string& className, WindowFactory factory) {
    WindowMgrFactories()[className] = std::move(factory);
}

void CUIWindowMgr::ClearWindowClasses() {
    WindowMgrFactories().clear();
}

// The instance pointer is set before the first hook runs, so code called during construction can
// already reach the manager. The reference screen size is filled in when both values are still
// zero, before the table windows are built. The created hook comes last and finds all of them
// registered.
CUIWindowMgr::CUIWindowMgr() {
    s_pInstance = this;
    if (Hooks().createChatWindows) Hooks().createChatWindows(*this);
    if (g_UIReferenceScreenWidth == 0 && g_UIReferenceScreenHeight == 0) {
        g_UIReferenceScreenWidth = g_UIScreenWidth;
        g_UIReferenceScreenHeight = g_UIScreenHeight;
    }
    CreateWindows();
    m_UIActive = 1;
    if (Hooks().created) Hooks().created(*this);
}

// The queues and the two remembered pointers are emptied before any window is deleted, since they
// would otherwise point at freed windows. The destroying hook runs after the last window is gone,
// while the instance pointer is still set.
CUIWindowMgr::~CUIWindowMgr() {
    CloseAllWindows();
    m_CloseQueue.clear();
    m_OpenQueue.clear();
    m_pWindowUnderMouse = nullptr;
    m_pMainMenuBar = nullptr;
    // A window's destructor may still look up the others: each leaves the lists before it is deleted.
    while (!m_AllWindows.empty()) {
        CUIBase* window = m_AllWindows.front();
        m_AllWindows.pop_front();
        Unindex(window);
        delete window;
    }
    if (Hooks().destroying) Hooks().destroying(*this);
    if (s_pInstance == this) s_pInstance = nullptr;
}

CUIBase* CUIWindowMgr::FindWindowById(int32_t id) const {
    auto found = m_WindowsById.find(id);
    return found != m_WindowsById.end() ? found->second : nullptr;
}

// Compares addresses without following the pointer, so it may be asked about a window that has
// been deleted meanwhile. The loops over copied lists depend on this.
bool CUIWindowMgr::IsOpen(const CUIBase* window) const {
    return std::find(m_OpenWindows.begin(), m_OpenWindows.end(), window) != m_OpenWindows.end();
}

bool CUIWindowMgr::IsWindowOpen(int32_t id) const {
    for (CUIBase* window : m_OpenWindows)
        if (window->GetId() == id) return true;
    return false;
}

bool CUIWindowMgr::IsWindowOpenWithParam(int32_t id, int32_t parameter) const {
    for (CUIBase* window : m_OpenWindows)
        if (window->GetId() == id && window->m_OpenParameter == parameter) return true;
    return false;
}

// A window that is already open is just raised to the top: it keeps its old parameter, and neither
// CanOpen nor Show is called. A closed one has to be openable and agree through CanOpen. Its
// parameter is stored and the window is listed before Show, so Show can use both.
void CUIWindowMgr::OpenWindowById(int32_t id, int32_t parameter) {
    for (auto it = m_OpenWindows.begin(); it != m_OpenWindows.end(); ++it) {
        if ((*it)->GetId() != id) continue;
        CUIBase* window = *it;
        m_OpenWindows.erase(it);
        m_OpenWindows.push_back(window);
        return;
    }
    CUIBase* window = FindWindowById(id);
    if (!window || !window->m_Openable || !window->CanOpen()) return;
    window->m_OpenParameter = parameter;
    m_OpenWindows.push_back(window);
    window->Show();
}

// Hide runs while the window still counts as open, so Hide must not close the same window again.
// Other windows may come and go meanwhile, because list iterators survive that. A window that is
// not open is ignored.
void CUIWindowMgr::CloseWindow(CUIBase* window) {
    auto it = std::find(m_OpenWindows.begin(), m_OpenWindows.end(), window);
    if (it == m_OpenWindows.end()) return;
    window->Hide();
    m_OpenWindows.erase(it);
}

void CUIWindowMgr::CloseWindowById(int32_t id) {
    for (CUIBase* window : m_OpenWindows)
        if (window->GetId() == id) {
            CloseWindow(window);
            // CloseWindow has erased the element this loop stands on, so the walk must end here.
            return;
        }
}

// The sound plays in either direction, and also when the window then refuses to open.
void CUIWindowMgr::ToggleWindowById(int32_t id) {
    Services().Sound().PlayInterfaceSound("openwindow.wav");
    if (IsWindowOpen(id))
        CloseWindowById(id);
    else
        OpenWindowById(id, 0);
}

void CUIWindowMgr::CloseAllWindows() {
    for (CUIBase* window : m_OpenWindows) window->Hide();
    m_OpenWindows.clear();
}

// The request stores the window itself, not its id, so PurgeWindow has to clear the queues before
// a window is deleted. Unknown ids are dropped at once.
void CUIWindowMgr::RequestCloseWindow(int32_t id) {
    if (CUIBase* window = FindWindowById(id)) m_CloseQueue.push_back(window);
}

void CUIWindowMgr::RequestOpenWindow(int32_t id) {
    if (CUIBase* window = FindWindowById(id)) m_OpenQueue.push_back(window);
}

void CUIWindowMgr::ProcessCloseRequests() {
    // Requests added by a window's Hide are handled in this same pass, unlike those in the open
    // queue. A window queued twice is closed once; the second request finds it no longer open.
    while (!m_CloseQueue.empty()) {
        CUIBase* window = m_CloseQueue.front();
        m_CloseQueue.pop_front();
        CloseWindow(window);
    }
}

void CUIWindowMgr::ProcessOpenRequests() {
    // Taken first: a window's Show may queue further requests for the next pass.
    std::list<CUIBase*> queue;
    queue.swap(m_OpenQueue);
    for (CUIBase* window : queue) OpenWindowById(window->GetId(), 0);
}

void CUIWindowMgr::OpenStartupWindows() {
    // The order sets the stacking: each window opens above those before it, so 22 ends up on top
    // of this row, with 286 above it when feature 113 is enabled.
    for (int32_t id : {0, 2, 6, 8, 12, 24, 11, 78, 23, 22}) OpenWindowById(id, 0);
    if (CFeatureSwitch::Instance().IsEnabled(113)) OpenWindowById(286, 0);
}

// Hands the window to the manager, which deletes it later. When two windows share an id, the index
// keeps the first, and the second is not found by id until the first is removed.
void CUIWindowMgr::RegisterWindow(CUIBase* window) {
    if (!window) return;
    m_AllWindows.push_back(window);
    m_WindowsById.emplace(window->GetId(), window);
}

void CUIWindowMgr::CreateWindows() {
    size_t count = 0;
    const CUIWindowTableRow* rows = GetWindowTable(&count);
    const int sw = g_UIScreenWidth, sh = g_UIScreenHeight;
    for (size_t i = 0; i < count; ++i) {
        const CUIWindowTableRow& row = rows[i];
        if (!row.IsBuilt()) continue;
        WindowRect rect;
        // Positions are worked out from the screen size at this moment; a later size change is
        // handled by the relayout methods.
        if (row.hasRect) rect = {true, row.x.Resolve(sw), row.y.Resolve(sh), row.width, row.height};
        CUIBase* window = WindowMgrBuild(*this, row.className, row.id, rect, 0);
        RegisterWindow(window);
        if (row.id == kMainMenuBar && !m_pMainMenuBar) m_pMainMenuBar = window;
    }
}

// The window must already be out of the owning list. Otherwise the search below could find it
// again and put it back into the index.
void CUIWindowMgr::Unindex(CUIBase* window) {
    auto indexed = m_WindowsById.find(window->GetId());
    if (indexed == m_WindowsById.end() || indexed->second != window) return;
    m_WindowsById.erase(indexed);
    // Another window of the same id, if any, is found from now on.
    for (CUIBase* other : m_AllWindows)
        if (other->GetId() == window->GetId()) {
            m_WindowsById.emplace(other->GetId(), other);
            return;
        }
}

// Removes every reference the manager holds but neither hides nor deletes the window. A caller
// that wants Hide to run has to call CloseWindow first, as CreateRaceSkillWindow does.
void CUIWindowMgr::PurgeWindow(CUIBase* window) {
    m_OpenWindows.remove(window);
    m_CloseQueue.remove(window);
    m_OpenQueue.remove(window);
    m_AllWindows.remove(window);
    Unindex(window);
    if (m_pWindowUnderMouse == window) m_pWindowUnderMouse = nullptr;
    if (m_pMainMenuBar == window) m_pMainMenuBar = nullptr;
}

void CUIWindowMgr::CreateRaceSkillWindow(uint32_t playerTypeCode) {
    // The old window may sit in a queue or under the mouse: forget it everywhere before deleting it.
    while (CUIBase* old = FindWindowById(kRaceSkillWindow)) {
        CloseWindow(old);
        PurgeWindow(old);
        delete old;
    }
    const char* className = GetRaceSkillWindowClass(playerTypeCode);
    // Without a class for this type code, the old window is gone and no new one takes its place.
    if (!className) return;
    // On a screen 1024 wide the window starts at x 767 and covers 256 pixels, leaving one free
    // column at the right edge.
    const WindowRect rect{true, g_UIScreenWidth - 257, 161, 256, 524};
    RegisterWindow(WindowMgrBuild(*this, className, kRaceSkillWindow, rect, playerTypeCode));
}

// Looks at open windows only: a closed or unknown id gives -1, -1. The centre uses integer
// division, so x 100 with width 51 gives 125.
std::pair<int, int> CUIWindowMgr::GetWindowScreenPos(int32_t id, bool centre) const {
    for (CUIBase* w : m_OpenWindows)
        if (w->GetId() == id)
            return centre ? std::pair<int, int>{w->m_X + w->m_Width / 2, w->m_Y + w->m_Height / 2}
                          : std::pair<int, int>{w->m_X, w->m_Y};
    return {-1, -1};
}

// Unlike GetWindowScreenPos, a failed lookup gives 0, 0, which a caller cannot tell from a control
// placed at the origin. A null name is looked up as an empty one.
std::pair<int, int> CUIWindowMgr::GetNamedControlScreenPos(int32_t id, const char* controlName,
                                                           bool centre) const {
    for (CUIBase* w : m_OpenWindows) {
        if (w->GetId() != id) continue;
        CUIControlBase* c = w->GetControl(w->GetControlIndexByName(controlName ? controlName : ""));
        if (!c) return {0, 0};
        return centre ? std::pair<int, int>{c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2}
                      : std::pair<int, int>{c->m_X, c->m_Y};
    }
    return {0, 0};
}

// Asks the open windows from the bottom up, and the first that knows the edit field gets the
// event. The walk stops there, so the handler is free to change the open list.
void CUIWindowMgr::DispatchEditReturn(HWND editWindow) {
    for (CUIBase* window : m_OpenWindows) {
        int32_t control = window->FindEditControlId(editWindow);
        if (control >= 0) {
            window->OnEditReturn(control);
            return;
        }
    }
}

// Asking has a side effect for window 16: its pages are closed as part of the answer. It then
// answers true, which ends the caller's walk, so this happens just when that window is the one
// about to be closed. The groups below refuse while busy or while CanClose says no; the walk then
// moves on to the next window down.
bool CUIWindowMgr::MayEscapeClose(CUIBase& window) const {
    const int32_t id = window.GetId();
    if (std::find(std::begin(kWindowMgrEscapeKeepsOpen), std::end(kWindowMgrEscapeKeepsOpen), id) !=
        std::end(kWindowMgrEscapeKeepsOpen))
        return false;
    CUIGameWindow* game = WindowMgrGameWindow(&window);
    if (!game) return true;
    if (id == 16) {
        game->ClosePages();
        return true;
    }
    if (WindowMgrIdIn(id, {36, 37, 38, 323, 324, 333, 336})) return !game->IsBusy();
    if (WindowMgrIdIn(id, {209, 212})) return game->CanClose();
    return true;
}

void CUIWindowMgr::CloseTopWindowOnEscape() {
    for (auto it = m_OpenWindows.rbegin(); it != m_OpenWindows.rend(); ++it)
        if (MayEscapeClose(**it)) {
            // Queued, so the window stays open until the next Update or Draw handles the requests.
            m_CloseQueue.push_back(*it);
            return;
        }
}

// The clicked popup itself stays open. The others are queued instead of closed, so the open list
// does not change while the press is still being handled.
void CUIWindowMgr::ClosePopupsOnClick(int32_t clickedId) {
    for (int32_t id : {165, 42, 43, 44})
        if (id != clickedId && IsWindowOpen(id)) RequestCloseWindow(id);
}

// Walks from the top down, so where windows overlap the upper one wins. While the interface is
// inactive no window is found, and the mouse handlers that start from this lookup do nothing with
// windows.
CUIBase* CUIWindowMgr::GetWindowUnderMouse() const {
    if (!m_UIActive) return nullptr;
    for (auto it = m_OpenWindows.rbegin(); it != m_OpenWindows.rend(); ++it)
        if ((*it)->IsMouseOver()) return *it;
    return nullptr;
}

bool CUIWindowMgr::IsModalOpen() const {
    for (CUIBase* window : m_OpenWindows)
        if (IsModalWindow(window->GetId())) return true;
    return false;
}

void CUIWindowMgr::TakeMouse() const {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
}

// The previous top window is told to deactivate even when the click lands on no window at all. A
// true result guarantees that m_pWindowUnderMouse is set, and the handlers rely on that without
// testing it again.
bool CUIWindowMgr::BeginMouseEvent() {
    CUIBase* top = GetTopWindow();
    m_pWindowUnderMouse = GetWindowUnderMouse();
    if (top && top != m_pWindowUnderMouse) top->OnDeactivate();
    return m_UIActive && m_pWindowUnderMouse;
}

// Returns -1 when normal handling should go on, 0 when the click is refused and 1 when the
// exclusive window took it. If the card game alone runs and its window declines the click, the
// result is -1. If baccarat runs as well, the same click fails the second test, because another
// window is under the mouse, and the result is 0.
int CUIWindowMgr::ApplyExclusiveRules(bool (CUIBase::*operation)(), bool takeMouseOnTrue) {
    // The card game's rule first; a card-game window that refuses the click still meets the baccarat rule.
    bool cardGameRunning = false;
    if (CFeatureSwitch::Instance().IsEnabled(149)) {
        CUIGameWindow* cardGame = WindowMgrGameWindow(FindWindowById(kCardGame));
        cardGameRunning = cardGame && cardGame->IsGameRunning();
    }
    const bool baccaratRunning = Hooks().baccaratRunning && Hooks().baccaratRunning();
    for (const auto& [running, id] :
         {std::pair{cardGameRunning, kCardGame}, std::pair{baccaratRunning, kBaccarat}}) {
        if (!running) continue;
        CUIBase* exclusive = FindWindowById(id);
        // Without the window nothing can take the click.
        if (!exclusive || m_pWindowUnderMouse != exclusive) return 0;
        if (!(exclusive->*operation)()) continue;
        if (takeMouseOnTrue) TakeMouse();
        return 1;
    }
    return -1;
}

void CUIWindowMgr::UpdateWeightIfPlayer() const {
    if (Hooks().localPlayerExists && Hooks().localPlayerExists())
        Services().ItemWindows().UpdateCarriedWeight();
}

// While a modal window is open, a press on any other window is swallowed: it counts as taken but
// does not reach the window. Reopening by id afterwards raises the window. It can also undo a
// direct close made by the window's own handler, so such a handler should use RequestCloseWindow.
bool CUIWindowMgr::PressWindow(CUIBase* clicked, bool (CUIBase::*operation)()) {
    TakeMouse();
    // By id: the window's own handler may replace it.
    const int32_t id = clicked->GetId();
    if (IsModalOpen() && !IsModalWindow(id)) return true;
    (clicked->*operation)();
    OpenWindowById(id, 0);
    return true;
}

bool CUIWindowMgr::OnLButtonDown() {
    if (!BeginMouseEvent()) return false;
    ClosePopupsOnClick(m_pWindowUnderMouse->GetId());
    const int exclusive = ApplyExclusiveRules(&CUIBase::OnLButtonDown, true);
    // A refused click returns false without marking the mouse as taken.
    if (exclusive >= 0) return exclusive == 1;
    return PressWindow(m_pWindowUnderMouse, &CUIBase::OnLButtonDown);
}

bool CUIWindowMgr::OnRButtonDown() {
    if (!BeginMouseEvent()) return false;
    ClosePopupsOnClick(m_pWindowUnderMouse->GetId());
    return PressWindow(m_pWindowUnderMouse, &CUIBase::OnRButtonDown);
}

// Changes the cursor from kind 18 to kind 1 and leaves other kinds alone. Both cursor hooks must
// be set, or nothing happens.
void CUIWindowMgr::RestoreCursorAfterDrag() const {
    if (Hooks().getCursorKind && Hooks().setCursorKind && Hooks().getCursorKind() == 18)
        Hooks().setCursorKind(1);
}

void CUIWindowMgr::ReleaseHeld(bool clearSourceKinds) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return;
    // Read before the held objects are cleared, so the test below sees what was held at the moment
    // of release.
    const int32_t kind = mouse->GetHeldKind();
    mouse->SetHeldIcon(nullptr);
    mouse->SetHeldItem(nullptr);
    mouse->SetHeldShopItem(nullptr);
    if (clearSourceKinds && (kind == 11 || kind == 17)) {
        mouse->PickUpItem(nullptr, 0);
        if (Hooks().setCursorKind) Hooks().setCursorKind(0);
    }
}

bool CUIWindowMgr::OnLButtonUp() {
    RestoreCursorAfterDrag();
    // Over no window the frame gets the release (and what the mouse holds) for the world.
    if (!BeginMouseEvent()) return false;
    CUIBase* window = m_pWindowUnderMouse;
    // With a modal window open, another window does not get the release, but what the mouse holds
    // is still dropped below. The carried weight is refreshed only after a window reports that it
    // handled the release.
    if (!(IsModalOpen() && !IsModalWindow(window->GetId())) && window->OnLButtonUp()) UpdateWeightIfPlayer();
    // Whatever the mouse still holds is dropped: a window that accepts a drop took it above.
    TakeMouse();
    ReleaseHeld(true);
    m_pWindowUnderMouse = nullptr;
    return true;
}

bool CUIWindowMgr::OnLButtonDblClk() {
    if (!BeginMouseEvent()) return false;
    // Kept in a local because the handlers called below may change m_pWindowUnderMouse.
    CUIBase* clicked = m_pWindowUnderMouse;
    const int exclusive = ApplyExclusiveRules(&CUIBase::OnLButtonDblClk, false);
    if (exclusive >= 0) return exclusive == 1;
    // This window is asked before the clicked one, whether or not it is open or under the mouse.
    // If it accepts, the clicked window does not see the double click.
    if (CUIBase* first = FindWindowById(kDoubleClickFirst))
        if (first->OnLButtonDblClk()) {
            TakeMouse();
            return true;
        }
    TakeMouse();
    if (IsModalOpen() && !IsModalWindow(clicked->GetId())) return true;
    if (!clicked->OnLButtonDblClk()) return false;
    UpdateWeightIfPlayer();
    return true;
}

bool CUIWindowMgr::OnRButtonUp() {
    RestoreCursorAfterDrag();
    if (!BeginMouseEvent()) return false;
    TakeMouse();
    CUIBase* window = m_pWindowUnderMouse;
    if (!IsModalOpen() || IsModalWindow(window->GetId())) window->OnRButtonUp();
    // With false, the extra clearing for held kinds 11 and 17 is skipped; the icon, item and shop
    // item are dropped all the same.
    ReleaseHeld(false);
    m_pWindowUnderMouse = nullptr;
    return true;
}

bool CUIWindowMgr::OnRButtonDblClk() {
    if (!BeginMouseEvent()) return false;
    TakeMouse();
    return m_pWindowUnderMouse->OnRButtonDblClk();
}

bool CUIWindowMgr::OnMouseWheel(int delta) {
    if (!BeginMouseEvent()) return false;
    TakeMouse();
    return m_pWindowUnderMouse->OnMouseWheel(delta);
}

// Every open window hears of the move, from the top down, not just the one under the mouse. The
// result stays false; whether the interface claims the mouse is passed on through the mouse
// handler instead. Moving does not deactivate the top window, as BeginMouseEvent is not used here.
bool CUIWindowMgr::OnMouseMove() {
    if (!m_UIActive) return false;
    m_pWindowUnderMouse = GetWindowUnderMouse();
    bool taken = m_pWindowUnderMouse != nullptr;
    // Over a copy: a window may open or close windows from its handlers; closed ones are skipped.
    const std::list<CUIBase*> open(m_OpenWindows);
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (IsOpen(*it) && (*it)->OnMouseMove()) taken = true;
    if (taken) TakeMouse();
    return false;
}

void CUIWindowMgr::Update(float elapsedSeconds) {
    ProcessCloseRequests();
    ProcessOpenRequests();
    // The queues above are worked off even without a local player; the windows themselves are
    // updated only when there is one.
    if (!Hooks().localPlayerExists || !Hooks().localPlayerExists()) return;
    const std::list<CUIBase*> open(m_OpenWindows);
    for (CUIBase* window : open)
        if (IsOpen(window)) window->Update(elapsedSeconds);
}

void CUIWindowMgr::Draw() {
    // Requests made during Update are carried out before anything is drawn, so a window closed
    // there is missing from this frame already.
    ProcessCloseRequests();
    ProcessOpenRequests();
    if (m_UIActive) {
        const std::list<CUIBase*> open(m_OpenWindows);
        for (CUIBase* window : open)
            if (IsOpen(window)) window->Draw();
        // A window opened while drawing (the information box, opened by the window under the mouse) is
        // drawn in the same frame, on top.
        const std::list<CUIBase*> opened(m_OpenWindows);
        for (CUIBase* window : opened)
            if (IsOpen(window) && std::find(open.begin(), open.end(), window) == open.end()) window->Draw();
    }
    // The item information box stays only for frames in which somebody opens it again.
    CloseWindowById(kInfoBox);
}

// Setting each window to its own rectangle looks idle but runs its SetRect again for the current
// screen. The limit counts windows in registration order. The reference size is replaced at the
// very end, so the steps before it still run against the previous one.
void CUIWindowMgr::RelayoutWindows() {
    int n = 0;
    for (CUIBase* window : m_AllWindows) {
        if (n++ >= kRelayoutCount) break;
        window->SetRect(window->m_X, window->m_Y, window->m_Width, window->m_Height);
    }
    if (CFeatureSwitch::Instance().IsEnabled(195)) RescaleWindowsToScreen();
    if (CUIBase* chat = FindWindowById(2)) {
        for (int32_t id : {3, 4, 5}) CloseWindowById(id);
        if (Hooks().relayoutChatWindow) Hooks().relayoutChatWindow(*chat);
        chat->SetRectAnchored(chat->m_X, chat->m_Y, chat->m_Width, chat->m_Height, chat->m_AnchorKind != 0);
    }
    if (CUIBase* system = FindWindowById(6)) {
        // At x 0 with feature 191 enabled, placement is left to the hook, and without that hook
        // the window is not moved.
        if (system->m_X == 0 && CFeatureSwitch::Instance().IsEnabled(191)) {
            if (Hooks().placeSystemChatWindow) Hooks().placeSystemChatWindow(*system);
        } else {
            system->SetRectAnchored(system->m_X, system->m_Y, system->m_Width, system->m_Height,
                                    system->m_AnchorKind != 0);
        }
    }
    g_UIReferenceScreenWidth = g_UIScreenWidth;
    g_UIReferenceScreenHeight = g_UIScreenHeight;
}

// The visit limit counts all windows, not just the matching ones, so a listed window registered
// beyond it is left alone. Window 285 joins the list while feature 132 is enabled.
void CUIWindowMgr::RescaleOrReset(bool reset) {
    const bool withAdviser = CFeatureSwitch::Instance().IsEnabled(132);
    int visited = 0;
    for (CUIBase* window : m_AllWindows) {
        if (visited++ >= kRescaleVisitLimit) break;
        const int32_t id = window->GetId();
        const bool listed = std::find(std::begin(kWindowMgrRescaled), std::end(kWindowMgrRescaled), id) !=
                            std::end(kWindowMgrRescaled);
        if (!listed && !(id == 285 && withAdviser)) continue;
        if (reset)
            window->ResetToLayoutPosition();
        else
            window->KeepPositionOnResize();
    }
}

void CUIWindowMgr::RescaleWindowsToScreen() {
    RescaleOrReset(false);
}

void CUIWindowMgr::ResetWindowPositions() {
    RescaleOrReset(true);
}

void CUIWindowMgr::RecentreFixedWindows() {
    bool targetPlaced = false;
    if (m_UIActive) {
        for (CUIBase* window : m_OpenWindows) {
            switch (window->GetId()) {
                case 11:
                    // The quick-slot bars go to the bottom-right corner.
                    window->ResetToLayoutPosition();
                    break;
                case 20:
                    // On a screen 1024 wide this gives x = 512 - 99 = 413, at the top edge.
                    window->SetPosition(g_UIScreenWidth / 2 - 99, 0);
                    targetPlaced = true;
                    break;
                case 136:
                    // A window 200 by 100 on a 1024 by 768 screen goes to x 412, y 615, which
                    // leaves 53 pixels free below it.
                    if (CFeatureSwitch::Instance().IsEnabled(118))
                        window->SetPosition((g_UIScreenWidth - window->m_Width) / 2,
                                            g_UIScreenHeight - window->m_Height - 53);
                    break;
                default:
                    break;
            }
        }
    }
    // Reached when window 20 is closed or the interface is inactive, so it gets its new place
    // before it is next opened.
    if (!targetPlaced)
        if (CUIBase* target = FindWindowById(20)) target->SetPosition(g_UIScreenWidth / 2 - 99, 0);
}
