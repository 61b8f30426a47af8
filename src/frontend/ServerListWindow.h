#pragma once
// What the two server list windows share: the rows' selection, the recommended row, the default
// choice, choosing a server, and their mouse and key handling. Each window supplies its list control
// and its rows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/WebLogin.h"
#include "ui/CUIBase.h"

class SheetClass;

// The text id of the label before a server's name: types 2 and 3 have their own, type 1 the window's.
int32_t ServerTypeLabelText(int32_t type, int32_t typeOneText);

class ServerListWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    enum Control : int { kConnectButton = 0, kBackButton, kList };

    explicit ServerListWindow(SheetClass* sheet) : CUIBase(kWindowId, 0, 0, 0, 0), m_pSheet(sheet) {}

    // Fetches the list, fills the list control and sets the selection (only when the layout loaded).
    void Refresh();
    // Takes the server of the row: the chosen-server fields of the login state and the Gate frame.
    void ChooseServer(int row);
    bool IsSelectable(int row) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnKeyDown(WPARAM key, LPARAM keyData) override;
    void Draw() override;

    int GetRowCount() const { return static_cast<int>(m_Servers.size()); }
    const CServerItem* GetServer(int row) const;
    int GetSelectedRow() const { return m_SelectedRow; }
    bool HasRecommended() const { return m_Recommended != 0; }
    int GetRecommendedRow() const { return m_RecommendedRow; }

protected:
    virtual std::vector<CServerItem> RequestServerList() = 0;
    // Fills the list control from m_Servers; sets the recommended flag and row.
    virtual void FillList() = 0;
    virtual void MarkRow(int row) = 0;
    // Whether the list control reported a row click, and which row.
    virtual bool TakeListClick(int& row) = 0;
    virtual int TopRow() const = 0;
    virtual int VisibleRows() const = 0;
    virtual void SetTopRow(int row) = 0;
    // After the fill, before the selection.
    virtual void AfterFill() {}
    // The number of a row's server that is compared with the last chosen server's number.
    virtual int32_t LastServerKey(const CServerItem& server) const = 0;
    // The rows the default choice walks, from their middle on.
    virtual int SearchRowCount() const { return GetRowCount(); }
    // The first row whose key is the last chosen server's number; -1 when none.
    int FindLastServerRow() const;

    // The first open row with the smallest load below 100; -1 when none.
    int FindRecommendedRow() const;
    void SelectAfterFill();
    void DefaultChoice();
    void GoBackToLogin();
    void MoveSelection(int step);
    std::vector<CServerItem> FetchServerList(weblogin::ServerListRules rules,
                                             int* recordCount = nullptr) const;

    SheetClass* m_pSheet;
    int32_t m_SelectedRow = -1;
    std::vector<std::unique_ptr<CServerItem>> m_Servers;
    uint8_t m_Recommended = 0;
    int32_t m_RecommendedRow = -1;
};

// The list control's side of a server list window, for either kind of list.
template <class List>
class ServerListWindowOf : public ServerListWindow {
public:
    using ServerListWindow::ServerListWindow;

    List* GetList() const { return dynamic_cast<List*>(GetControl(kList)); }

protected:
    void MarkRow(int row) override {
        if (List* list = GetList()) list->SetSelectedIndex(row);
    }
    bool TakeListClick(int& row) override {
        List* list = GetList();
        if (!list || !list->m_Clicked) return false;
        list->m_Clicked = 0;
        row = list->GetSelectedIndex();
        return true;
    }
    int TopRow() const override {
        const List* list = GetList();
        return list ? list->m_TopRow : 0;
    }
    int VisibleRows() const override {
        const List* list = GetList();
        return list ? list->GetVisibleRowCount() : 0;
    }
};
