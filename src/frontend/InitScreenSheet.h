#pragma once
// The start-up picture, drawn while the game client manager builds its managers: four quarter
// images and a blinking "now loading" label, one frame every 300 ms. Despite the name it is a
// thread, not a sheet.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "frontend/HalixClientThread.h"

class HalixPixelTexture;

class InitScreenSheet : public HalixClientThread {
public:
    // Loads the pictures when the 3D system exists; missing pictures draw nothing.
    InitScreenSheet();
    ~InitScreenSheet() override;

    void SetStage(int32_t stage);
    int32_t GetStage() const { return m_Stage.load(); }
    // Older names of the same.
    void SetState(int32_t state) { SetStage(state); }
    int32_t GetState() const { return GetStage(); }

    // Frames drawn by the start-up picture in this process.
    static int32_t GetFrameCounter() { return s_FrameCounter.load(); }
    static void ResetFrameCounterForTesting() { s_FrameCounter = 0; }
    // Whether frame n shows the label.
    static bool LabelShownOnFrame(int32_t frame) { return frame % 2 == 0; }

protected:
    int Run() override { return RunFrameLoop(); }
    void DrawFrame() override;

private:
    std::mutex m_StageLock;
    std::atomic<int32_t> m_Stage{0};
    std::array<std::unique_ptr<HalixPixelTexture>, 4> m_Quarters;
    std::unique_ptr<HalixPixelTexture> m_Label;
    inline static std::atomic<int32_t> s_FrameCounter{0};
};
