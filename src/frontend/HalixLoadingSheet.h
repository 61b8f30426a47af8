#pragma once
// The loading window's thread while the world loads. Despite the name it is a thread, not a sheet.
#include <memory>

#include "frontend/HalixClientThread.h"

class CUILoading;

class HalixLoadingSheet : public HalixClientThread {
public:
    HalixLoadingSheet();
    ~HalixLoadingSheet() override;

    CUILoading* GetWindow() const { return m_pWindow.get(); }

protected:
    int Run() override { return RunFrameLoop(); }
    // Black frame lit by "LIGHTR", "LIGHTG", "LIGHTB", the loading window, present.
    void DrawFrame() override;

private:
    std::unique_ptr<CUILoading> m_pWindow;
};
