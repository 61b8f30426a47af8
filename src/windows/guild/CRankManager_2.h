#pragma once
// The formation page (120) of the second-generation guild window: the local player's chain of superiors
// with their subordinates on the left, a looked-up member's chain on the right, drawn as boxes on a grid
// of 10 slots by 11 tiers. The formation replies (0x1C18, 0x1C19) fill the two lists.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/CUIBase.h"
#include "windows/guild/CGuildHelp_2.h"
#include "windows/guild/GuildDataManager.h"

class CGuildWindowMgr2;
class CUIChildDlg;

// One member of a formation reply, read field by field.
struct FormationEntry {
    static constexpr size_t kSize = 30;
    uint32_t id = 0;
    std::string name;
    uint8_t rank = 0;
    bool online = false;
    uint8_t formationValue = 0;
    int16_t level = 0;
};

// A formation reply after its result byte (the root at 0, the master at 30, counts at 60 and 61, the
// array from 62); counts are clamped to the 14 records that fit and to what arrived.
struct FormationReply {
    static constexpr size_t kBodySize = 482;
    static constexpr int kMaxRecords = 14;
    FormationEntry root, master;
    int chainCount = 0, subordinateCount = 0;
    std::vector<FormationEntry> records;

    static FormationReply Read(const uint8_t* body, size_t size);
};

bool FormationReplyHasLocalPlayer(const FormationReply& reply);

class CRankManager_2 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 120;
    static constexpr int kControlCount = 18;
    static constexpr int kSlots = 10, kTiers = 11;
    static constexpr uint16_t kFormationRequest = 0x1C18;
    static constexpr uint16_t kFormationByNameRequest = 0x1C19;
    static constexpr uint16_t kRemoveRequest = 0x1C07;

    explicit CRankManager_2(CGuildWindowMgr2* owner);
    ~CRankManager_2() override;

    void OnFormationReply(const uint8_t* body, size_t size);
    void OnFormationByNameReply(const uint8_t* body, size_t size);
    void RebuildGrid();
    void UpdateScrollBars();
    void DrawFormation();
    void HitTestFormation();
    const GuildRankMemberRecord* FindFormationMember(uint32_t characterId) const;
    void ClearFormations();
    void ResetMasterInfo();

    bool IsMarked(int tier, int slot) const { return m_Grid[tier][slot] != 0; }
    const std::vector<GuildRankMemberRecord>& GetMyFormation() const { return m_MyFormation; }
    const std::vector<GuildRankMemberRecord>& GetOtherFormation() const { return m_OtherFormation; }
    const GuildRankMemberRecord& GetMasterInfo() const { return m_MasterInfo; }
    const HalixID2& GetSelectedKey() const { return m_SelectedKey; }
    void SelectKeyForTesting(const HalixID2& key) { m_SelectedKey = key; }
    CUIChildDlg* GetRemoveDialog() const { return m_pRemoveDialog.get(); }
    CUIChildDlg* GetSearchDialog() const { return m_pSearchDialog.get(); }
    // The texts the chart gives a member's box.
    static std::string NameText(const GuildRankMemberRecord& member);
    static std::string RankText(const GuildRankMemberRecord& member);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    struct Cell {
        int tier = 0, slot = 0, x = 0, y = 0;
        const GuildRankMemberRecord* member = nullptr;
        bool masterBox = false;
    };
    void ApplyReply(const uint8_t* body, size_t size, bool takeLevels);
    template <typename Visit>
    void WalkCells(Visit&& visit);
    bool ChartArea(int& x, int& y, int& w, int& h) const;
    int ScrollPosition(int control) const;
    void OnControlClicked(int control);
    void DrawConnectors(const Cell& cell, int ax, int ay, int aw, int ah);
    bool InMyFormation(uint32_t id) const;
    void SetPageButton();

    CGuildWindowMgr2* m_pOwner;
    bool m_Dragging = false;
    int m_GrabX = 0, m_GrabY = 0;
    int m_SlotGap = 0, m_TierGap = 0;
    std::unique_ptr<CUIChildDlg> m_pRemoveDialog, m_pSearchDialog;
    std::array<std::array<uint8_t, kSlots>, kTiers> m_Grid{};
    std::vector<GuildRankMemberRecord> m_MyFormation, m_OtherFormation;
    HalixID2 m_OwnKey, m_SelectedKey;
    std::unique_ptr<CGuildMasterBox> m_pMasterBox;
    std::unique_ptr<CGuildMemberBox> m_pMemberBox;
    GuildRankMemberRecord m_MasterInfo;
};
