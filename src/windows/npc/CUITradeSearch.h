#pragma once
// The trade search (window 46): an item name sent to the server (0x1D0D), up to 20 offers from players'
// shops listed five at a time and sorted by column, and, with feature 172, a search ticket (an item of
// kind 159) spent on the chosen offer (0x144A). The ticket is held by identity while its request waits.
// The read functions of both replies live here.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;

class CUITradeSearch : public CUIBase {
public:
    static constexpr int32_t kWindowId = 46;
    static constexpr int kTicketControlCount = 43, kPlainControlCount = 37;
    static constexpr int kTitleBar = 0, kClose = 1, kSearchEdit = 4, kSearchButton = 5, kSortName = 7,
                         kSortSeller = 8, kSortPlace = 9, kSortPrice = 10, kFirstRow = 11, kRowStride = 5,
                         kScrollBar = 36, kUseTicket = 37, kFirstRowButton = 38;
    static constexpr int kRows = 5;
    static constexpr int kResults = 20;
    static constexpr int kSearchLimit = 24;
    static constexpr size_t kSellerBytes = 21;
    static constexpr size_t kRecordSize = 88;
    static constexpr size_t kReplySize = 2 + kResults * kRecordSize;
    static constexpr size_t kTicketReplySize = 12;
    static constexpr size_t kTicketRequestSize = 31;
    static constexpr uint16_t kSearchMessage = 0x1D0D, kTicketMessage = 0x144A;
    static constexpr int32_t kTicketKind = 159;
    static constexpr uint32_t kTicketFeature = 172;
    static constexpr int32_t kConfirmBoxKind = 60;

    struct Result {
        std::unique_ptr<HalixItem> item;
        std::string seller;
        uint32_t place = 0;
        int64_t price = 0;
    };

    explicit CUITradeSearch(CUIWindowMgr* windows);
    ~CUITradeSearch() override;
    static CUITradeSearch* Find();

    bool RequestSearch();
    void ShowMessage(int32_t code);
    // The whole 1,762-byte reply of result 0.
    void SetResults(const std::vector<uint8_t>& body);
    void ClearResults();
    void SortByItemName();
    void SortBySeller();
    void SortByPlace();
    void SortByPrice();
    void SelectRow(int row);
    void AskUseTicket();
    bool UseTicket();
    void CloseConfirmBox();
    void OnTicketUseResult(int32_t inven, int32_t slot, int32_t stack, int32_t result);
    // Frees the remembered ticket and the item request lock; the answer to its use ends the wait.
    void ReleaseTicket();

    void SetSearchText(const std::string& text);
    std::string GetSearchText() const;
    int32_t GetResultCount() const { return m_Count; }
    const Result& GetResult(int index) const { return m_Results[static_cast<size_t>(index)]; }
    int32_t GetSelectedResult() const { return m_Selected; }
    int32_t GetSelectedRow() const { return m_SelectedRow; }
    int32_t GetScrollPosition() const;
    const HalixID2& GetTicket() const { return m_Ticket; }

    void Show() override;
    void Hide() override;
    void Draw() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;

private:
    template <typename Before>
    void Sort(int flag, Before before);
    void ResetScrollBar();
    void DrawRows();
    void SetSellerText(int row, const std::string& seller);
    bool PressControl(int index);
    std::string PlaceText(uint32_t place) const;

    CUIWindowMgr* m_pWindows;
    std::array<Result, kResults> m_Results;
    int32_t m_Count = 0;
    uint8_t m_Received = 0;
    uint8_t m_TicketLayout = 0;
    int32_t m_Selected = -1;
    int32_t m_SelectedRow = -1;
    int32_t m_Hovered = -1;
    HalixID2 m_Ticket;
    std::array<uint8_t, 4> m_SortAscending{};
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};

int Unflat_1D0D(CPacketReader* reader);
int Unflat_144A(CPacketReader* reader);
int RegisterTradeSearchMessages();
