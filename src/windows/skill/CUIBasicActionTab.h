#pragma once
// The window of basic actions and emotes (window 17): two pages, the actions 0-12 and the expressions
// 13-31, one shown at a time. A click on an action button performs it; a press puts it on the mouse for
// a quick slot.
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIBasicActionTab;

// One page: its layout, its action buttons and the shared input rules.
class CUIBasicActionPage : public CUIBase {
public:
    CUIBasicActionPage(CUIBasicActionTab* manager, int32_t pageId, const char* layout, int controls);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    bool CanOpen() override { return m_Openable != 0; }

    // The action a control gives; -1 for none.
    virtual int32_t ActionOf(int control) const = 0;

protected:
    static constexpr int kGrab = 0;
    static constexpr int kClose = 1;
    virtual int PageButton() const = 0;
    // A press on the control may put its action on the mouse (false: refused, maybe with a line).
    virtual bool MayHold(int) const { return true; }
    // The click on the control; false when the page's own rule answered instead.
    virtual bool RefuseClick(int) const { return false; }
    // Whether a refused click still counts as taken.
    virtual bool RefusalTakesClick() const { return false; }
    virtual bool Drawn(int) const { return true; }

    CUIBasicActionTab* m_pManager;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
};

class CUIBasicActionTab_Action : public CUIBasicActionPage {
public:
    explicit CUIBasicActionTab_Action(CUIBasicActionTab* manager);
    int32_t ActionOf(int control) const override;

protected:
    int PageButton() const override { return 3; }
    bool RefuseClick(int control) const override;
};

class CUIBasicActionTab_Expression : public CUIBasicActionPage {
public:
    explicit CUIBasicActionTab_Expression(CUIBasicActionTab* manager);
    int32_t ActionOf(int control) const override;

protected:
    int PageButton() const override { return 2; }
    bool MayHold(int control) const override;
    bool RefuseClick(int control) const override;
    bool RefusalTakesClick() const override { return true; }
    bool Drawn(int control) const override;
};

class CUIBasicActionTab : public CUIBase {
public:
    static constexpr int32_t kWindowId = 17;

    explicit CUIBasicActionTab(CUIWindowMgr* windows);
    ~CUIBasicActionTab() override;

    void SelectTab(int n);
    CUIBasicActionPage* GetCurrentPage() const { return m_pCurrent; }
    CUIBasicActionPage* GetPage(int n) const;
    void CloseWindow();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override { SetRect(x, y, m_Width, m_Height); }
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void PlacePages();

    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CUIBasicActionTab_Action> m_pAction;
    std::unique_ptr<CUIBasicActionTab_Expression> m_pExpression;
    CUIBasicActionPage* m_pCurrent = nullptr;
};
