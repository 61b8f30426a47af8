#pragma once
// The in-game help (window 287, feature 115): a tree of 18 headings over 66 pages whose texts come from
// small files listed in the help index "\bitmaps\interface4\ZeravGuide\HELP_00.TXT".
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/CUIBase.h"
#include "ui/UIWindowFrame.h"

class CUIControlListBox;
class CUIControlTree;
class CUIWindowMgr;

class CUIZeravGuideWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 287;
    static constexpr int kControls = 4;
    static constexpr int kTitle = 0, kClose = 1, kTree = 2, kList = 3;
    static constexpr size_t kPageSlots = 128;
    static constexpr size_t kMaxLine = 1023;
    static constexpr size_t kMaxPageBytes = 2047;
    static constexpr size_t kMaxIndexBytes = 1 << 20;
    static constexpr int kHeadings = 18;
    static constexpr int kPagesInTree = 66;
    static constexpr int32_t kFirstText = 600200;
    static constexpr int kPageCounts[kHeadings] = {12, 2, 4, 2, 4, 1, 6, 7, 3, 1, 1, 3, 8, 2, 1, 1, 1, 7};
    static constexpr const char* kIndexPath = "\\bitmaps\\interface4\\ZeravGuide\\HELP_00.TXT";

    // A page file's text by its path under the data folder: nothing when it cannot be opened, the
    // empty text when it is empty or beyond kMaxPageBytes.
    using PageReader =
        std::function<std::optional<std::string>(const std::string& folder, const std::string& name)>;
    // The page texts of an index, in order, at most kPageSlots.
    static std::vector<std::string> ParseHelpIndex(std::string_view index, const PageReader& readPage);

    explicit CUIZeravGuideWindow(CUIWindowMgr* windows);

    void LoadPages(const std::string& indexPath);
    void ShowSelectedPage();
    const std::vector<std::string>& GetPages() const { return m_Pages; }
    CUIControlTree* GetTree() const;
    CUIControlListBox* GetList() const;
    // The page slot a tree item shows; -1 for a heading.
    int PageOfItem(int32_t itemId) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;

private:
    void BuildTree();

    CUIWindowMgr* m_pWindows;
    std::vector<std::string> m_Pages;
    std::map<int32_t, int> m_ItemPages;
    WindowDrag m_Drag;
};

void RegisterZeravGuideWindow();
