#pragma once
// The start-up picture shown while the managers are created.
// Minimal for now: the thread waits for its end and draws nothing; the picture comes with the
// front-end screens.
#include <cstdint>
#include <mutex>

#include "frontend/HalixClientThread.h"

class InitScreenSheet : public HalixClientThread {
public:
    InitScreenSheet() = default;
    ~InitScreenSheet() override;

    // 2 asks the thread to finish.
    void SetState(int32_t state);
    int32_t GetState();

protected:
    void Run() override;

private:
    std::mutex m_StateLock;
    int32_t m_State = 0;
};
