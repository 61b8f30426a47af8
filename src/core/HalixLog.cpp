#include "core/HalixLog.h"

#include <atomic>

namespace {
std::atomic<HalixLog*> g_Instance{nullptr};
}

HalixLog::HalixLog() {
    g_Instance.store(this);
}

HalixLog::~HalixLog() {
    HalixLog* self = this;
    g_Instance.compare_exchange_strong(self, nullptr);
}

void HalixLog::Print(const char*, ...) {}

HalixLog* HalixLog::GetInstance() {
    return g_Instance.load();
}
