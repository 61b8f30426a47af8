#pragma once
// The guild skills tab (269) of the guild window group: the guild's 68 guild skills as a tree of icons in
// nine rows (five shown at a time), the guild skill points and guild experience for the master. The
// master learns (through a kind-47 box), uses, drags and resets guild skills here; every member sees the
// guild's states. The skill rules and requests belong to the local player's skill slots.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/CUIBase.h"

class CUIGuildSkill;

struct GuildSkillIconEntry {
    int row = 0;
    int connector = 0;
    uint16_t skillId = 0;
};

// One icon of the tree (controls: 0 picture, 1 and 2 learn buttons).
class CUIGuildSkillIcon : public CUIBase {
public:
    static constexpr int kControlCount = 3;
    static constexpr int kConnectorImages = 8;

    CUIGuildSkillIcon(CUIGuildSkill* parent, const GuildSkillIconEntry& entry);

    const GuildSkillIconEntry& Entry() const { return m_Entry; }
    int GetState() const { return m_State; }
    void SetState(int state) { m_State = state; }
    bool IsUsable() const { return m_Openable != 0; }
    bool IsHovered() const { return m_bHovered; }
    // Switches 117 and 146 decide which guild skills this client offers.
    static bool IsSkillAllowed(uint16_t skillId, int row);
    bool IsAllowed() const { return IsSkillAllowed(m_Entry.skillId, m_Entry.row); }
    // The window's connector images (its controls 12-19), shared by every icon of the tree.
    void SetConnectorImages(const std::array<CUIControlBase*, kConnectorImages>& images) {
        m_Connectors = images;
    }

    // The master's release on one of the icon's controls (0-2); true when something happened.
    bool HandleRelease(int control);
    bool OnMouseMove() override;
    // A right press over the icon is taken; it counts as a click on the picture only when it began on
    // the picture and ends there.
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void DrawIcon(bool master);

private:
    void DrawConnectors();
    void DrawCoolDown(const CUIControlBase& picture) const;

    CUIGuildSkill* m_pParent;
    GuildSkillIconEntry m_Entry;
    std::array<CUIControlBase*, kConnectorImages> m_Connectors{};
    int m_State = 0;
    bool m_bHovered = false;
    bool m_bPictureRightPressed = false;
};

class CUIGuildSkill : public CUIBase {
public:
    static constexpr int32_t kWindowId = 269;
    static constexpr int kControlCount = 37;
    static constexpr int kIconCount = 68;
    static constexpr int kVisibleRows = 5;
    static constexpr int kMaxScroll = 4;
    static constexpr int kLearnBoxKind = 47;
    static constexpr int kResetBoxKind = 48;
    static constexpr int kRefusalBoxKind = 9;

    static const std::array<GuildSkillIconEntry, kIconCount>& IconTable();

    // The group that switches tabs and moves the pages together; may be null.
    explicit CUIGuildSkill(CUIBase* owner);
    ~CUIGuildSkill() override;
    // The live skills tab, or null.
    static CUIGuildSkill* Find() { return s_pInstance; }
    // How the group switches to another tab (263, 266, 270).
    void SetTabSwitch(std::function<void(int32_t page)> switchTab) { m_SwitchTab = std::move(switchTab); }

    // The local player founded its guild (guild id = own character id).
    static bool IsLocalMaster();

    void UpdatePointText();
    void UpdateSkillStates();
    void UpdateExperienceText();
    // The guild points text: the same text by its other name.
    void UpdateGuildPointsText() { UpdateExperienceText(); }
    void RefreshAll();

    int GetScrollPosition() const { return m_ScrollPosition; }
    void SetScrollPosition(int position);
    bool IsRowVisible(int row) const { return row >= m_ScrollPosition + 2 && row <= m_ScrollPosition + 6; }
    int GetShownSkillPoints() const { return m_ShownSkillPoints; }
    int GetShownExperience() const { return m_ShownExperience; }
    const std::vector<std::unique_ptr<CUIGuildSkillIcon>>& Icons() const { return m_Icons; }
    CUIGuildSkillIcon* FindIcon(uint16_t skillId) const;

    // Confirmation of a learn step (text id after the skill's name) and the refusal box.
    void ShowLearnConfirmation(uint16_t skillId, int32_t textId);
    void ShowRefusal();
    // The highest row holding a usable skill, 0 when none; the reset box asks this many times the cost.
    int HighestUsableRow() const;
    // The reset box (kind 48); false when nothing is usable.
    bool AskReset();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    void Draw() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    static bool BoxBlocksInput();
    void RunLayoutPasses();
    void SetText(int control, const char* format, int value);

    static CUIGuildSkill* s_pInstance;
    CUIBase* m_pOwner;
    std::function<void(int32_t)> m_SwitchTab;
    int m_DragX = 0, m_DragY = 0;
    int m_ScrollPosition = 0;
    int m_IconWidth = 0, m_IconHeight = 0;
    std::vector<std::unique_ptr<CUIGuildSkillIcon>> m_Icons;
    int m_ShownSkillPoints = 0;
    int m_ShownExperience = 0;
};
