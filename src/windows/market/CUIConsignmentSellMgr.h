#pragma once
// The consignment market (window 41): no layout of its own, it shows one of its pages at a time and routes
// the market's server replies to them: the search page (117: the web search's results, buying one), the
// register page (118: put an item up for sale, the player's registrations, cancelling one) and the storage
// page (119: items and money waiting to be taken).
// The list reply 0x1D19 fills the page that asked for it; the read functions of 0x1D19-0x1D1E live here.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIChildDlg;
class CUIDisCount;
class CUIWindowMgr;
class HalixItem;
class CUIConsignmentSellMgr;
class CConsignWebBrowser;

// One entry of a market list: the item (owned), seller, price and minutes left.
struct CUIConsignmentSellSearchedItem {
    std::unique_ptr<HalixItem> item;
    std::string seller;
    int64_t price = 0;
    int32_t minutes = 0;
    uint32_t sellerId = 0;
    CUIConsignmentSellSearchedItem();
    ~CUIConsignmentSellSearchedItem();
};

// What both list pages share: the owning market, the listings, the NPC distance test and the title drag.
class CUIConsignmentPage : public CUIBase {
public:
    CUIConsignmentPage(int32_t id, CUIConsignmentSellMgr* market, int capacity);
    ~CUIConsignmentPage() override;
    const CUIConsignmentSellSearchedItem* GetListing(int index) const;
    int GetCapacity() const { return static_cast<int>(m_Listings.size()); }
    // Stores a listing at an index inside the page's capacity; others are dropped.
    void SetListing(int index, std::unique_ptr<CUIConsignmentSellSearchedItem> listing);
    void Update(float elapsedSeconds) override;
    bool OnMouseMove() override;

protected:
    void DeleteListings();
    // Draws an item's icon on a control; the one under the mouse is kept for ShowHoveredTooltip.
    void DrawItemIcon(HalixItem* item, int control);
    // The kept item's tooltip, when the market window is the window under the mouse; forgets the item.
    void ShowHoveredTooltip();
    bool GrabOrHover(int index);
    CUIConsignmentSellMgr* m_pMarket;
    // Only between the icons of one Draw and its end.
    HalixItem* m_pTooltipItem = nullptr;
    std::vector<std::unique_ptr<CUIConsignmentSellSearchedItem>> m_Listings;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};

class CUIConsignmentRegisteItem : public CUIConsignmentPage {
public:
    static constexpr int32_t kWindowId = 118;
    static constexpr int kControlCount = 60;
    static constexpr int kTitleBar = 0, kClose = 1, kSearchTab = 2, kStorageTab = 3, kRegisterSlot = 4,
                         kPriceEdit = 5, kFeeText = 6, kHoursText = 7, kRegisterButton = 8, kFirstRow = 9,
                         kRowStride = 5, kScrollBar = 54, kCancelButton = 55;
    static constexpr int kRows = 9;
    static constexpr int kListings = 30;
    static constexpr uint16_t kRegisterMessage = 0x1D1A, kCancelMessage = 0x1D1B;

    explicit CUIConsignmentRegisteItem(CUIConsignmentSellMgr* market);

    void SetRegisterItem(HalixItem* item);
    HalixItem* GetRegisterItem() const;
    void ClearList();
    void SetRegisteredCount(int count);
    int GetRegisteredCount() const { return m_RegisteredCount; }
    void OnRegisterOk();
    void OnRegisterFailed(int32_t code);
    void OnCancelOk();
    void OnCancelFailed(int32_t code);
    static void ReportError(int32_t code);
    // The fee shown for a price: 5 % truncated, at least 1.
    static int64_t FeeFor(int64_t price);
    bool IsPending() const { return m_Pending != 0; }
    int32_t GetSelection() const { return m_Selected; }
    int64_t GetFee() const { return m_Fee; }

    void Show() override;
    void Hide() override;
    void Draw() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseWheel(int delta) override;

private:
    bool DropOnSlot();
    void PressControl(int index);
    void EndRequest();
    void RequestList();
    int64_t ReadPrice() const;

    int32_t m_RegisteredCount = 0;
    int32_t m_Selected = -1;
    int64_t m_Fee = 0;
    HalixID2 m_RegisterItem;
    int64_t m_RegisterPrice = 0;
    uint8_t m_Pending = 0;
};

class CUIConsignmentStorage : public CUIConsignmentPage {
public:
    static constexpr int32_t kWindowId = 119;
    static constexpr int kControlCount = 79;
    static constexpr int kTitleBar = 0, kClose = 1, kSearchTab = 2, kRegisterTab = 3, kTakeAllButton = 4,
                         kFirstEntry = 5, kMoneyText = 77, kWithdrawButton = 78;
    static constexpr int kListings = 36;
    static constexpr uint16_t kMoneyMessage = 0x1D1E;

    explicit CUIConsignmentStorage(CUIConsignmentSellMgr* market);

    void ClearList();
    void RemoveEntry(int index);
    void RequestList();
    void SetMoney(int64_t money) { m_Money = money; }
    int64_t GetMoney() const { return m_Money; }
    void SetEntryCount(int count) { m_EntryCount = count; }
    int GetEntryCount() const { return m_EntryCount; }
    bool IsTakingAll() const { return m_TakeAll != 0; }
    void OnWithdrawItemOk();
    void OnWithdrawItemFailed(int32_t code);
    void OnWithdrawMoneyFailed();
    static void ReportError(int32_t code);
    static std::string TimeText(int32_t minutes);

    void Show() override;
    void Hide() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool OnLButtonDown() override;
    bool OnLButtonDblClk() override;
    bool OnLButtonUp() override;

private:
    HalixItem* HoldEntry(int index, bool withSound);
    bool SendLastEntry();

    int64_t m_Money = 0;
    int32_t m_EntryCount = 0;
    uint8_t m_TakeAll = 0;
    // Set by a take-all success: the next entry goes out on the next frame, once the reply is finished.
    uint8_t m_TakeNext = 0;
};

// The search and buy page: filters, a web search of the market's list page (30 results a page), sorting by
// column, and buying the chosen result after a confirmation (0x1D1C).
class CUIConsignmentSellSearch : public CUIConsignmentPage {
public:
    static constexpr int32_t kWindowId = 117;
    static constexpr int kControlCount = 72;
    static constexpr int kTitleBar = 0, kClose = 1, kRegisterTab = 2, kStorageTab = 3, kNameEdit = 4,
                         kKindTree = 5, kGradeCombo = 6, kSellerEdit = 7, kLevelMinEdit = 8,
                         kLevelMaxEdit = 9, kSearchButton = 10, kFirstRow = 11, kRowStride = 6,
                         kScrollBar = 59, kSearchButton2 = 60, kPreviousPage = 61, kNextPage = 62,
                         kLastPage = 63, kPageText = 64, kBuyButton = 65, kFirstSort = 66, kCouponButton = 71;
    static constexpr int kRows = 8;
    static constexpr int kListings = 30;
    static constexpr double kSearchTimeout = 4.0;
    static constexpr uint16_t kBuyMessage = 0x1D1C;
    static constexpr size_t kBuyReplySize = 35;

    explicit CUIConsignmentSellSearch(CUIConsignmentSellMgr* market);
    ~CUIConsignmentSellSearch() override;

    void ReadSearchControls();
    // The category tree (control 5) and the kinds its chosen item stands for (-1 where none is sent).
    void FillKindTree();
    int32_t SelectedKindText() const;
    static std::array<int32_t, 15> KindsOfText(int32_t textId);
    const std::array<int32_t, 15>& GetKinds() const { return m_Kinds; }
    bool StartSearch();
    // Fills the listings from the web search's rows (at most 30).
    void FillSearchResults(const CConsignWebBrowser& web);
    bool CheckMoney();
    bool TryBuyItem();
    // The discount box (window 253) for the chosen listing; a coupon (item kind 36) dropped on it goes with
    // the purchase. The coupon is held by identity and carries its busy mark until the purchase ends.
    void OpenDiscountDialog();
    bool DropCoupon();
    void CancelDiscountDialog();
    void CloseDiscountDialog();
    CUIDisCount* GetDiscountDialog() const { return m_pDiscount.get(); }
    const HalixID2& GetCoupon() const { return m_Coupon; }
    void OnBuyOk(const std::vector<uint8_t>& reply);
    void OnBuyFailed(int32_t code);
    static void ReportError(int32_t code);
    void ClearRows();
    int CountRows() const;

    int32_t GetPage() const { return m_Page; }
    int32_t GetTotalPages() const { return m_TotalPages; }
    int32_t GetSelection() const { return m_Selected; }
    int32_t GetSortType() const { return m_SortType; }
    bool IsSearchPending() const { return m_SearchPending != 0; }
    CUIChildDlg* GetConfirmDialog() const { return m_pConfirm.get(); }
    bool IsConfirmShown() const { return m_ConfirmShown != 0; }

    void Show() override;
    void Hide() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void OnEditReturn(int32_t controlId) override;

private:
    std::string EditText(int control) const;
    void PressControl(int index);
    void HideConfirm();

    std::unique_ptr<CUIChildDlg> m_pConfirm;
    std::unique_ptr<CUIDisCount> m_pDiscount;
    HalixID2 m_Coupon;
    // The coupon that went out with the purchase waiting for its reply.
    HalixID2 m_SentCoupon;
    uint8_t m_ConfirmShown = 0;
    uint8_t m_SearchPending = 0;
    uint8_t m_PageWait = 0;
    double m_RequestTime = 0.0;
    int32_t m_Page = 1;
    int32_t m_TotalPages = 1;
    int32_t m_TotalCount = 0;
    std::string m_Name;
    std::string m_Seller;
    int32_t m_LevelMin = -1;
    int32_t m_LevelMax = -1;
    int32_t m_Grade = 0;
    std::array<int32_t, 15> m_Kinds{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Tree item id and the text id it shows.
    std::vector<std::pair<int32_t, int32_t>> m_TreeTexts;
    int32_t m_SortType = -1;
    std::array<uint8_t, 5> m_SortFlags{};
    int32_t m_Selected = -1;
};

class CUIConsignmentSellMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 41;
    static constexpr int32_t kSearchPageId = 117;
    static constexpr float kNpcRange = 1000.0f;
    static constexpr uint16_t kListMessage = 0x1D19;
    static constexpr int kListKindRegistered = 201, kListKindStorage = 202;
    static constexpr size_t kListSize = 2423;
    static constexpr size_t kEntrySize = 67;
    static constexpr int kListEntries = 36;

    explicit CUIConsignmentSellMgr(CUIWindowMgr* windows);
    ~CUIConsignmentSellMgr() override;
    static CUIConsignmentSellMgr* Find();

    void SetNpc(const HalixID2& npc) { m_Npc = npc; }
    const HalixID2& GetNpc() const { return m_Npc; }
    bool IsNpcInRange() const;
    void ShowPage(int32_t id);
    CUIBase* GetCurrentPage() const { return m_pCurrent; }
    CUIConsignmentRegisteItem* GetRegisterPage() const { return m_pRegister.get(); }
    CUIConsignmentStorage* GetStoragePage() const { return m_pStorage.get(); }
    CUIConsignmentSellSearch* GetSearchPage() const { return m_pSearch.get(); }
    // The process's web search (null without one); a test or the client manager may set another.
    CConsignWebBrowser* GetWebSearch() const;
    void RequestConsignList();
    // Sends the 1-byte list request of that kind.
    static bool SendListRequest(int kind);
    // The whole 2,423-byte reply of result 0.
    void SetList(const std::vector<uint8_t>& body);
    void RequestCloseMarket();

    void Show() override;
    void Hide() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void OnEditReturn(int32_t controlId) override;
    int32_t FindEditControlId(HWND window) override;
    bool IsMouseOver() override;
    void SetRect(int x, int y, int width, int height) override;
    // The window table gives the market no place: it opens centred the first time, then stays where moved.

private:
    CUIWindowMgr* m_pWindows;
    bool m_Placed = false;
    HalixID2 m_Npc;
    std::unique_ptr<CUIConsignmentSellSearch> m_pSearch;
    std::unique_ptr<CUIConsignmentRegisteItem> m_pRegister;
    std::unique_ptr<CUIConsignmentStorage> m_pStorage;
    CUIBase* m_pCurrent = nullptr;
};

int Unflat_1D19(CPacketReader* reader);
int Unflat_1D1A(CPacketReader* reader);
int Unflat_1D1B(CPacketReader* reader);
int Unflat_1D1C(CPacketReader* reader);
int Unflat_1D1E(CPacketReader* reader);
// A consigned item was sold: its name and the sale line in chat.
int Unflat_RCRES_MAP_CONSIGN_SELL_MSG(CPacketReader* reader);
int RegisterConsignmentMessages();
