/*
 * Fills the text boxes of a loaded layout with the current candidates and takes its visibility
 * straight from the page. Update sets m_Visible, empties the boxes and writes the numbered lines;
 * Draw paints what the boxes hold without reading the list again. Mouse events walk the controls
 * in order and stop at the first one that takes them.
 */
#include "ui/CUIIMEKorea.h"

#include <cstdio>
#include <string>

#include "platform/win32/Module.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"

namespace {

CUIControlTextBox* KoreaCandidateBox(const CUIBase& window, int index) {
    CUIControlBase* control = window.GetControl(index);
    // The layout file decides what stands at an index, so the type is checked before the cast;
    // callers must skip a null.
    return control && control->m_Type == kUIControlTextBox ? static_cast<CUIControlTextBox*>(control)
                                                           : nullptr;
}

}  // namespace

CUIIMEKorea::CUIIMEKorea() {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const std::string folder = textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
    LoadUIFile((folder + "\\bitmaps\\interface4\\UI\\Chatting_Korea.ui").c_str());
    // The fixed box indices 2 to 10 rely on a layout of exactly eleven controls; any other count
    // marks the window as not openable.
    if (GetControlCount() == kControlCount)
        ArrangeControls();
    else
        m_Openable = 0;
}

bool CUIIMEKorea::OnLButtonDown() {
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnLButtonDown()) return true;
    return false;
}

bool CUIIMEKorea::OnLButtonUp() {
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnLButtonUp()) return true;
    return false;
}

bool CUIIMEKorea::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnMouseHover()) return true;
    return IsMouseOver();
}

void CUIIMEKorea::ClearCandidates() {
    for (int i = kFirstBox; i < kFirstBox + kBoxCount; ++i)
        if (CUIControlTextBox* box = KoreaCandidateBox(*this, i)) box->SetText("");
}

void CUIIMEKorea::Update(float) {
    if (IsDeviceLost()) return;
    const ImeCandidatePage page = ReadCandidatePage();
    // Written directly, because Show and Hide do nothing in this class.
    m_Visible = page.end > 0 ? 1 : 0;
    if (!m_Visible) return;
    // Emptied first, so that a short page leaves no text of the previous one in the boxes it does
    // not fill.
    ClearCandidates();
    char candidate[kCandidateBytes];
    char line[kCandidateBytes + 16];
    for (uint32_t i = page.start; i < page.end; ++i) {
        // With a page size of 9, candidate 11 gives k = 2, which is box 4 with a text that starts
        // with 3.
        const uint32_t k = i % page.size;
        // Nine boxes: a page larger than nine shows its first nine.
        if (k >= static_cast<uint32_t>(kBoxCount)) continue;
        CUIControlTextBox* box = KoreaCandidateBox(*this, kFirstBox + static_cast<int>(k));
        if (!box) continue;
        ReadCandidate(i, candidate);
        std::snprintf(line, sizeof line, "%u%s", k + 1, candidate);
        box->m_Colour = kCandidateColour;
        box->SetText(line);
    }
}

void CUIIMEKorea::Draw() {
    if (IsDeviceLost() || !m_Visible) return;
    // The back controls go first so that the text boxes lie on top of them.
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIIMEKorea::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}
