#pragma once
// The older server list window: one text row per server group in a list box, with the type label,
// the name and the state, and the recommended server marked.
#include "frontend/ServerListWindow.h"
#include "ui/CUIControlListBox.h"

class CUISelectServer : public ServerListWindowOf<CUIControlListBox> {
public:
    static constexpr int kFont = 7;

    explicit CUISelectServer(SheetClass* sheet);

    bool OnMouseMove() override;

protected:
    std::vector<CServerItem> RequestServerList() override;
    void FillList() override;
    void SetTopRow(int row) override;
    void AfterFill() override;
    int32_t LastServerKey(const CServerItem& server) const override { return server.groupNumber; }
    // Discarded records still count: the default choice starts at the middle of all records read.
    int SearchRowCount() const override { return m_RecordCount; }

private:
    int m_RecordCount = 0;
};
