/*
 * Shows help pages picked from a tree of topics. The constructor loads the layout, reads an index
 * file that names the page files, keeps their texts in m_Pages and then builds the tree. Pages and
 * tree items meet only through a running page number: BuildTree stores it per item id in
 * m_ItemPages, and ShowSelectedPage uses it to find the text for the list box. The order of the
 * index must therefore match the order of the text ids behind the tree.
 */
#include "windows/hud/CUIZeravGuideWindow.h"

#include <cstring>

#include "core/BoundedFileRead.h"
#include "core/ClientLog.h"
#include "platform/win32/Module.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTree.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUITreeItem.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"

namespace {

std::string GuideDataFolder() {
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
}

std::optional<std::string> ReadGuidePage(const std::string& folder, const std::string& name) {
    std::string bytes;
    const BoundedRead read = ReadBoundedFile(GuideDataFolder() + "\\" + folder + "\\" + name,
                                             CUIZeravGuideWindow::kMaxPageBytes, bytes);
    // A missing file gives no value and an oversized one an empty text. ParseHelpIndex treats them
    // differently: the empty text still takes a page number, the missing file takes none and the
    // next page gets that number.
    if (read == BoundedRead::kMissing) return std::nullopt;
    if (read == BoundedRead::kTooLarge) return std::string();
    return std::string(bytes.c_str());  // a zero-terminated text
}

}  // namespace

std::vector<std::string> CUIZeravGuideWindow::ParseHelpIndex(std::string_view index,
                                                             const PageReader& readPage) {
    std::vector<std::string> pages;
    std::string folder;
    size_t pos = 0;
    while (pos < index.size() && pages.size() < kPageSlots) {
        std::string line;
        // A line longer than kMaxLine is cut there, and its rest is read as the next line.
        while (pos < index.size() && index[pos] != '\r' && index[pos] != '\n' && line.size() < kMaxLine)
            line.push_back(index[pos++]);
        // Only one line-end byte is skipped. After "\r\n" the '\n' yields an empty line, which the
        // length check below drops.
        if (pos < index.size() && (index[pos] == '\r' || index[pos] == '\n')) ++pos;
        line = line.c_str();  // a zero byte ends the line's text
        if (line.size() < 2 || line[0] == '#' || line[0] == '@') continue;
        // The folder holds for all page names that follow, until another '$' line replaces it.
        if (line[0] == '$') {
            folder = line.substr(1);
            continue;
        }
        if (line.size() < 5) continue;
        if (std::optional<std::string> text = readPage(folder, line)) pages.push_back(std::move(*text));
    }
    return pages;
}

CUIZeravGuideWindow::CUIZeravGuideWindow(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    // The slots exist before the layout is checked, so m_Pages has its full size even when the
    // constructor returns early.
    m_Pages.resize(kPageSlots);
    // Controls 0 to 3 are the ones used; a layout with more still opens.
    LoadWindowLayout(*this, "07_Guide.ui");
    if (GetControlCount() < kControls) {
        // GetTree and GetList also test this flag, so they answer null for a window whose layout
        // came up short.
        m_Openable = 0;
        return;
    }
    ApplyAnchor(4);
    ArrangeControls();
    LoadPages(GuideDataFolder() + kIndexPath);
    BuildTree();
}

void CUIZeravGuideWindow::LoadPages(const std::string& indexPath) {
    std::string index;
    if (ReadBoundedFile(indexPath, kMaxIndexBytes, index) == BoundedRead::kTooLarge)
        ClientLog("guide: the help index is larger than %zu bytes; no pages", kMaxIndexBytes);
    std::vector<std::string> pages = ParseHelpIndex(index, ReadGuidePage);
    // Pads with empty texts, so a page number below kPageSlots stays a valid index however few
    // pages the index gave.
    pages.resize(kPageSlots);
    m_Pages = std::move(pages);
}

CUIControlTree* CUIZeravGuideWindow::GetTree() const {
    return m_Openable ? dynamic_cast<CUIControlTree*>(GetControl(kTree)) : nullptr;
}

CUIControlListBox* CUIZeravGuideWindow::GetList() const {
    return m_Openable ? dynamic_cast<CUIControlListBox*>(GetControl(kList)) : nullptr;
}

// Text ids run in blocks: a heading's id, then one id for each of its pages. A first heading with
// 3 pages uses kFirstText to kFirstText + 3 and pages 0 to 2; the next heading starts at
// kFirstText + 4 with page 3.
void CUIZeravGuideWindow::BuildTree() {
    CUIControlTree* tree = GetTree();
    if (!tree) return;
    tree->Clear();
    m_ItemPages.clear();
    int32_t text = kFirstText;
    int page = 0;
    for (int heading = 0; heading < kHeadings; ++heading) {
        CUITreeItem* root = tree->AddItem(0, GameText(text), 0xFFFFFFFF, false);
        for (int i = 1; i <= kPageCounts[heading]; ++i) {
            CUITreeItem* item =
                root ? tree->AddItem(root->m_ItemId, GameText(text + i), 0xFFFFFFFF, false) : nullptr;
            if (item) m_ItemPages[item->m_ItemId] = page;
            // Counts even when the item could not be added, so the items after it keep their own
            // pages.
            ++page;
        }
        text += kPageCounts[heading] + 1;
    }
    tree->Relayout();
}

int CUIZeravGuideWindow::PageOfItem(int32_t itemId) const {
    const auto found = m_ItemPages.find(itemId);
    return found == m_ItemPages.end() ? -1 : found->second;
}

void CUIZeravGuideWindow::ShowSelectedPage() {
    CUIControlTree* tree = GetTree();
    CUIControlListBox* list = GetList();
    // Headings were added under parent 0 and have no page; selecting one leaves the shown text in
    // place.
    if (!tree || !list || !tree->m_pSelected || tree->m_pSelected->m_ParentId == 0) return;
    const int page = PageOfItem(tree->m_pSelected->m_ItemId);
    if (page < 0 || static_cast<size_t>(page) >= m_Pages.size()) return;
    list->Clear();
    list->AddText(m_Pages[page].c_str(), 13, 0, 15, 0, 0, 2);
}

bool CUIZeravGuideWindow::OnLButtonDown() {
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    // Only a press taken by the title control starts a drag.
    if (pressed == kTitle) {
        m_Drag.Begin(*this);
    }
    return pressed >= 0;
}

bool CUIZeravGuideWindow::OnLButtonUp() {
    // The drag ends first, whatever control the button is released over. Every control then gets
    // the release, with no stop at the first one that takes it.
    m_Drag.End();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == kClose && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        // The page is looked up after the tree has handled the release, so m_pSelected is read in
        // its state after the click.
        if (i == kTree) ShowSelectedPage();
    }
    return false;
}

bool CUIZeravGuideWindow::OnMouseMove() {
    m_Drag.Follow(*this);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIZeravGuideWindow::OnMouseWheel(int delta) {
    // The wheel goes to the tree wherever the pointer is, and the event counts as handled even
    // without a tree.
    if (CUIControlTree* tree = GetTree()) tree->OnMouseWheel(delta);
    return true;
}

void CUIZeravGuideWindow::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIZeravGuideWindow::SetRect(int x, int y, int width, int height) {
    SnapWindowPosToScreen(x, y, width, height);
    CUIBase::SetRect(x, y, width, height);
}

void CUIZeravGuideWindow::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// Makes the window creatable by its class name. The factory ignores the rectangle it is handed,
// because the constructor takes the place from the layout and its anchor. This has to run before
// the manager is asked for that class.
void RegisterZeravGuideWindow() {
    CUIWindowMgr::RegisterWindowClass("CUIZeravGuideWindow",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIZeravGuideWindow(&manager); });
}
