/*
 * Declares two families of windows over one draggable base that passes released buttons to
 * OnButton: pages that keep a pointer back to their manager, and stand-alone windows that do not.
 * The manager owns four pages and a separate area window through unique pointers and tracks the
 * current page with a raw one. A town holder repeats that pattern one level down with its three
 * town pages. Message data enters as raw bytes with a size, at the manager for the area counters
 * and at the board for the war status, and can be read back as text through getters.
 */
#pragma once
// The windows of a guild-war observer: the information window (198) with its four pages and three towns
// per page set, the area counters window, the observer board (201), the state window (199) with its
// sub-window and the current-state window (200).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/CUIBase.h"

// Declared ahead because the pages keep a pointer to the manager, while the manager's own
// definition needs the complete area page type for its inline IsAreaWindowVisible.
class CUIObserverGuildWarMgr;

// An observer window that moves with its title bar (control 0); a released button goes to OnButton.
class CUIObserverDraggable : public CUIBase {
public:
    using CUIBase::CUIBase;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;

protected:
    // Pure virtual, and neither CUIObserverPage nor CUIObserverDragWindow implements it, so both
    // stay abstract: a new page or window must supply its own OnButton before it can be created.
    virtual void OnButton(int index) = 0;
    bool m_Dragging = false;
    int m_DragX = 0;
    int m_DragY = 0;
};

// A picture page: its layout carries the content, its buttons switch pages and towns.
class CUIObserverPage : public CUIObserverDraggable {
public:
    static constexpr int32_t kPageId = 253;

    // The movable default is false here but true in CUIObserverDragWindow, so a class moved from
    // one base to the other changes behaviour unless it passes the flag itself.
    CUIObserverPage(CUIObserverGuildWarMgr* owner, const char* layout, int controlCount,
                    bool movable = false);

    bool OnMouseMove() override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

protected:
    void PlayClick() const;
    void CloseManager() const;

    // Not owned. The manager holds its pages by unique pointer, so a page must not delete this or
    // be kept beyond the manager's life.
    CUIObserverGuildWarMgr* m_pOwner;
    bool m_Movable;
};

// One town page; towns 0, 1, 2 are the first (ASU), second (SIM) and third (BRI).
class CUIObserverTownPage : public CUIObserverPage {
public:
    CUIObserverTownPage(CUIObserverGuildWarMgr* owner, int set, int town);
    int GetTown() const { return m_Town; }
    void Hide() override;

protected:
    void OnButton(int index) override;
    // Together with m_Town this tells the six town pages apart: set 0 is used by the Guild classes
    // and set 1 by the State classes.
    int m_Set;
    int m_Town;
};

// This class and the five after it add no behaviour; they differ only in the set and town handed
// to the base. CUIObserver_State_BRI, for example, passes set 1 and town 2. Shared behaviour
// therefore belongs in CUIObserverTownPage.
class CUIObserver_Guild_ASU : public CUIObserverTownPage {
public:
    explicit CUIObserver_Guild_ASU(CUIObserverGuildWarMgr* owner) : CUIObserverTownPage(owner, 0, 0) {}
};
class CUIObserver_Guild_SIM : public CUIObserverTownPage {
public:
    explicit CUIObserver_Guild_SIM(CUIObserverGuildWarMgr* owner) : CUIObserverTownPage(owner, 0, 1) {}
};
class CUIObserver_Guild_BRI : public CUIObserverTownPage {
public:
    explicit CUIObserver_Guild_BRI(CUIObserverGuildWarMgr* owner) : CUIObserverTownPage(owner, 0, 2) {}
};
class CUIObserver_State_ASU : public CUIObserverTownPage {
public:
    explicit CUIObserver_State_ASU(CUIObserverGuildWarMgr* owner) : CUIObserverTownPage(owner, 1, 0) {}
};
class CUIObserver_State_SIM : public CUIObserverTownPage {
public:
    explicit CUIObserver_State_SIM(CUIObserverGuildWarMgr* owner) : CUIObserverTownPage(owner, 1, 1) {}
};
class CUIObserver_State_BRI : public CUIObserverTownPage {
public:
    explicit CUIObserver_State_BRI(CUIObserverGuildWarMgr* owner) : CUIObserverTownPage(owner, 1, 2) {}
};

// Pages 0 and 1: three town pages, one shown.
class CUIObserverTownHolder : public CUIBase {
public:
    CUIObserverTownHolder(CUIObserverGuildWarMgr* owner, int set);
    void SwitchTown(int town);
    int GetCurrentTown() const;
    // Lends the page without giving up ownership. The index is not checked, so town must be 0, 1
    // or 2.
    CUIObserverTownPage* GetTownPage(int town) const { return m_Towns[static_cast<size_t>(town)].get(); }

    // The holder derives from CUIBase directly and has neither drag state nor OnButton, so buttons
    // are handled by the town pages and the holder needs its own overrides for input and drawing.
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool IsMouseOver() override;

private:
    CUIObserverGuildWarMgr* m_pOwner;
    int m_Set;
    // A raw pointer that starts null, so there may be no current town yet. Ownership of the pages
    // lies with m_Towns alone.
    CUIObserverTownPage* m_pCurrent = nullptr;
    std::array<std::unique_ptr<CUIObserverTownPage>, 3> m_Towns;
};

// Set 0 here and set 1 in CUIObserver_State are the whole difference between the two holders.
class CUIObserver_Guild : public CUIObserverTownHolder {
public:
    explicit CUIObserver_Guild(CUIObserverGuildWarMgr* owner) : CUIObserverTownHolder(owner, 0) {}
};
class CUIObserver_State : public CUIObserverTownHolder {
public:
    explicit CUIObserver_State(CUIObserverGuildWarMgr* owner) : CUIObserverTownHolder(owner, 1) {}
};

// Derives from the plain page, so unlike the town pages it carries no set or town and sits in the
// manager without a holder in between.
class CUIObserver_Result : public CUIObserverPage {
public:
    explicit CUIObserver_Result(CUIObserverGuildWarMgr* owner);
    void Hide() override;

protected:
    void OnButton(int index) override;
};

class CUIObserver_Helper : public CUIObserverPage {
public:
    explicit CUIObserver_Helper(CUIObserverGuildWarMgr* owner);

protected:
    void OnButton(int index) override;
};

class CUIObserver_GuildWar_AreaState : public CUIObserverPage {
public:
    explicit CUIObserver_GuildWar_AreaState(CUIObserverGuildWarMgr* owner);
    void SetCounter(int area, uint64_t value);
    // Areas count from 1 while the array counts from 0: area 1 reads element 0 and area 3 reads
    // element 2. Nothing checks the range, and area 0 would turn into a huge unsigned index.
    uint64_t GetCounter(int area) const { return m_Counters[static_cast<size_t>(area - 1)]; }
    void RefreshTexts();
    std::string GetCounterText(int area) const;

protected:
    void OnButton(int index) override;

private:
    // The braces zero the counters, so an area reads 0 until a value is set for it.
    std::array<uint64_t, 3> m_Counters{};
};

class CUIObserverGuildWarMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 198;
    static constexpr int kPages = 4;

    CUIObserverGuildWarMgr();
    ~CUIObserverGuildWarMgr() override;
    static CUIObserverGuildWarMgr* Find();

    void SelectPage(int page);
    int GetCurrentPage() const;
    void ShowAreaWindow(bool show);
    // Checks the pointer first, so this is false both when there is no area window and when it is
    // hidden. GetAreaWindow hands out the same pointer unchecked, so its callers have to allow for
    // null.
    bool IsAreaWindowVisible() const { return m_pArea && m_pArea->IsVisible(); }
    CUIObserver_GuildWar_AreaState* GetAreaWindow() const { return m_pArea.get(); }
    // Valid for pages 0 to 3 without a check. The result is the common base, and a caller needing
    // a town holder or a picture page has to cast.
    CUIBase* GetPage(int page) const { return m_Pages[static_cast<size_t>(page)].get(); }
    // The 28-byte 0x2231 body with result 0.
    void OnAreaCounters(const uint8_t* body, size_t size);

    void Show() override;
    void Hide() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;

private:
    CUIBase* m_pCurrent = nullptr;
    // Held as CUIBase because the town holders and the picture pages share no closer base class.
    // m_pCurrent does not own its page, so it must be changed before the page it points to is
    // destroyed.
    std::array<std::unique_ptr<CUIBase>, kPages> m_Pages;
    std::unique_ptr<CUIObserver_GuildWar_AreaState> m_pArea;
};

// A stand-alone observer window that moves with its title bar.
class CUIObserverDragWindow : public CUIObserverDraggable {
public:
    CUIObserverDragWindow(int32_t id, const char* layout, int controlCount, bool movable = true);
    bool OnMouseMove() override;
    void Draw() override;
    bool IsMouseOver() override;
    bool IsLayoutAccepted() const { return m_Accepted; }

protected:
    // A hook that does nothing by default; CUIObserverGuildWarState, which owns a second window,
    // overrides it.
    virtual void Moved() {}
    // Stays false until the layout has been accepted, and IsLayoutAccepted reports it to callers.
    bool m_Accepted = false;

private:
    bool m_Movable;
};

class CUIObserverGuildWarBoard : public CUIObserverDragWindow {
public:
    static constexpr int32_t kWindowId = 201;
    static constexpr int kControlCount = 10;
    static constexpr uint16_t kLeaveRequest = 0x222D;
    static constexpr uint16_t kGuildInfoRequest = 0x212A;
    // Each member defaults to zero, so a fresh board holds three blank entries.
    struct Entry {
        int16_t value = 0;
        int32_t guildId = 0;
        int32_t points = 0;
    };

    CUIObserverGuildWarBoard();
    static CUIObserverGuildWarBoard* Find();

    // The 40-byte war status.
    void SetWarStatus(const uint8_t* body, size_t size);
    void Reset();
    std::string GetFieldText(int control) const;
    // Static, so a number of seconds can be formatted without a board.
    static std::string FormatRemaining(int32_t seconds);
    int32_t GetRemainingSeconds() const;

    void Show() override;
    void Hide() override;
    void Update(float elapsedSeconds) override;

protected:
    void OnButton(int index) override;

private:
    void RefreshTexts();
    std::string GuildNameText(int32_t guildId);
    void SetField(int control, const std::string& text);

    // Belongs with m_ReceivedAt: a number of seconds says nothing about the present without the
    // moment it arrived, so the two have to change together.
    int32_t m_SecondsAtReceipt = 0;
    double m_ReceivedAt = 0.0;
    int16_t m_Value = 0;
    int32_t m_Count = 0;
    int32_t m_WarSeconds = 0;
    std::array<Entry, 3> m_Entries{};
    // One text for each control index, 0 to 9. It is sized by kControlCount, so a layout with more
    // controls needs that constant raised too.
    std::array<std::string, kControlCount> m_Fields{};
};

// Declares no window id constant of its own, unlike its owner; it is reached through GetSubWindow.
class CUIObserverGuildWarStateGetMoney : public CUIObserverDragWindow {
public:
    static constexpr int kControlCount = 3;
    CUIObserverGuildWarStateGetMoney();

protected:
    void OnButton(int index) override;
};

class CUIObserverGuildWarState : public CUIObserverDragWindow {
public:
    static constexpr int32_t kWindowId = 199;
    static constexpr int kControlCount = 14;

    CUIObserverGuildWarState();
    ~CUIObserverGuildWarState() override;
    // The state window keeps ownership, so the pointer must not be deleted or held after that
    // window is gone.
    CUIObserverGuildWarStateGetMoney* GetSubWindow() const { return m_pSub.get(); }

    void Show() override;
    void Hide() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    bool IsMouseOver() override;

protected:
    void OnButton(int index) override;
    void Moved() override;

private:
    std::unique_ptr<CUIObserverGuildWarStateGetMoney> m_pSub;
};

// Overrides nothing but OnButton, so moving, drawing and hit testing come from
// CUIObserverDragWindow unchanged.
class CUIObserver_GuildWar_CurState : public CUIObserverDragWindow {
public:
    static constexpr int32_t kWindowId = 200;
    static constexpr int kControlCount = 8;
    CUIObserver_GuildWar_CurState();

protected:
    void OnButton(int index) override;
};
