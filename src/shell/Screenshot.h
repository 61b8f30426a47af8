#pragma once
// Saves the device's current picture under the user's documents folder.
void TakeScreenshot();
// How many times TakeScreenshot was called in this run.
int ScreenshotRequests();
