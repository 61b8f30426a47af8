/*
 * Routes message-box calls to an installed manager, or to a built-in recorder when there is none.
 * Instance looks the manager up on each call, so callers should not keep the reference across
 * Install or Uninstall. The recorder keeps its boxes in the order shown, and its critical boxes
 * raise the busy flag that blocks further network errors.
 */
#include "net/NetMessageBoxes.h"

#include <cstdio>

#include "core/ClientLog.h"

namespace {

NetMessageBoxes*& NetMessageBoxesInstalled() {
    static NetMessageBoxes* s_pInstalled = nullptr;
    return s_pInstalled;
}

}  // namespace

NetMessageBoxes& NetMessageBoxes::Instance() {
    NetMessageBoxes* installed = NetMessageBoxesInstalled();
    return installed ? *installed : Recorder();
}

NetMessageBoxRecorder& NetMessageBoxes::Recorder() {
    static NetMessageBoxRecorder s_Recorder;
    return s_Recorder;
}

void NetMessageBoxes::Install(NetMessageBoxes* boxes) {
    NetMessageBoxesInstalled() = boxes;
}

// The comparison lets an old manager go away after a newer one was installed without removing the
// newer one.
void NetMessageBoxes::Uninstall(NetMessageBoxes* boxes) {
    if (NetMessageBoxesInstalled() == boxes) NetMessageBoxesInstalled() = nullptr;
}

void NetMessageBoxRecorder::ShowNetworkError(const HalixID2& key, int extra) {
    (void)extra;
    if (m_bBusy) return;
    // Only the key is compared, so an open text box with the same key also suppresses the error.
    for (const Box& b : m_Boxes)
        if (b.key == key) return;
    Box box;
    box.window = kCriticalWindow;
    box.kind = kCriticalKind;
    box.key = key;
    const int id = static_cast<int>(key.m_ID);
    char code[32];
    snprintf(code, sizeof(code), "   %d", id);
    // Id 3999 still gets the gate text before its number; id 2999 gets the number alone.
    box.texts.push_back(id >= 3000 && id <= 3999 ? std::string("gate server connect failded") + code : code);
    m_Boxes.push_back(box);
    m_bBusy = true;
    ClientLog("network error box %d", id);
}

void NetMessageBoxRecorder::ShowCriticalBox(const HalixID2& key, const std::vector<std::string>& texts) {
    m_Boxes.push_back({kCriticalWindow, kCriticalKind, key, texts});
    m_bBusy = true;
    for (const std::string& t : texts) ClientLog("critical notice: %s", t.c_str());
}

void NetMessageBoxRecorder::ShowTextBox(int windowId, int kind, const HalixID2& key, const std::string& text,
                                        float lifetime) {
    ClientLog("message box: %s", text.c_str());
    m_Boxes.push_back(Box{windowId, kind, key, {text}, lifetime});
}

// Without `all`, only the oldest match is closed. erase returns the following element, so the
// iterator advances only when nothing was removed.
void NetMessageBoxRecorder::CloseBoxes(int windowId, int kind, bool all) {
    for (auto it = m_Boxes.begin(); it != m_Boxes.end();) {
        if (it->window == windowId && it->kind == kind) {
            it = m_Boxes.erase(it);
            if (!all) return;
        } else {
            ++it;
        }
    }
}

// The pointer refers into the list and holds only until a box is added or removed.
const NetMessageBoxRecorder::Box* NetMessageBoxRecorder::FindRecordByKind(int kind) const {
    for (const Box& b : m_Boxes)
        if (b.kind == kind) return &b;
    return nullptr;
}

void NetMessageBoxRecorder::Reset() {
    m_Boxes.clear();
    m_bBusy = false;
}
