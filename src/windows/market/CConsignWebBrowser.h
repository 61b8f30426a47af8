#pragma once
// The consignment market's web search: the goods on offer are a web page of the market's service, fetched
// with the search as its query string. There is no embedded browser: a navigation is one HTTP GET on a worker
// thread, polled through a ready state (0 none, 1 loading, 4 complete); the page is then scanned tolerantly
// for the "TotalCount" and "TotalPage" inputs and the texts of its table cells, each of which is a result row
// of 39 fields separated by "|". Page text is kept in code page 949 (a UTF-8 page is converted).
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The value of an attribute inside a tag's text (quoted with ' or ", or bare); false without it.
bool HtmlTagAttribute(std::string_view tag, std::string_view name, std::string& value);
// Appends the character of the entity at html[at] (the few that pages of the game's services write, any
// case) to out; the bytes it took, 0 for none known.
size_t DecodeHtmlEntity(std::string_view html, size_t at, std::string& out);

class CWebBrowser {
public:
    // Results of the view's operations: negative is a failure.
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);
    enum Bar : int { kResizable, kToolBar, kStatusBar, kAddressBar, kMenuBar, kBarCount };
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    virtual ~CWebBrowser();
    // Makes an invisible page view at the rectangle (one held already is replaced); 1 when made.
    virtual int Create(int top, int left, int width, int height);
    // The bars the view shows: only 1 turns one on. kFail without a view.
    virtual int32_t SetBars(int resizable, int toolBar, int statusBar, int addressBar, int menuBar);
    virtual int32_t Refresh();
    virtual int32_t GoBack();
    virtual int32_t GoForward();
    // Ends a fetch in flight; the page so far stays.
    virtual int32_t Stop();
    // Ends a fetch in flight and forgets the page and the view; kFail without one.
    virtual int32_t Quit();
    bool IsOpen() const { return m_Open; }
    // Starts fetching the address; false when no browser is open or the address is empty.
    bool Navigate(const std::string& address);
    int GetReadyState() const { return m_ReadyState.load(); }
    // The last page fetched (empty until complete, and after a failed fetch); TakePage leaves it empty.
    std::string TakePage();
    std::string CopyPage();

    void SetVisible(bool visible);
    bool IsVisible() const { return m_Open && m_Visible; }
    // Moves the view; the rectangle it was made with stays as it was.
    int32_t SetRect(int top, int left, int width, int height);
    const Rect& GetCreatedRect() const { return m_Rect; }
    const Rect& GetPlacement() const { return m_Placement; }
    // Makes the view a part of the parent's window: drawn there, without a frame of its own.
    bool AttachToWindow(const void* parent);
    const void* GetParent() const { return m_pParent; }
    bool HasBar(Bar bar) const { return bar >= 0 && bar < kBarCount && m_Bars[bar]; }
    // With the tool bar on, the top row of the view holds Back, Forward, Refresh and Stop in four equal
    // parts; a click there runs that one. False when the point is not on a shown tool bar.
    static constexpr int kToolBarHeight = 20;
    static constexpr const char* kToolBarNames[4] = {"Back", "Forward", "Refresh", "Stop"};
    Rect ToolBarButton(int index) const;
    bool ClickToolBar(int x, int y);
    // The page shown now, and the pages before and after it that GoBack and GoForward reach.
    const std::string& GetCurrentAddress() const;
    bool CanGoBack() const { return m_Open && m_HistoryAt > 0; }
    bool CanGoForward() const { return m_Open && m_HistoryAt + 1 < m_History.size(); }

    static constexpr int kReadyNone = 0, kReadyLoading = 1, kReadyComplete = 4;
    static constexpr size_t kPageLimit = 4 * 1024 * 1024;
    // A view keeps this many pages to go back and forth through.
    static constexpr size_t kHistoryLimit = 50;

protected:
    void Join();
    bool Fetch(const std::string& address);
    bool m_Open = false;
    std::atomic<int> m_ReadyState{kReadyNone};
    std::atomic<bool> m_Cancel{false};
    std::thread m_Worker;
    std::mutex m_Lock;
    std::string m_Page;
    Rect m_Rect;
    Rect m_Placement;
    bool m_Visible = false;
    const void* m_pParent = nullptr;
    bool m_Bars[kBarCount] = {};
    std::vector<std::string> m_History;
    size_t m_HistoryAt = 0;
};

// One result of the search, from the 39 fields of a cell text.
struct ConsignSearchRow {
    int32_t sellerId = 0;
    std::string sellerName;  // at most 51 bytes
    int64_t price = 0;
    int32_t minutes = 0;
    uint32_t itemId = 0;
    uint32_t itemType = 0;
    uint16_t attribute5 = 0;
    std::array<uint8_t, 12> optionIds{};
    std::array<uint16_t, 12> optionValues{};
    uint16_t stack = 0;
    int16_t attribute6 = 0;
    int16_t attribute7 = 0;
    int16_t attribute8 = 0;
    uint8_t attribute11 = 0;
};

struct ConsignSearchQuery {
    int32_t worldId = 0;
    int32_t page = 1;
    std::string name;
    std::string seller;
    int32_t levelMin = -1;
    int32_t levelMax = -1;
    int32_t grade = 0;
    std::array<int32_t, 15> kinds{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t sortType = -1;
    bool sortAscending = false;
};

class CConsignWebBrowser : public CWebBrowser {
public:
    static constexpr size_t kFieldCount = 39;
    static constexpr size_t kSellerNameBytes = 51;

    CConsignWebBrowser();
    ~CConsignWebBrowser() override;
    CConsignWebBrowser(const CConsignWebBrowser&) = delete;
    CConsignWebBrowser& operator=(const CConsignWebBrowser&) = delete;

    static CConsignWebBrowser* GetInstance() { return s_pInstance; }
    static void SetInstance(CConsignWebBrowser* browser) { s_pInstance = browser; }

    // Opens the hidden browser on the list page address.
    bool Init(const std::string& address);
    const std::string& GetAddress() const { return m_Address; }

    // The list page address with the query; name and seller percent-encoded byte by byte (every byte
    // outside A-Z a-z 0-9 - _ . ~, code page 949 bytes included).
    static std::string BuildSearchAddress(const std::string& listAddress, const ConsignSearchQuery& query);
    bool RequestSearch(const ConsignSearchQuery& query);

    // Reads the completed page again into cell texts and rows (the totals change only when the page has
    // them).
    void LoadResults();
    // The completed page's cell texts and totals; nothing without a browser.
    void ReadPage();
    // The page's cell texts up to "EMPTY" (or the end-of-list text), the inputs' totals (0 .. INT32_MAX)
    // into the arguments. An element whose tag name is longer than kTagNameBytes ends the reading, and
    // errorLine gets the line the error report names (0 when the page was read to its end).
    static std::vector<std::string> ScanPage(const std::string& html, int32_t* totalCount,
                                             int32_t* totalPages, int* errorLine = nullptr);
    // A cell text that splits into exactly 39 "|"-separated fields into a row.
    static bool ParseRow(const std::string& text, ConsignSearchRow& row);
    // Reports the page reader's last error code with the line as a bug report.
    static void ReportError(int line);
    static constexpr size_t kTagNameBytes = 1024;
    static constexpr int kTagNameErrorLine = 557;

    int32_t GetTotalPages() const { return m_TotalPages; }
    int32_t GetTotalCount() const { return m_TotalCount; }
    const std::vector<ConsignSearchRow>& GetRows() const { return m_Rows; }
    const std::vector<std::string>& GetCellTexts() const { return m_CellTexts; }

private:
    inline static CConsignWebBrowser* s_pInstance = nullptr;
    std::string m_Address;
    int32_t m_TotalPages = 0;
    int32_t m_TotalCount = 0;
    std::vector<std::string> m_CellTexts;
    std::vector<ConsignSearchRow> m_Rows;
};
