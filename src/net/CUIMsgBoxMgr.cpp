/*
 * Builds box records and appends them to one process-wide list. Critical boxes share a fixed
 * window and kind, so only the key tells them apart, and they raise the busy flag, which turns
 * later network errors away until SetBusy(false) or Reset.
 */
#include "net/CUIMsgBoxMgr.h"

#include <cstdio>

#include "core/ClientLog.h"

CUIMsgBoxMgr& CUIMsgBoxMgr::Instance() {
    static CUIMsgBoxMgr s_Instance;
    return s_Instance;
}

void CUIMsgBoxMgr::ShowNetworkError(const HalixID2& key, int category, int extra) {
    (void)category;
    (void)extra;
    if (m_bBusy) return;
    // Once SetBusy has lowered the flag, an earlier critical box can still be listed; this search
    // keeps its key from being added twice.
    for (const Box& b : m_Boxes)
        if (b.window == kCriticalWindow && b.kind == kCriticalKind && b.key == key) return;
    Box box;
    box.window = kCriticalWindow;
    box.kind = kCriticalKind;
    box.key = key;
    char code[32];
    snprintf(code, sizeof(code), "   %d", static_cast<int>(key.m_ID));
    int id = static_cast<int>(key.m_ID);
    // Id 3001 gives the gate text, three spaces and 3001; id 4000 gives only the spaces and
    // number.
    box.texts.push_back(id >= 3000 && id <= 3999 ? std::string("gate server connect failded") + code : code);
    m_Boxes.push_back(box);
    m_bBusy = true;
    m_bNetworkError = true;
    ClientLog("network error box %d", id);
}

void CUIMsgBoxMgr::ShowMessageBox(int window, int kind, const HalixID2& key, const std::string& text,
                                  float lifetime) {
    Box box;
    box.window = window;
    box.kind = kind;
    box.key = key;
    box.texts.push_back(text);
    box.lifetime = lifetime;
    m_Boxes.push_back(box);
    ClientLog("message box %d/%d: %s", window, kind, text.c_str());
}

// Skips the busy and duplicate checks, so repeated calls add repeated boxes, and leaves
// m_bNetworkError unchanged.
void CUIMsgBoxMgr::ShowCriticalBox(const HalixID2& key, const std::vector<std::string>& texts) {
    Box box;
    box.window = kCriticalWindow;
    box.kind = kCriticalKind;
    box.key = key;
    box.texts = texts;
    m_Boxes.push_back(box);
    m_bBusy = true;
    for (const std::string& t : texts) ClientLog("critical notice: %s", t.c_str());
}

void CUIMsgBoxMgr::Reset() {
    m_Boxes.clear();
    m_bBusy = false;
    m_bNetworkError = false;
    m_Updates = 0;
    m_Draws = 0;
}
