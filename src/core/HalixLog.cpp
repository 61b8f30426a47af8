/*
 * Publishes the latest HalixLog through an atomic pointer, which a destructor clears only while it
 * still points to that object.
 */
#include "core/HalixLog.h"

#include <atomic>

namespace {
std::atomic<HalixLog*> g_HalixLog{nullptr};
}

HalixLog::HalixLog() {
    g_HalixLog.store(this);
}

HalixLog::~HalixLog() {
    HalixLog* self = this;
    g_HalixLog.compare_exchange_strong(self, nullptr);
}

void HalixLog::Print(const char*, ...) {}

HalixLog* HalixLog::GetInstance() {
    return g_HalixLog.load();
}
