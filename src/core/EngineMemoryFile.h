#pragma once
// A whole file loaded into a pooled buffer, with typed little-endian reads from a position.
// Failures are reported as engine exceptions and signalled by a false result.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct MemoryFileBlock {
    uint32_t capacity = 0;
    uint8_t* data = nullptr;
};

// Recycled read buffers shared by every loader thread. Blocks above 5 MB are never kept.
class MemoryFileBufferPool {
public:
    static constexpr uint32_t kKeptMaximum = 0x500000;

    MemoryFileBufferPool();
    ~MemoryFileBufferPool();
    MemoryFileBufferPool(const MemoryFileBufferPool&) = delete;
    MemoryFileBufferPool& operator=(const MemoryFileBufferPool&) = delete;

    static MemoryFileBufferPool& Instance();

    // The smallest free block of at least n bytes, else a new one of exactly n; null when out of memory.
    MemoryFileBlock* Acquire(size_t n);
    void Release(MemoryFileBlock* block);

    size_t FreeCount() const;
    std::vector<uint32_t> FreeCapacities() const;

private:
    static MemoryFileBlock* NewBlock(size_t n);
    static void DeleteBlock(MemoryFileBlock* block);

    mutable std::mutex m_Lock;
    std::vector<MemoryFileBlock*> m_Free;  // in the order they were returned
    uint32_t m_KeptMaximum = 0;
};

class EngineMemoryFile {
public:
    EngineMemoryFile() = default;
    virtual ~EngineMemoryFile();
    EngineMemoryFile(const EngineMemoryFile&) = delete;
    EngineMemoryFile& operator=(const EngineMemoryFile&) = delete;

    bool Load(const std::string& path);
    // A copy of bytes already read, as if they were the file at path (empty bytes fail as an empty file).
    bool LoadFromMemory(const void* data, size_t size, const std::string& path);
    void Close();

    bool IsEnd() const { return m_Pos >= m_Size; }
    bool Read(void* destination, int n);
    bool ReadInt(int32_t* value);
    bool ReadUInt(uint32_t* value);
    bool ReadFloat(float* value);
    bool ReadChar(char* value);
    bool ReadVector3(float* xyz);
    // A 32-bit signed length, then that many bytes. *required gets length + 1.
    bool ReadCString(char* buffer, int capacity, int* required);
    bool ReadString(std::string& out);

    const uint8_t* GetData() const { return m_Block ? m_Block->data : nullptr; }
    int GetSize() const { return m_Size; }
    int GetPosition() const { return m_Pos; }
    int Remaining() const { return m_Size - m_Pos; }
    bool Seek(int position);
    bool Skip(int n) { return Seek(m_Pos + n); }
    const std::string& GetPath() const { return m_Path; }

protected:
    void ReportInvalidFile(const std::string& message, int line);

private:
    void Report(int number, const std::string& description, const char* function, int line);
    bool CheckTarget(const void* target, const char* what, int line);

    MemoryFileBlock* m_Block = nullptr;
    int32_t m_Size = 0;
    int32_t m_Pos = 0;
    std::string m_Path;
};

// The engine's instance numbering (the model layer's render ids, HalixNextRenderId): adds 5 to a
// process-wide counter that starts at 1 and returns the sum; the sum 60,000 is handed out and the
// counter goes on from 10,000. Whole under concurrent callers.
int NextInstanceId();
// Tests only: the next number is start + 5.
void ResetInstanceIdsForTesting(int start = 1);
