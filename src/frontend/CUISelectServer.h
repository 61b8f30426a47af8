#pragma once
// The older server list window: one text row per server group in a list box, with the type label,
// the name and the state, and the recommended server marked.
#include "frontend/ServerListWindow.h"

class CUIControlListBox;

class CUISelectServer : public ServerListWindow {
public:
    static constexpr int kFont = 7;

    explicit CUISelectServer(SheetClass* sheet);

    bool OnMouseMove() override;
    CUIControlListBox* GetList() const;

protected:
    std::vector<CServerItem> RequestServerList() override;
    void FillList() override;
    void MarkRow(int row) override;
    bool TakeListClick(int& row) override;
    int TopRow() const override;
    int VisibleRows() const override;
    void SetTopRow(int row) override;
    void AfterFill() override;
    int FindLastServerRow() const override;
};
