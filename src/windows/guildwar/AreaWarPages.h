#pragma once
// The pages of the area war's NPC window (182): application with its area selection popup, ranking,
// alliance and help (the possession page is in AreaWarPossession.h), and the alliance request dialog
// (193) the requested guild's master answers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/UIWindowFrame.h"
#include "windows/guildwar/AreaWarPageKit.h"
#include "windows/guildwar/AreaWarWindows.h"

class CUIAreaOccupyGuildWarNpcMgr;
struct AreaWarGuildEntry;

// What the five pages share: the title bar drags the whole manager, control 1 closes it, controls 2-5
// switch to the other pages.
class CAreaWarNpcPage : public CAreaWarTextWindow {
public:
    CAreaWarNpcPage(int32_t id, CUIAreaOccupyGuildWarNpcMgr* manager, std::array<int32_t, 4> navigation);

    // A release on that control (what OnLButtonUp runs for the control that took it).
    void Click(int index);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;

protected:
    virtual void OnButton(int /*index*/) {}
    void DrawControls(bool skipFlagIcons = false);

    CUIAreaOccupyGuildWarNpcMgr* m_pManager;
    std::array<int32_t, 4> m_Navigation;
};

class CUIAreaOccupyGuildWarNpcAreaSelect : public CUIBase {
public:
    static constexpr int32_t kWindowId = 189;
    static constexpr int kControlCount = 7;
    static constexpr uint16_t kApplyRequest = 0x2202;

    CUIAreaOccupyGuildWarNpcAreaSelect();

    void SetChecked(int area, bool checked);
    bool IsChecked(int area) const;
    bool IsOffered(int area) const;
    // The OR of 1 << (area - 1) over the checked areas.
    uint16_t AreaMask() const;
    void Click(int index);

    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;

private:
    void SetOffered(int area, bool offered);

    // Kept beside the check boxes (4, 5, 6), so the popup holds them without its layout.
    std::array<bool, 3> m_Checked{};
    std::array<bool, 3> m_Offered{true, true, true};
    WindowDrag m_Drag;
};

class CUIAreaOccupyGuildWarNpc_Application : public CAreaWarNpcPage {
public:
    static constexpr int32_t kWindowId = 183;
    static constexpr int kControlCount = 16;
    static constexpr int kList = 7;

    explicit CUIAreaOccupyGuildWarNpc_Application(CUIAreaOccupyGuildWarNpcMgr* manager);

    void RefreshList();
    const areawar::RowList& GetRows() const { return m_Rows; }
    CUIAreaOccupyGuildWarNpcAreaSelect& GetAreaSelect() { return *m_pAreaSelect; }
    // The x of the first flag icon of a row: centred in the template cell by the row's flag count.
    static int FlagIconX(int templateX, int templateWidth, int flagCount);

    void Show() override;
    void SetPosition(int x, int y) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool IsMouseOver() override;
    void Draw() override;

protected:
    void OnButton(int index) override;

private:
    void DrawFlagIcons();

    std::unique_ptr<CUIAreaOccupyGuildWarNpcAreaSelect> m_pAreaSelect;
    areawar::RowList m_Rows;
};

class CUIAreaOccupyGuildWarNpc_Order : public CAreaWarNpcPage {
public:
    static constexpr int32_t kWindowId = 184;
    static constexpr int kControlCount = 10;
    static constexpr int kList = 9;
    static constexpr uint16_t kRankingRequest = 0x2205;
    static constexpr size_t kRankingSize = 526;

    explicit CUIAreaOccupyGuildWarNpc_Order(CUIAreaOccupyGuildWarNpcMgr* manager);

    // 0x2205 with result 0 (the whole 526-byte block).
    void OnRankingList(const uint8_t* block, size_t size);
    int32_t GetSelectedArea() const { return m_SelectedArea; }
    const areawar::RowList& GetRows() const { return m_Rows; }

    void Show() override;
    void Draw() override;

protected:
    void OnButton(int index) override;

private:
    int32_t m_SelectedArea = -1;
    areawar::RowList m_Rows;
};

class CUIAreaOccupyGuildWarNpc_Help : public CAreaWarNpcPage {
public:
    static constexpr int32_t kWindowId = 187;
    static constexpr int kControlCount = 7;

    explicit CUIAreaOccupyGuildWarNpc_Help(CUIAreaOccupyGuildWarNpcMgr* manager);
    const std::vector<std::string>& GetLines() const { return m_Lines; }

private:
    std::vector<std::string> m_Lines;
};

class CUIAreaOccupyGuildWarNpc_AllianceApplication : public CAreaWarNpcPage {
public:
    static constexpr int32_t kWindowId = 186;
    static constexpr int kControlCount = 49;
    static constexpr int kVisibleRows = 13;
    static constexpr int kFirstRowButton = 6;
    static constexpr int kLastRowButton = 44;
    static constexpr int kBreakButton = 45;
    static constexpr int kSearchButton = 46;
    static constexpr int kSearchEdit = 47;
    static constexpr int kList = 48;

    explicit CUIAreaOccupyGuildWarNpc_AllianceApplication(CUIAreaOccupyGuildWarNpcMgr* manager);

    void RefreshList();
    void UpdateRowButtons();
    int GetRowButtonState(int row) const { return m_RowStates[static_cast<size_t>(row)]; }
    // Finds a guild row by its exact name and scrolls it into view, selected; 70226 when none.
    void FindGuildByName(const std::string& name);
    int GetFirstVisibleRow() const { return m_FirstRow; }
    int GetSelectedRow() const { return m_SelectedRow; }
    void SetFirstVisibleRow(int row);
    const areawar::RowList& GetRows() const { return m_Rows; }
    // The text searched for when the layout has no edit box (tests, a missing layout).
    void SetSearchText(const std::string& text) { m_SearchText = text; }

    // 0x2206, 0x2208 and 0x2217 with result 0.
    void OnRequestResult(int32_t guildId);
    void OnAnswerNotice(bool accepted, int32_t guildA, int32_t guildB, const std::string& name);
    void OnBreakResult(int32_t guildId);

    void Show() override;
    void Draw() override;

protected:
    void OnButton(int index) override;

private:
    const AreaWarGuildEntry* EntryOfRow(int listRow) const;
    std::string SearchText() const;

    std::array<int, kVisibleRows> m_RowStates{};
    int m_FirstRow = 0;
    int m_SelectedRow = -1;
    std::string m_SearchText;
    areawar::RowList m_Rows;
};

class CUIAreaOccupyGuildWarAllianceReqDlg : public CAreaWarTextWindow {
public:
    static constexpr int32_t kWindowId = 193;
    static constexpr int kControlCount = 3;
    static constexpr uint16_t kAnswerRequest = 0x2207;

    CUIAreaOccupyGuildWarAllianceReqDlg();
    static CUIAreaOccupyGuildWarAllianceReqDlg* Find();

    // 0x2207 push: the requesting guild's id and name.
    void SetRequest(int32_t guildId, const std::string& name);
    int32_t GetRequester() const { return m_GuildId; }
    void Click(int index);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Draw() override;

private:
    int32_t m_GuildId = 0;
};
