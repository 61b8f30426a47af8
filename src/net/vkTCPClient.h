#pragma once
// A TCP client of the library: connects every connection of its groups in the constructor and
// runs one worker thread that reads the sockets into the rings, frames what arrived into the
// public queue and finishes sends the main thread could not complete at once.
#include <atomic>
#include <cstdint>
#include <thread>

#include "net/vkTCPBase.h"

class vkTCPClient : public vkTCPBase {
public:
    static constexpr uint32_t kMaxConnections = 30;
    static constexpr uint32_t kWorkerExitCode = 0x1231;
    // A blocking connect that does not answer is given up after this long.
    static constexpr int kConnectTimeoutMs = 20000;

    vkTCPClient(const vkClientGroup* groups, uint32_t groupCount, uint32_t publicExponent,
                uint32_t transferSize, int* result = nullptr, bool console = false);
    ~vkTCPClient() override;

    // Ends the worker and closes every connection: the worker's exit code, or -1.
    int mf__close() override;
    void mf__WakeWorker() override;

private:
    void mf__EventWork();
    void mf__SendReady(vkPseudoTCP& conn);
    void mf__Fail();
    int mf__Connect(vkPseudoTCP& conn, const vkClientGroup& group);

    int m__hEventManagerToWorker = -1;  // eventfd: wakes the worker
    std::atomic<bool> m__bStop{false};
    std::thread m__hThread;
    int m__nExitCode = 0;
};
