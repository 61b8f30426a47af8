#pragma once
// State behind the guild's message pages: notice and introduction, the guild board, giving items to the
// guild and its gift log, the guild rate, and the requests in flight for each. Its pages (and the window
// group that owns it) draw it; the message readers and the item busy check reach it through Find().
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

class CUIGuildMsgManager {
public:
    static constexpr int kWindowId = 266;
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

    CUIGuildMsgManager();
    ~CUIGuildMsgManager();
    static CUIGuildMsgManager* Find() { return s_pInstance; }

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

    // Replies.
    void OnNoticeResult(uint8_t result);
    void OnRankMessageResult(uint8_t result);
    void OnIntroductionResult(uint8_t result);
    void OnIntroductionDeleteResult(uint8_t result);
    void OnRateResult(uint8_t result, int32_t rate);
    void OnBoardAddResult(uint8_t result);
    void OnBoardDeleteResult(uint8_t result);
    void OnBoardReply(const uint8_t* body, size_t size);
    void OnGiveItemsResult(const uint8_t* body, size_t size);
    void OnGiftLogClearResult(uint8_t result);
    void OnGiftLogReply(const uint8_t* body, size_t size);

    bool PlaceGiveItem(int slot, const GuildGiveSlot& item);
    void ReleaseGiveItem(int slot);
    // Every filled give slot counts, wherever it lies.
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

private:
    // Tests the bit (local error 2), sends, and marks the bit on success (local error 3 otherwise).
    bool SendRequest(uint32_t bit, uint16_t id, const void* body);
    void EndRequest(uint32_t bit, uint8_t result);
    bool IsMasterOrSay() const;

    static CUIGuildMsgManager* s_pInstance;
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
