#pragma once
// The small windows the member page (263) owns around its tree: one box per node (never drawn; they
// take the page's mouse events after the view) and the member menu a right click on a zoom slot opens.
// Members are held by character id: a later member message may remove any of them.
#include <cstdint>
#include <string>

#include "windows/guild/CGuildHelp_2.h"

class CUIGuildMemberMgr;
struct GuildMemberRecord;

// What the boxes and the menu share: the texts and requests of a tree member.
namespace guildtree {
// The member at (depth, position) in the store; null for (0, 0) or none.
const GuildMemberRecord* MemberAt(int depth, int position);
// A one-to-one conversation with the member (partner id 0); false without window 23.
bool OpenMemberChat(const GuildMemberRecord& member);
// The removal box (kind 43, text 7743, the member's key) centred on the screen.
void AskRemoval(const GuildMemberRecord& member);
void PrintResult(int32_t textId);
}  // namespace guildtree

class CUINewGuildMasterBox : public CGuildMasterBox {
public:
    static constexpr int kControlCount = 4;
    static constexpr int kChatButton = 2;

    explicit CUINewGuildMasterBox(CUIGuildMemberMgr* page);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;

protected:
    CUINewGuildMasterBox(CUIGuildMemberMgr* page, const WindowLayoutBytes* layout, int controls);
    CUIGuildMemberMgr* m_pPage;
};

class CUINewGuildMemberBox : public CUINewGuildMasterBox {
public:
    static constexpr int kControlCount = 6;
    static constexpr int kChatButton = 3, kRemoveButton = 4;
    static constexpr uint16_t kPlaceRequest = 0x2111;

    static constexpr const char* kLayout = "GuildUser_1.ui";

    // From the page's one read of kLayout; without it the box stays empty and unopenable (the page
    // skips the layout once it failed).
    CUINewGuildMemberBox(CUIGuildMemberMgr* page, int heapNumber, const WindowLayoutBytes* layout);

    // The values the page's level labels write; the selection values are cleared.
    void SetLevelFields(int depth, int position, int minimumLevel, int rankNumber);
    int GetHeapNumber() const { return m_HeapNumber; }
    int GetDepth() const { return m_Depth; }
    int GetPosition() const { return m_Position; }
    int GetMinimumLevel() const { return m_MinimumLevel; }
    int GetRankNumber() const { return m_RankNumber; }
    uint32_t GetFoundMember() const { return m_FoundMember; }

    bool OnLButtonUp() override;
    void Draw() override;

private:
    // A guild member dropped on the box: placed on its node unless the tree refuses it.
    void DropHeldMember();

    int m_HeapNumber = -1;
    int m_MinimumLevel = 0;
    int m_Selection[2] = {0, 0};
    int m_Depth = 0, m_Position = 0;
    int m_RankNumber = 0, m_RankPosition = 0;
    uint32_t m_FoundMember = 0;
};

class CUINewGuildRightMenu : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kControlCount = 5;
    static constexpr int kChat = 0, kRemove = 1, kGradeButton = 2, kName = 4;
    static constexpr uint16_t kGradeRequest = 0x2113;
    static constexpr uint8_t kGradeFlags = 0x44, kGradeValue = 2;

    explicit CUINewGuildRightMenu(CUIGuildMemberMgr* page);

    void SetMember(uint32_t characterId) { m_MemberId = characterId; }
    uint32_t GetMember() const { return m_MemberId; }

    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void CloseAndForget();

    CUIGuildMemberMgr* m_pPage;
    uint32_t m_MemberId = 0;
};
