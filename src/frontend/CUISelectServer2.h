#pragma once
// The newer server list window: an item list of four cells per server (label, name, description,
// state), a group's channels merged into the group's connection.
#include "frontend/ServerListWindow.h"

class CUIControlItemListBox;

class CUISelectServer2 : public ServerListWindow {
public:
    static constexpr size_t kDescriptionLength = 30;

    explicit CUISelectServer2(SheetClass* sheet);

    CUIControlItemListBox* GetList() const;

protected:
    std::vector<CServerItem> RequestServerList() override;
    void FillList() override;
    void MarkRow(int row) override;
    bool TakeListClick(int& row) override;
    int TopRow() const override;
    int VisibleRows() const override;
    void SetTopRow(int row) override;
    int FindLastServerRow() const override;
};
