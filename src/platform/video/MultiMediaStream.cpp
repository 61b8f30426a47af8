#include "platform/video/MultiMediaStream.h"

#include <mutex>

namespace {

std::mutex g_StreamFactoryLock;
std::function<IAMMultiMediaStream*()> g_StreamFactory;

}  // namespace

HRESULT CoInitialize(void*) {
    return S_OK;
}
void CoUninitialize() {}

HRESULT CreateMultiMediaStream(IAMMultiMediaStream** stream) {
    if (!stream) return E_INVALIDARG;
    *stream = nullptr;
    std::lock_guard<std::mutex> lock(g_StreamFactoryLock);
    if (!g_StreamFactory) return REGDB_E_CLASSNOTREG;
    *stream = g_StreamFactory();
    return *stream ? S_OK : REGDB_E_CLASSNOTREG;
}

void SetMultiMediaStreamFactory(std::function<IAMMultiMediaStream*()> factory) {
    std::lock_guard<std::mutex> lock(g_StreamFactoryLock);
    g_StreamFactory = std::move(factory);
}
