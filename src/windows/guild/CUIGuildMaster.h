#pragma once
// The master view (265) of the guild member page: looks a member up by name, shows and edits that
// member's five permission flags and grade, counts the free permission slots, and carries the tree panel
// and the guild-wide buttons like the member view. The selected member is held by character id: a later
// member message may remove it.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUIGuildMemberMgr;

class CUIGuildMaster : public CUIBase {
public:
    static constexpr int32_t kWindowId = 265;
    static constexpr int kControlCount = 84;
    static constexpr int kPanel = 9, kLookUp = 11, kSearchEdit = 12, kCounts = 13, kSelectedName = 33;
    static constexpr int kFirstPermissionBox = 34, kFirstGradeBox = 39, kSlots20 = 49, kSlots80 = 50,
                         kApply = 51;
    static constexpr int kFirstZoomLabel = 63, kFirstLevelLabel = 71, kLinkButton = 83;
    CUIControlBase* GetPanelControl() const { return GetControl(kPanel); }
    static constexpr uint16_t kGradeRequest = 0x2113;
    // Permission bits in box order 34..38.
    static constexpr uint8_t kPermissionBits[5] = {0x20, 0x04, 0x40, 0x02, 0x80};

    explicit CUIGuildMaster(CUIGuildMemberMgr* owner);

    void SetGuildName(const std::string& name);
    void SetCounts(int online, int ranked);
    void SetZoomLabels(int slot, const std::string& name, const std::string& rank);
    void SetLevelLabels(int rank);
    void SetSearchText(const std::string& text);
    std::string GetSearchText() const;
    std::string GetControlText(int index) const;

    // The typed name's member becomes the selected one and fills the boxes; none: text 7645, boxes cleared.
    void LookUpMember();
    // The boxes again from the selected member's record (after a refused change).
    void RereadSelectedMember();
    // Forgets the selected member when it is that one (0: whichever it is).
    void DropSelectedMember(uint32_t characterId = 0);
    void RecountPermissionSlots();

    uint32_t GetSelectedMember() const { return m_SelectedMember; }
    int GetChosenGrade() const { return m_ChosenGrade; }
    uint8_t GetPermissionFlags() const;
    int GetFreeSlots20() const { return m_FreeSlots20; }
    int GetFreeSlots80() const { return m_FreeSlots80; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int) override { return false; }
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void ShowMember(const struct GuildMemberRecord* member);
    void SetBox(int control, bool checked);
    bool BoxChecked(int control) const;
    void OnControlClicked(int control);
    void ChooseGrade(int box);
    void ApplyToSelectedMember();
    void FindOwnNode();

    CUIGuildMemberMgr* m_pOwner;
    bool m_Dragging = false;
    int m_GrabX = 0, m_GrabY = 0;
    uint32_t m_SelectedMember = 0;
    uint8_t m_Permission[5] = {};
    int m_ChosenGrade = 1;
    int m_FreeSlots20 = 5;
    int m_FreeSlots80 = 9;
    std::string m_KeptName;
};
