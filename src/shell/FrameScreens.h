#pragma once
// The screens service over the frame manager: what the network and the front end ask of the current
// frame, its sheets, the gate's login error box and the loading sheet. The composition root installs
// the one instance; it reads the frame manager each time, so it needs no resetting between frames.
#include "core/ServiceHub.h"

class FrameScreens final : public ScreenServices {
public:
    static FrameScreens& Instance();

    int32_t CurrentFrameId() override;
    int32_t CurrentSheetId() override;
    SheetClass* FindSheet(int32_t sheetId) override;
    bool GameFrameExists() override;
    void ShowLoginErrorBox(int32_t code) override;
    void SetLoginStep(int32_t step) override;
    void ReportLoginFail(int32_t protocol, int32_t result) override;
};
