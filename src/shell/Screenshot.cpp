#include "shell/Screenshot.h"

#include "core/ClientLog.h"

namespace {
int g_Requests = 0;
}

// Minimal: counts the request. Writing the picture (bmp/jpg by the option store) comes with the
// screenshot issue.
void TakeScreenshot() {
    ++g_Requests;
    ClientLogOnce("screenshot.minimal", "screenshots are not written yet");
}

int ScreenshotRequests() {
    return g_Requests;
}
