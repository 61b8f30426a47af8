#pragma once
// Private conversations between players of the card games: one small window per partner, kept in
// stacking order by the manager (the last is drawn on top and asked first for the mouse). Lines travel
// in 0x1F2A both ways. A closed window leaves the list and is deleted at the start of the next frame.
#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "ui/CUIBase.h"
#include "windows/minigames/CardGameRecords.h"

class CUICardGame;
class CUIChatListBox;
class CCardGameOneToOneChatMgr;

// Outgoing 0x1F2A: sender id, partner, flag (0 line, 1 line from a table, 2 closing notice), the text.
struct OneToOneChatRecord {
    static constexpr int kHead = 15;
    static constexpr size_t kMaxText = 160;
    uint32_t senderId = 0;
    CardPlayerKey partner;
    uint8_t flag = 0;
    // The bytes of text really carried: never more than kMaxText.
    std::string text;

    // Sets the text, cut to kMaxText bytes.
    void SetText(const std::string& full) { text = full.substr(0, std::min(full.size(), kMaxText)); }
    // The payload the writer takes: the 15-byte head with the length of the bytes copied, then those bytes.
    std::string Payload() const;
};

// Incoming 0x1F2A.
struct OneToOneChatReceived {
    static constexpr int kHead = 42;
    static constexpr int kMaxText = 981;
    uint8_t code = 0;
    CardPlayerKey sender;
    std::string name;
    CardPlayerKey subject;
    uint8_t gm = 0;
    uint8_t kind = 0;
    std::string text;
};

class CUICardGameOneToOneChat : public CUIBase {
public:
    static constexpr int kControlCount = 9;
    static constexpr int kOwnColour = 13, kNoticeColour = 14, kPartnerColour = 15, kGmColour = 29;

    CUICardGameOneToOneChat(CCardGameOneToOneChatMgr* manager, uint32_t characterId, uint32_t playerNumber,
                            const std::string& name);
    ~CUICardGameOneToOneChat() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

    void AddLine(const std::string& text, int32_t colour);
    void SendInput();
    void HideMinimizeButton();

    const CardPlayerKey& GetPartner() const { return m_Partner; }
    const std::string& GetTitle() const { return m_Title; }
    bool IsUsable() const { return m_Usable; }
    int LineCount() const;
    std::string LineText(int index) const;
    int32_t LineColour(int index) const;

    CCardGameOneToOneChatMgr* m_Mgr;
    std::unique_ptr<CUIChatListBox> m_List;
    CardPlayerKey m_Partner;
    std::string m_Title;
    uint8_t m_Unread = 0;
    uint8_t m_Minimized = 0;
    int32_t m_DragOffset[2] = {};

private:
    void Click(int index);
    void ResetInput();

    bool m_Usable = false;
    bool m_Dragging = false;
};

class CCardGameOneToOneChatMgr {
public:
    static constexpr size_t kMaxIncomingWindows = 10;

    explicit CCardGameOneToOneChatMgr(CUICardGame* root);
    virtual ~CCardGameOneToOneChatMgr();
    CCardGameOneToOneChatMgr(const CCardGameOneToOneChatMgr&) = delete;
    CCardGameOneToOneChatMgr& operator=(const CCardGameOneToOneChatMgr&) = delete;

    void Update(float seconds);
    void Draw();
    bool OnLButtonDown();
    bool OnLButtonUp();
    bool OnMouseMove();
    bool OnMouseWheel(int delta);
    bool IsMouseOver();
    void RelayoutAll();
    void HideAll();
    void DropAll();
    int CountMinimized() const;
    // Conversations with a line that came while they were minimised.
    int CountUnread() const;
    void RestoreMinimized();
    void OpenConversation(uint32_t characterId, uint32_t playerNumber, const std::string& name);
    void CloseConversation(CUICardGameOneToOneChat* window);
    void BringToFront(CUICardGameOneToOneChat* window);
    void OnChatMessage(const OneToOneChatReceived& record);

    CUICardGame* GetRoot() const { return m_Root; }
    // The window of a partner; null when none is open.
    CUICardGameOneToOneChat* Find(const CardPlayerKey& key) const;
    size_t WindowCount() const { return m_Windows.size(); }
    // Front-most last.
    const std::list<std::unique_ptr<CUICardGameOneToOneChat>>& Windows() const { return m_Windows; }

private:
    void DeleteClosed();

    CUICardGame* m_Root;
    std::list<std::unique_ptr<CUICardGameOneToOneChat>> m_Windows;
    // Windows that left the list; kept until the next frame, since a window closes itself inside its
    // own click.
    std::list<std::unique_ptr<CUICardGameOneToOneChat>> m_Closed;
};
