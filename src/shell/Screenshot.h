#pragma once
// Saves the device's current picture as BMP and/or JPEG (the option store's screenshot switches) into
// "ZeravScreenShot" under the user's pictures folder, named after the local time.
#include <functional>
#include <string>
#include <vector>

struct ScreenshotTime {
    int month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// "zerav" + month, day, hour, minute, second (two digits each) + milliseconds (three) + extension.
std::string ScreenshotFileName(const ScreenshotTime& time, const char* extension);
// $XDG_PICTURES_DIR, else the PICTURES entry of ~/.config/user-dirs.dirs, else ~/Pictures; then
// "/ZeravScreenShot". Empty when there is no home folder.
std::string ScreenshotFolder();
// Writes one file per chosen format, each under its own extension; returns the paths written.
std::vector<std::string> WriteScreenshotFiles(const std::string& folder, const ScreenshotTime& time,
                                              bool bmp, bool jpeg, const std::vector<uint32_t>& argb,
                                              int width, int height);

// Saves the picture (called while F11 is down at the end of each displayed frame).
void TakeScreenshot();
// How many times TakeScreenshot was called in this run.
int ScreenshotRequests();
// Tests: the local time the names are made from (empty: the system's).
void SetScreenshotClockForTesting(std::function<ScreenshotTime()> clock);
