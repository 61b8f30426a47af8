#pragma once
// The server selection sheet (8) of the System frame: the older and the newer server list window,
// the newer one active while feature 90 is on (asked again on every call).
#include <cstdint>
#include <memory>

#include "frontend/SheetClass.h"

class CUISelectServer;
class CUISelectServer2;
class ServerListWindow;

class SelectServerSheetClass2 : public SheetClass {
public:
    static constexpr uint32_t kNewerListFeature = 90;

    SelectServerSheetClass2(int32_t id, DocFrameClass* frame);
    ~SelectServerSheetClass2() override;

    void Enter() override;
    void Update(double elapsed) override;
    void Render(double elapsed) override;
    void OnKeyDown(WPARAM key, LPARAM keyData) override;
    void OnKeyUp(WPARAM key, LPARAM keyData) override;
    void OnSysKey(WPARAM key, LPARAM keyData) override;
    void OnKeyMessage(WPARAM key, LPARAM keyData) override;
    void OnChar(WPARAM character, LPARAM keyData) override;
    void OnLButtonDown() override;
    void OnLButtonUp() override;
    void OnLButtonDblClk() override;
    void OnMouseMove() override;
    void OnMouseWheel(int32_t steps) override;

    // The key-down result the sheet reports: the older window's answer, false for the newer one.
    bool KeyDown(WPARAM key, LPARAM keyData);
    ServerListWindow* GetActiveWindow() const;
    CUISelectServer* GetOlderWindow() const { return m_pOlder.get(); }
    CUISelectServer2* GetNewerWindow() const { return m_pNewer.get(); }

private:
    bool NewerActive() const;

    std::unique_ptr<CUISelectServer> m_pOlder;
    std::unique_ptr<CUISelectServer2> m_pNewer;
};
