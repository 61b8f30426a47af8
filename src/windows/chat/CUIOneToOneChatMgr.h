#pragma once
// One-to-one conversations: the manager (window 23) owns, draws and routes events to the conversation
// windows (Talk.ui). A conversation asks the server for a partner by name, or answers a partner's
// request; once connected every line typed goes to the partner. The player opens at most five; the
// server's requests open more, up to kMaxConversations, beyond which a request is refused. With the
// minimap's button strip (feature 113) a waiting or minimised conversation draws nothing: the strip's talk
// button counts them and brings back the one whose number it shows.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIChatListBox;
class CUIChildDlg;
class CUIOneToOneChatMgr;
class CUIWindowMgr;

class CUIOneToOneChatWindow : public CUIBase {
public:
    static constexpr int kTitle = 0, kMinimise = 1, kClose = 2, kClose2 = 3, kNameEdit = 4, kLines = 5,
                         kMessageEdit = 6, kMinimisedButton = 8;
    static constexpr int kStateIncoming = 0, kStateAsking = 1, kStateNormal = 2;
    static constexpr int kOwnColour = 13, kPartnerColour = 15;
    static constexpr size_t kMaxText = 160;
    static constexpr size_t kNameLimit = 20;

    explicit CUIOneToOneChatWindow(CUIOneToOneChatMgr* manager);
    ~CUIOneToOneChatWindow() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    void SubmitEditText() override;
    bool IsMouseOver() override;

    void SetPartnerName(const char* name);
    void SetPartnerId(uint32_t id) { m_PartnerId = id; }
    void AddLine(const std::string& text, bool own);
    void SendPendingMessage();
    void ShowResultText(int code);
    void SetState(int state);
    void SetConnected(bool connected) { m_Connected = connected; }
    void SetRequestPending(bool pending) {
        m_RequestPending = pending;
        m_CloseRefused = false;
    }
    void SetUnseenRequest(bool unseen) { m_UnseenRequest = unseen; }

    uint32_t GetPartnerId() const { return m_PartnerId; }
    const std::string& GetPartnerName() const { return m_PartnerName; }
    bool IsConnected() const { return m_Connected; }
    bool IsRequestPending() const { return m_RequestPending; }
    bool IsMinimised() const { return m_Minimised; }
    bool HasUnseenRequest() const { return m_UnseenRequest; }
    // The talk count of the minimap strip when this window went there; 0 when it is not there.
    int32_t GetMiniMapKey() const { return m_MiniMapKey; }
    // Back from the minimap strip: not minimised, no key, one fewer counted.
    void RestoreFromMiniMap();
    int GetState() const { return m_State; }
    CUIChildDlg* GetAnswerDialog() const { return m_pDialog.get(); }
    // The conversation's lines as the list box holds them.
    std::vector<std::string> GetLines() const;

private:
    bool IsReduced() const { return m_State == kStateIncoming || m_Minimised; }
    void ShowMinimisedButton(bool shown);
    void SendLine(const std::string& text);
    void SendClose();

    CUIOneToOneChatMgr* m_pManager;
    std::unique_ptr<CUIChatListBox> m_pLines;
    int m_DragX = 0;
    int m_DragY = 0;
    std::unique_ptr<CUIChildDlg> m_pDialog;
    uint32_t m_PartnerId = 0;
    std::string m_PartnerName;
    std::string m_PendingMessage;
    bool m_RequestPending = false;
    bool m_CloseRefused = false;
    bool m_Connected = false;
    int m_State = kStateNormal;
    bool m_UnseenRequest = false;
    bool m_Minimised = false;
    int32_t m_MiniMapKey = 0;
    inline static int s_BlinkCounter = 0;
};

class CUIOneToOneChatMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 23;
    static constexpr size_t kMaxOpenedByPlayer = 5;
    static constexpr size_t kMaxConversations = 10;
    static constexpr int32_t kMiniMapWindow = 12;

    explicit CUIOneToOneChatMgr(CUIWindowMgr* windows);
    ~CUIOneToOneChatMgr() override;
    static CUIOneToOneChatMgr* Find();

    CUIOneToOneChatWindow* OpenConversation(uint32_t partnerId, const char* partnerName);
    void OnRequestResult(uint8_t result, uint32_t partnerId, const std::string& partnerName);
    void OnIncomingRequest(uint32_t requesterId, const std::string& requesterName);
    void OnAnswerResult(uint8_t result, uint32_t partnerId);
    void OnMessage(uint32_t senderId, const std::string& senderName, const std::string& text);
    void OnPartnerLeft(uint32_t partnerId);
    // The minimap's talk button with its count: the conversation that went there under that count comes
    // back (a waiting request opens its answer dialog).
    void RestoreByKey(int32_t key);
    void BringToFront(CUIOneToOneChatWindow* window);
    void QueueDelete(CUIOneToOneChatWindow* window);
    std::pair<int, int> GetMinimisedButtonPos() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;

    const std::list<std::unique_ptr<CUIOneToOneChatWindow>>& GetConversations() const {
        return m_Conversations;
    }
    CUIOneToOneChatWindow* FindByPartnerId(uint32_t id) const;
    CUIOneToOneChatWindow* FindByPartnerName(const std::string& name) const;

private:
    // The manager window opens with its first conversation.
    void ShowManager();

    CUIWindowMgr* m_pWindows;
    std::list<std::unique_ptr<CUIOneToOneChatWindow>> m_Conversations;
    std::vector<CUIOneToOneChatWindow*> m_DeleteQueue;
};
