#pragma once
// The terrain's static index buffers, all of one size, made once up front. The terrain takes and
// returns them under GetLock(); the pool itself takes the lock nowhere.
#include <mutex>
#include <vector>

class HalixD3DDevice;
class HalixStaticIndexBuffer;

class HalixIndexBufferPool {
public:
    static constexpr int kBufferCount = 1024;

    HalixIndexBufferPool(HalixD3DDevice* device, int capacity);
    ~HalixIndexBufferPool();
    HalixIndexBufferPool(const HalixIndexBufferPool&) = delete;
    HalixIndexBufferPool& operator=(const HalixIndexBufferPool&) = delete;

    std::vector<HalixStaticIndexBuffer*>& GetBuffers() { return m_Buffers; }
    std::mutex& GetLock() { return m_Lock; }
    int GetCapacity() const { return m_Capacity; }
    int GetCount() const { return m_Count; }

private:
    std::vector<HalixStaticIndexBuffer*> m_Buffers;
    std::mutex m_Lock;
    int m_Capacity;
    int m_Count = 0;
    HalixD3DDevice* m_Device;
};
