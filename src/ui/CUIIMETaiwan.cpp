/*
 * Paints the frame before the page's rows, so that the text stays on top.
 */
#include "ui/CUIIMETaiwan.h"

void CUIIMETaiwan::Draw() {
    if (IsDeviceLost() || !m_Visible) return;
    const ImeCandidatePage page = ReadCandidatePage();
    if (page.end == 0) return;
    if (m_pFrame) m_pFrame->Draw();
    DrawCandidateRows(page, page.start, page.end - page.start);
}
