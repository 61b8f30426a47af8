#pragma once
// The gate loading picture: while the gate frame is being built, this thread shows a background
// chosen at random and reports done once more than 3000 ms have passed since it was built, so the
// picture stays at least that long.
#include <atomic>
#include <cstdint>

#include "frontend/CScreenBackgroundMgr.h"
#include "frontend/HalixClientThread.h"

class GateSceneLoadingThread : public HalixClientThread {
public:
    static constexpr uint32_t kShortestDisplayMs = 3000;

    // Notes the start time, reads the background list and chooses one.
    GateSceneLoadingThread();
    ~GateSceneLoadingThread() override;

    bool IsDone() const { return m_Done.load() != 0; }
    uint32_t GetStartTime() const { return m_StartTime; }
    CScreenBackgroundMgr& GetBackgrounds() { return m_Backgrounds; }

protected:
    int Run() override { return RunFrameLoop(); }
    void OnFrame() override;
    void DrawFrame() override;

private:
    uint32_t m_StartTime;
    std::atomic<int32_t> m_Done{0};
    CScreenBackgroundMgr m_Backgrounds;
};
