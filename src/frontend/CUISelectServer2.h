#pragma once
// The newer server list window: an item list of four cells per server (label, name, description,
// state), a group's channels merged into the group's connection.
#include "frontend/ServerListWindow.h"
#include "ui/CUIControlItemListBox.h"

class CUISelectServer2 : public ServerListWindowOf<CUIControlItemListBox> {
public:
    static constexpr size_t kDescriptionLength = 30;

    explicit CUISelectServer2(SheetClass* sheet);

protected:
    std::vector<CServerItem> RequestServerList() override;
    void FillList() override;
    void SetTopRow(int row) override;
    int32_t LastServerKey(const CServerItem& server) const override { return server.serverNumber; }
};
