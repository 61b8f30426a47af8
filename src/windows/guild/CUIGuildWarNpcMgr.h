#pragma once
// The guild-war NPC's dialog (174): the guild list with masters, alliances, counts and fees, the war
// applications, the declarations that can be refused, and the two war situations, one page at a time,
// and the four confirmation dialogs that start the guild store's alliance and war requests.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIChildDlg;
class CUIControlItemListBox;
class CUIGuildWarNpcMgr;
struct GuildDirectoryRecord;

// One entry of a 0x1C21 (77 bytes) or 0x1C22 (83 bytes) reply, as the pages use it.
struct GuildWarNpcEntry {
    int32_t guildId = 0;
    uint8_t count = 0;
    uint8_t warState = 0;
    uint8_t extraA = 0;
    uint32_t extraB = 0;
    uint32_t valueA = 0;
    uint32_t valueB = 0;
    uint32_t extraC = 0;
    // Reads one entry of the given size (77 or 83); false when the bytes are too few.
    static bool Read(const uint8_t* bytes, size_t size, size_t entrySize, GuildWarNpcEntry& out);
};

class CUIGuildWarNpcPage : public CUIBase {
public:
    CUIGuildWarNpcPage(int32_t id, CUIGuildWarNpcMgr* manager, const char* layout, int listControl);
    CUIControlItemListBox* GetList() const;
    // The guild id the row keeps, 0 for none.
    int32_t GuildOfRow(int row) const;
    int32_t GuildOfSelection() const;
    int GetRowCount() const { return static_cast<int>(m_RowGuilds.size()); }
    // The cells of a row, for the tests and the draw.
    std::vector<std::string> RowTexts(int row) const;
    std::vector<uint32_t> RowColours(int row) const;
    void ClearList();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void Show() override;
    void SetPosition(int x, int y) override;

protected:
    // The request the page sends when shown (0 for the guild list page, which has its own rule).
    virtual void SendShowRequest() = 0;
    virtual void OnClick(int control) = 0;
    virtual void DrawTexts() {}
    // The situation page walks its controls from the last.
    virtual bool WalksBackwards() const { return false; }
    int FindClicked(bool (CUIControlBase::*operation)());
    struct Cell {
        std::string text;
        uint32_t colour = 0xFFFFFFFF;
    };
    void AddRow(int32_t guildId, const std::vector<Cell>& cells);
    using EntryCells = std::vector<Cell> (*)(const GuildWarNpcEntry& entry,
                                             const GuildDirectoryRecord& guild);
    // Clears the list, then gives a row to each entry whose guild the directory knows.
    void FillEntries(const std::vector<GuildWarNpcEntry>& entries, EntryCells cells);

    CUIGuildWarNpcMgr* m_pManager;
    int m_ListControl;
    std::vector<int32_t> m_RowGuilds;
};

class CUIGuildWarNpc_GuildsInfoPage : public CUIGuildWarNpcPage {
public:
    static constexpr int32_t kWindowId = 175;
    explicit CUIGuildWarNpc_GuildsInfoPage(CUIGuildWarNpcMgr* manager);
    // Every directory record of the guild list, in guild id order.
    void Fill();
    void Show() override;

protected:
    void SendShowRequest() override;
    void OnClick(int control) override;
    void DrawTexts() override;
};

class CUIGuildWarNpc_ApplicationPage : public CUIGuildWarNpcPage {
public:
    static constexpr int32_t kWindowId = 176;
    explicit CUIGuildWarNpc_ApplicationPage(CUIGuildWarNpcMgr* manager);
    void Fill(const std::vector<GuildWarNpcEntry>& entries);

protected:
    void SendShowRequest() override;
    void OnClick(int control) override;
};

class CUIGuildWarNpc_RejectPage : public CUIGuildWarNpcPage {
public:
    static constexpr int32_t kWindowId = 177;
    explicit CUIGuildWarNpc_RejectPage(CUIGuildWarNpcMgr* manager);
    void Fill(const std::vector<GuildWarNpcEntry>& entries);
    void Update(float elapsedSeconds) override;

protected:
    void SendShowRequest() override;
    void OnClick(int control) override;
    void DrawTexts() override;

private:
    // Nothing in the client starts it; it only runs down, so the page shows 00:00:00.
    float m_Countdown = 0.0f;
};

class CUIGuildWarNpc_SituationPage : public CUIGuildWarNpcPage {
public:
    static constexpr int32_t kWindowId = 178;
    explicit CUIGuildWarNpc_SituationPage(CUIGuildWarNpcMgr* manager);
    void Fill(const std::vector<GuildWarNpcEntry>& entries);

protected:
    void SendShowRequest() override;
    void OnClick(int control) override;
    bool WalksBackwards() const override { return true; }
};

class CUIGuildWarNpc_AllianceSituationPage : public CUIGuildWarNpcPage {
public:
    static constexpr int32_t kWindowId = 179;
    explicit CUIGuildWarNpc_AllianceSituationPage(CUIGuildWarNpcMgr* manager);
    void Fill(const std::vector<GuildWarNpcEntry>& entries);

protected:
    void SendShowRequest() override;
    void OnClick(int control) override;
};

class CUIGuildWarNpcMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 174;
    enum Dialog { kAllianceRequest, kWarDeclaration, kAllianceBreak, kProposal, kDialogCount };

    explicit CUIGuildWarNpcMgr(CUIWindowMgr* owner);
    ~CUIGuildWarNpcMgr() override;
    static CUIGuildWarNpcMgr* Find();

    void ShowPage(int32_t pageId);
    CUIGuildWarNpcPage* GetCurrentPage() const { return m_pCurrent; }
    CUIGuildWarNpcPage* GetPage(int32_t pageId) const;
    CUIGuildWarNpc_GuildsInfoPage* GetGuildsPage() const { return m_pGuilds.get(); }
    void BeginDrag();
    void DragTo();
    void CloseSelf();

    void OpenAllianceRequest(int32_t guildId);
    void OpenWarDeclaration(int32_t guildId);
    void OpenAllianceBreak();
    void OpenProposal(int32_t guildId);
    CUIChildDlg* GetDialog(Dialog which) const { return m_Dialogs[which].get(); }
    int32_t GetTargetGuild() const { return m_TargetGuild; }

    // The replies: the guild list arrived (the store has it), or a 0x1C21 / 0x1C22 list of that kind.
    void OnGuildList();
    void OnWarInfo(uint8_t kind, const std::vector<std::vector<uint8_t>>& entries);
    void OnWarExtra(uint8_t kind, const std::vector<std::vector<uint8_t>>& entries);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

private:
    void CloseDialog(Dialog which);
    void OpenDialog(Dialog which, const std::string& message, bool withEdit);
    void RunDialogAction(Dialog which);

    CUIWindowMgr* m_pOwner;
    std::unique_ptr<CUIGuildWarNpc_GuildsInfoPage> m_pGuilds;
    std::unique_ptr<CUIGuildWarNpc_ApplicationPage> m_pApplications;
    std::unique_ptr<CUIGuildWarNpc_RejectPage> m_pRefusals;
    std::unique_ptr<CUIGuildWarNpc_SituationPage> m_pSituation;
    std::unique_ptr<CUIGuildWarNpc_AllianceSituationPage> m_pAllianceSituation;
    CUIGuildWarNpcPage* m_pCurrent = nullptr;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    int32_t m_TargetGuild = 0;
    std::array<std::unique_ptr<CUIChildDlg>, kDialogCount> m_Dialogs;
};
