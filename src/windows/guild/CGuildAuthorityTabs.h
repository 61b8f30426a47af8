/*
 * Declares the two lower tab windows and fixes the control indices their code depends on. Both
 * tabs keep a plain pointer to the guild manager, which creates them and swaps one for the other.
 * Each holds unsent user input next to what was last received: a rate in one, a looked-up member
 * with check boxes in the other.
 */
#pragma once
// The lower tabs of the second-generation guild manager: which authorities each member grade holds
// (and the guild rate the master sets), and one member's authority bits looked up by name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"
#include "windows/guild/GuildDataManager.h"

class CGuildManager_2;

class CGuildGradeAuthorityTab_2 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 204;
    static constexpr int kControlCount = 15;
    // Indices follow the order of controls in the layout, so a layout change must be matched here.
    // The marks fill 5 to 9, directly before the buttons.
    static constexpr int kFirstMark = 5, kLastMark = 9;
    static constexpr int kMemberTabButton = 10, kRateButton = 11, kPlusButton = 12, kMinusButton = 13;
    static constexpr int kRateText = 14;
    // Upper limit for the plus button; the lower limit is 0.
    static constexpr int32_t kMaxRate = 5;

    explicit CGuildGradeAuthorityTab_2(CGuildManager_2* owner);
    void ShowGradeAuthority(int32_t grade);
    int32_t GetEditedRate() const { return m_EditedRate; }
    bool IsMarkChecked(int control) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void SetPosition(int x, int y) override {
        // The window moves first, then its controls are arranged for the new place.
        CUIBase::SetPosition(x, y);
        ArrangeControls();
    }

private:
    CGuildManager_2* m_pOwner;
    // The rate shown and stepped on this tab, which may differ from the guild's rate until the
    // rate button sends it.
    int32_t m_EditedRate = 0;
};

class CGuildMemberAuthorityTab_2 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 205;
    static constexpr int kControlCount = 10;
    // Five consecutive check boxes start at kFirstCheck, so 4 to 8 are taken and the grade tab
    // button follows at 9.
    static constexpr int kSendButton = 0, kNameBox = 1, kLookUpButton = 3, kFirstCheck = 4;
    static constexpr int kGradeTabButton = 9;
    static constexpr int kNameLimit = 14;
    static constexpr uint16_t kLookUpRequest = 0x1C0D, kSetRequest = 0x1C0E;

    explicit CGuildMemberAuthorityTab_2(CGuildManager_2* owner);
    void SetAuthorityChecks(int32_t bits);
    int32_t GetAuthorityChecks() const;
    void LookUpMember(const std::string& name);
    void ApplyLookUp(const uint8_t* body, size_t size);
    void ResetLookUp();
    const GuildRankMemberRecord& GetLookedUp() const { return m_Member; }
    int32_t GetLookedUpAuthority() const { return m_Authority; }
    const std::string& GetSearchedName() const { return m_SearchedName; }
    std::string GetNameText() const;
    void SetNameText(const char* text);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Hide() override;
    void SetPosition(int x, int y) override {
        CUIBase::SetPosition(x, y);
        ArrangeControls();
    }

private:
    // Not owned: the manager holds this tab in a unique_ptr and so outlives it.
    CGuildManager_2* m_pOwner;
    // The name last sent in a look-up; it becomes the member's name when the reply succeeds and is
    // cleared when it fails.
    std::string m_SearchedName;
    GuildRankMemberRecord m_Member;
    int32_t m_Result = 0;
    // The bits as last received. Clicking the boxes does not change this value.
    int32_t m_Authority = 0;
};
