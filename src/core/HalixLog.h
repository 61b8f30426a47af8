#pragma once
// The engine's log channel. Its print writes nothing in this client.
#include "core/ClientLog.h"

class HalixLog {
public:
    HalixLog();
    ~HalixLog();
    HalixLog(const HalixLog&) = delete;
    HalixLog& operator=(const HalixLog&) = delete;

    void Print(const char* fmt, ...) ZERAV_PRINTF(2, 3);

    // The process-wide instance: set by the constructor, cleared by the destructor.
    static HalixLog* GetInstance();
};
