/*
 * Passes the frame's calls on to one of two server list windows. Both windows are built with the
 * sheet and live as long as it does, and GetActiveWindow alone picks the one that gets a call.
 * Only Enter asks for a refresh, so a window that becomes active while the sheet is already open
 * shows the rows it had before until the next Enter.
 */
#include "frontend/SelectServerSheetClass2.h"

#include "core/CFeatureSwitch.h"
#include "frontend/CUISelectServer.h"
#include "frontend/CUISelectServer2.h"

SelectServerSheetClass2::SelectServerSheetClass2(int32_t id, DocFrameClass* frame)
    : SheetClass(id, frame),
      m_pOlder(std::make_unique<CUISelectServer>(this)),
      m_pNewer(std::make_unique<CUISelectServer2>(this)) {}

SelectServerSheetClass2::~SelectServerSheetClass2() {
    // Newer before older, the reverse of construction. The destructor stands in this file because
    // unique_ptr needs the complete window classes to delete them.
    m_pNewer.reset();
    m_pOlder.reset();
}

bool SelectServerSheetClass2::NewerActive() const {
    return CFeatureSwitch::Instance().IsEnabled(kNewerListFeature);
}

ServerListWindow* SelectServerSheetClass2::GetActiveWindow() const {
    if (NewerActive()) return m_pNewer.get();
    return m_pOlder.get();
}

void SelectServerSheetClass2::Enter() {
    GetActiveWindow()->Refresh();
}

void SelectServerSheetClass2::Update(double elapsed) {
    GetActiveWindow()->Update(static_cast<float>(elapsed));
}

void SelectServerSheetClass2::Render(double /*elapsed*/) {
    GetActiveWindow()->Draw();
}

bool SelectServerSheetClass2::KeyDown(WPARAM key, LPARAM keyData) {
    // Read before the key is handled, so the answer belongs to the window that got the key even if
    // handling it changes the feature. A true from the newer window is dropped.
    const bool newer = NewerActive();
    const bool taken = GetActiveWindow()->OnKeyDown(key, keyData);
    return newer ? false : taken;
}

void SelectServerSheetClass2::OnKeyDown(WPARAM key, LPARAM keyData) {
    KeyDown(key, keyData);
}
void SelectServerSheetClass2::OnKeyUp(WPARAM key, LPARAM keyData) {
    GetActiveWindow()->OnKeyUp(key, keyData);
}
void SelectServerSheetClass2::OnSysKey(WPARAM key, LPARAM keyData) {
    GetActiveWindow()->OnSysKey(key, keyData);
}
void SelectServerSheetClass2::OnKeyMessage(WPARAM key, LPARAM keyData) {
    GetActiveWindow()->OnKeyMessage(key, keyData);
}
void SelectServerSheetClass2::OnChar(WPARAM character, LPARAM keyData) {
    GetActiveWindow()->OnChar(character, keyData);
}
void SelectServerSheetClass2::OnLButtonDown() {
    GetActiveWindow()->OnLButtonDown();
}
void SelectServerSheetClass2::OnLButtonUp() {
    GetActiveWindow()->OnLButtonUp();
}
void SelectServerSheetClass2::OnLButtonDblClk() {
    GetActiveWindow()->OnLButtonDblClk();
}
void SelectServerSheetClass2::OnMouseMove() {
    GetActiveWindow()->OnMouseMove();
}
void SelectServerSheetClass2::OnMouseWheel(int32_t steps) {
    GetActiveWindow()->OnMouseWheel(steps);
}
