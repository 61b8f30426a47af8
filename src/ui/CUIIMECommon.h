#pragma once
// The base of the input method's candidate windows and of their manager: window id 208, the
// candidate page read from the input locale, and the resizable frame of the framed windows.
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"
#include "ui/CUIFlexibleSizeWindow.h"

// One page of the candidate list. end is 0 when there is nothing to show: no list, a page size of
// 0 or a page that starts at or beyond the count.
struct ImeCandidatePage {
    uint32_t count = 0;
    uint32_t start = 0;
    uint32_t size = 0;
    uint32_t end = 0;
    uint32_t selection = 0;
};

class CUIIMECommon : public CUIBase {
public:
    static constexpr int32_t kWindowId = 208;
    static constexpr int kCandidateBytes = 256;
    static constexpr int kRowHeight = 20;
    static constexpr int kCandidateFont = 1;
    static constexpr uint32_t kCandidateColour = 0xFFFFFF00;
    static constexpr uint32_t kSelectedColour = 0xFF00FF00;

    CUIIMECommon();
    ~CUIIMECommon() override;

    virtual void ClearCandidates() {}

    static ImeCandidatePage ReadCandidatePage();
    // Candidate i in the locale's code page into a zeroed buffer of kCandidateBytes.
    static void ReadCandidate(uint32_t index, char* buffer);
    // While the rendering device is lost nothing is updated or drawn.
    static bool IsDeviceLost();

    CUIFlexibleSizeWindow* GetFrame() const { return m_pFrame.get(); }

protected:
    // Loads "ChildDlg.ui", which must hold one control, and builds the frame from its pieces.
    void CreateFrame();

    std::unique_ptr<CUIFlexibleSizeWindow> m_pFrame;
};
