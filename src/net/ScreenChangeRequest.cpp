/*
 * Fills the single global screen request; both Request functions clear all its fields first, so no
 * sheet id, text or value of an earlier request survives into the new one.
 */
#include "net/ScreenChangeRequest.h"

ScreenChangeRequest g_ScreenChangeRequest;

void ScreenChangeRequest::Clear() {
    m_nKind = 0;
    m_nSheetId = 0;
    m_nFrameOrEnter = 0;
    m_Text.clear();
    m_nValues[0] = m_nValues[1] = m_nValues[2] = 0;
}

void ScreenChangeRequest::RequestFrame(int32_t kind, int32_t frameId) {
    Clear();
    m_nKind = kind;
    m_nFrameOrEnter = frameId;
}

void ScreenChangeRequest::RequestSheet(int32_t sheetId, bool enter) {
    Clear();
    m_nKind = kChangeSheet;
    m_nSheetId = sheetId;
    m_nFrameOrEnter = enter ? kEnterFlag : 0;
}
