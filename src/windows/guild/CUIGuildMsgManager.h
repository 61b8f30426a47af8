#pragma once
// State behind the guild's message pages: notice and introduction, the guild board, giving items to the
// guild and its gift log, the guild rate, and the requests in flight for each. Its pages (and the window
// group that owns it) draw it; the message readers and the item busy check reach it through Find().
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"

class CGuildWindowMgr3;
class CUIGuildMessage;
class CUIGuildRankMessage;
class CUIGuildMsgPage;

struct GuildBoardEntry {
    static constexpr size_t kSize = 131;
    std::string name;
    int32_t level = 0;
    int32_t category = 0;
    std::string text;
};

struct GuildGiftRecord {
    static constexpr size_t kSize = 42;
    std::string name;
    int32_t itemType = 0;
    int32_t time = 0;
};

// An item placed for giving, held by its key so that a later message deleting it leaves nothing dangling.
struct GuildGiveSlot {
    bool filled = false;
    uint32_t itemType = 0;
    uint32_t itemId = 0;
    uint8_t inventory = 0;
    uint8_t slot = 0;
};

// The messages tab (266) of the guild window group: it owns the message page (267) and the rank-message
// page (268) and shows one of them.
class CUIGuildMsgManager : public CUIBase {
public:
    static constexpr int kWindowId = 266;
    static constexpr int32_t kMessagePage = 267;
    static constexpr int32_t kRankMessagePage = 268;
    static constexpr int kClassNames = 18;
    static constexpr int kMaxClassIndex = 10;
    // One alliance-information request per guild id until its reply or this time-out.
    static constexpr uint32_t kGuildInfoTimeoutMs = 10000;
    static constexpr size_t kBoardSize = 10;
    static constexpr size_t kGiftLogSize = 30;
    static constexpr int kGiveSlots = 10;
    // A reply that never comes must not lock its request for good.
    static constexpr uint32_t kRequestTimeoutMs = 30000;

    enum Bit : uint32_t {
        kRate = 0x001,
        kNotice = 0x002,
        kRankMessage = 0x004,
        kIntroduction = 0x008,
        kIntroductionDelete = 0x010,
        kGive = 0x020,
        kGiftLog = 0x040,
        kGiftLogClear = 0x080,
        kBoardAdd = 0x100,
        kBoardDelete = 0x200,
        kBoard = 0x400,
    };

    explicit CUIGuildMsgManager(CGuildWindowMgr3* owner = nullptr);
    ~CUIGuildMsgManager() override;
    // The newest live manager: the tab of window 262 while that group exists, else none.
    static CUIGuildMsgManager* Find();
    CGuildWindowMgr3* GetOwner() const { return m_pOwner; }
    CUIGuildMessage* GetMessagePage() const { return m_pMessagePage.get(); }
    CUIGuildRankMessage* GetRankMessagePage() const { return m_pRankPage.get(); }
    CUIGuildMsgPage* GetCurrentPage() const { return m_pCurrent; }
    const std::vector<std::string>& GetClassNames() const { return m_ClassNames; }
    // Hides the current page, copies the shared controls to the target and shows it; other ids leave
    // no page current.
    void SwitchPage(int32_t pageId);

    // Board entry checks; false when refused (the refusal is printed).
    static bool ValidateEntryName(const std::string& name);
    static bool ValidateEntryLevel(const std::string& level);
    static bool ValidateClassIndex(int32_t index);
    static bool ValidateEntryText(const std::string& text);
    static bool ValidateRankNumber(const std::string& rank);
    // The alliance information of a guild (0x212A): one request per guild id until its reply arrives or
    // the time-out passes; false when nothing was sent.
    bool RequestGuildInfo(int32_t guildId);
    void OnGuildInfoReply(int32_t guildId);

    void Reset();
    // First show: take the guild data's values and ask for both lists.
    void OnFirstShow();
    void RefreshFromGuildData();

    // Requests; false when refused (the refusal is printed).
    bool RequestBoard();
    bool RequestGiftLog();
    bool ClearGiftLog();
    bool GiveItems();
    bool AddBoardEntry(const GuildBoardEntry& entry);
    bool DeleteBoardEntry(const std::string& name);
    bool SetRate();
    bool DeleteIntroduction();
    bool SetNotice(const std::string& text);
    bool SetIntroduction(const std::string& text);
    bool SendRankMessage(const std::string& text, uint8_t firstRank, uint8_t lastRank);
    // The working notice back to the guild's.
    void RestoreNotice();
    // "%d%s %d%s / %d%s %d%s": month, day, hour and minute of the local time.
    static std::string FormatGiftTime(int32_t seconds);

    // Replies.
    void OnNoticeResult(uint8_t result);
    void OnRankMessageResult(uint8_t result);
    void OnIntroductionResult(uint8_t result);
    void OnIntroductionDeleteResult(uint8_t result);
    void OnRateResult(uint8_t result, int32_t rate);
    // A cut rate answer: nothing is set, but the rate request no longer waits.
    void EndRateWait() { m_PendingBits &= ~static_cast<uint32_t>(kRate); }
    void OnBoardAddResult(uint8_t result);
    void OnBoardDeleteResult(uint8_t result);
    void OnBoardReply(const uint8_t* body, size_t size);
    void OnGiveItemsResult(const uint8_t* body, size_t size);
    void OnGiftLogClearResult(uint8_t result);
    void OnGiftLogReply(const uint8_t* body, size_t size);

    bool PlaceGiveItem(int slot, const GuildGiveSlot& item);
    // The item the mouse holds into a give slot (a release over the slot).
    void PlaceHeldItem(int slot);
    void ReleaseGiveItem(int slot);
    // The filled give slots, or 0 while the first one is empty (each placed item is marked in use, so
    // the inventory keeps its hands off it either way).
    int CountGiveSlots() const;
    bool HasAttachedEntries() const { return CountGiveSlots() != 0; }

    bool IsPending(uint32_t bit);
    uint32_t GetPendingBits() const { return m_PendingBits; }
    int32_t GetWorkingRate() const { return m_WorkingRate; }
    void SetWorkingRate(int32_t rate) { m_WorkingRate = rate; }
    const std::string& GetWorkingNotice() const { return m_WorkingNotice; }
    const std::string& GetWorkingIntroduction() const { return m_WorkingIntroduction; }
    const std::vector<GuildBoardEntry>& GetBoard() const { return m_Board; }
    const std::vector<GuildGiftRecord>& GetGiftLog() const { return m_GiftLog; }
    const GuildGiveSlot& GetGiveSlot(int slot) const { return m_GiveSlots[slot]; }

    static void ShowGuildMsgError(int code);
    static void PrintGuildMsgFeedback(const std::string& text);
    static void ShowGuildMsgResult(uint32_t kind, uint8_t code);
    static void ShowGuildMsgSuccess(uint32_t kind);
    static void PrintGuildNoticeToChat(const std::string& text);
    static void PrintGuildRankMessageToChat(const std::string& text);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;

private:
    // Tests the bit (local error 2), sends, and marks the bit on success (local error 3 otherwise).
    bool SendRequest(uint32_t bit, uint16_t id, const void* body);
    void EndRequest(uint32_t bit, uint8_t result);
    bool IsMasterOrSay() const;
    // The working rate and introduction on both pages, the working notice on the message page.
    void ShowPages();
    void ShowRateOnPages();
    void ShowIntroductionOnPages();
    // The item of a give slot, looked up by its key, marked placed (in use) or free again.
    static void MarkPlaced(const GuildGiveSlot& slot, bool placed);
    void ReleaseSlot(int slot);
    void ReleaseAllGiveSlots();
    void FillPages(bool board);

    static std::vector<CUIGuildMsgManager*> s_Live;
    CGuildWindowMgr3* m_pOwner = nullptr;
    std::unique_ptr<CUIGuildMessage> m_pMessagePage;
    std::unique_ptr<CUIGuildRankMessage> m_pRankPage;
    CUIGuildMsgPage* m_pCurrent = nullptr;
    std::vector<std::string> m_ClassNames;
    std::map<int32_t, uint32_t> m_GuildInfoSentAt;
    uint32_t m_PendingBits = 0;
    std::array<uint32_t, 11> m_SentAt{};
    int32_t m_WorkingRate = 0;
    std::string m_WorkingNotice;
    std::string m_WorkingIntroduction;
    std::vector<GuildBoardEntry> m_Board;
    std::array<GuildGiveSlot, kGiveSlots> m_GiveSlots{};
    std::vector<GuildGiftRecord> m_GiftLog;
    bool m_bLoaded = false;
};
