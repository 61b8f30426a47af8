#pragma once
// Base class of every engine resource owned by the resource manager.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/ResHandle.h"

class EngineMemoryFile;

class HalixResource {
public:
    HalixResource();
    virtual ~HalixResource();
    HalixResource(const HalixResource&) = delete;
    HalixResource& operator=(const HalixResource&) = delete;

    // Load state 1, no references, never accessed.
    virtual int Reset();
    // Size from the file (0 or above 50 MB fails) and the name; derived classes then register
    // themselves with the resource manager under the handle.
    virtual bool Create(ResHandle handle, const ResourceRequest& request);
    virtual void Destroy() {}
    virtual bool Load(EngineMemoryFile* file, int flag);
    // Frees the loaded data.
    virtual bool ReleaseData() { return true; }
    // Loads again from the name.
    virtual bool Recreate() = 0;
    // Frees the loaded data under the resource's lock.
    virtual bool Unload();
    // Frees the loaded data under the resource's lock (the trims' "free memory" step).
    virtual bool Evict();
    virtual uint32_t GetSize() const { return m_Size.load(); }
    virtual void SetSize(uint32_t size) { m_Size.store(size); }
    virtual uint32_t AddSize(uint32_t bytes) {
        m_Size.fetch_add(bytes);
        return bytes;
    }
    virtual bool IsUnloaded() = 0;
    virtual bool IsOlderThan(const HalixResource& other) const {
        return GetLastAccess() < other.GetLastAccess();
    }
    virtual bool IsNewerThan(const HalixResource& other) const {
        return other.GetLastAccess() < GetLastAccess();
    }
    // Textures apply the detail level (first mip level) to what they hold; others ignore it.
    virtual void ApplyTextureDetail(int /*level*/) {}

    int32_t AddRef() { return m_RefCount.fetch_add(1) + 1; }
    // Never below 0: an unbalanced release would otherwise pin the resource against every trim.
    // Returns the count after the drop, or -1 when there was no reference to drop.
    int32_t DropRef() {
        int32_t count = m_RefCount.load();
        while (count > 0)
            if (m_RefCount.compare_exchange_weak(count, count - 1)) return count - 1;
        return -1;
    }
    int32_t GetRefCount() const { return m_RefCount.load(); }

    int64_t GetLastAccess() const { return m_LastAccess.load(); }
    void SetLastAccess(int64_t seconds) { m_LastAccess.store(seconds); }

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    ResHandle GetHandle() const { return m_Handle; }
    void SetHandle(ResHandle handle) { m_Handle = handle; }
    int GetLoadState() const { return m_LoadState.load(); }
    void SetLoadState(int state) { m_LoadState.store(state); }

    std::recursive_mutex& GetLock() { return m_Lock; }

    // Resources alive in the process.
    static int LiveCount() { return s_Live.load(); }

    static constexpr uint32_t kMaxFileSize = 0x3200000;

protected:
    std::recursive_mutex m_Lock;

private:
    std::atomic<int> m_LoadState{1};
    std::atomic<int32_t> m_RefCount{0};
    std::atomic<int64_t> m_LastAccess{0};
    std::string m_Name;
    ResHandle m_Handle{0xFFFFFFFF, 0xFFFFFFFF};
    std::atomic<uint32_t> m_Size{0};

    static std::atomic<int> s_Live;
};
