/*
 * Supplies the default resource behaviour: a live count kept by constructor and destructor, a
 * Create that checks the file size and stores the name, and unloading under the resource's lock.
 */
#include "core/HalixResource.h"

#include "core/GemFileSystem.h"

std::atomic<int> HalixResource::s_Live{0};

HalixResource::HalixResource() {
    s_Live.fetch_add(1);
}

HalixResource::~HalixResource() {
    s_Live.fetch_sub(1);
}

int HalixResource::Reset() {
    m_LoadState.store(1);
    m_RefCount.store(0);
    m_LastAccess.store(0);
    return 0;
}

bool HalixResource::Create(ResHandle /*handle*/, const ResourceRequest& request) {
    std::string name = request.path;
    uint32_t size = GemFileSystem::Get().GetFileSize(name);
    // On failure the size and name stay as they were; a file of exactly kMaxFileSize, 52,428,800
    // bytes, still passes.
    if (size == 0 || size > kMaxFileSize) return false;
    SetSize(size);
    m_Name = std::move(name);
    return true;
}

bool HalixResource::Load(EngineMemoryFile* /*file*/, int /*flag*/) {
    return false;
}

bool HalixResource::Unload() {
    // TrimPass already holds this lock when it calls Unload, so the mutex has to be recursive.
    std::lock_guard lock(m_Lock);
    return ReleaseData();
}

bool HalixResource::Evict() {
    // The manager holds its own lock here; the resource's comes second, as in its trims.
    std::lock_guard lock(m_Lock);
    return ReleaseData();
}
