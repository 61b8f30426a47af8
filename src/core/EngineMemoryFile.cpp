#include "core/EngineMemoryFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/ByteReader.h"
#include "core/GemFileSystem.h"
#include "core/HalixException.h"

namespace {
constexpr const char* kMemoryFileSource = "Actor/EngineMemoryFile";

std::string FormatFileFault(const char* fmt, const std::string& path, long long a = 0, long long b = 0,
                            long long c = 0) {
    char buf[1600];
    snprintf(buf, sizeof buf, fmt, path.c_str(), a, b, c);
    return buf;
}
}  // namespace

// ---- buffer pool ----

MemoryFileBufferPool::MemoryFileBufferPool() {
    m_KeptMaximum = kKeptMaximum;
    for (uint32_t size : {0x40000u, 0x100000u, 0x100000u, 0x500000u}) Release(NewBlock(size));
}

MemoryFileBufferPool::~MemoryFileBufferPool() {
    for (MemoryFileBlock* b : m_Free) DeleteBlock(b);
}

MemoryFileBufferPool& MemoryFileBufferPool::Instance() {
    static MemoryFileBufferPool pool;
    return pool;
}

MemoryFileBlock* MemoryFileBufferPool::NewBlock(size_t n) {
    if (n > 0xFFFFFFFFu) return nullptr;
    auto* block = new (std::nothrow) MemoryFileBlock;
    if (!block) return nullptr;
    block->capacity = static_cast<uint32_t>(n);
    block->data = new (std::nothrow) uint8_t[n ? n : 1];
    if (!block->data) {
        delete block;
        return nullptr;
    }
    return block;
}

void MemoryFileBufferPool::DeleteBlock(MemoryFileBlock* block) {
    if (!block) return;
    delete[] block->data;
    delete block;
}

MemoryFileBlock* MemoryFileBufferPool::Acquire(size_t n) {
    {
        std::lock_guard lock(m_Lock);
        size_t best = m_Free.size();
        for (size_t i = 0; i < m_Free.size(); ++i) {
            if (m_Free[i]->capacity >= n &&
                (best == m_Free.size() || m_Free[i]->capacity < m_Free[best]->capacity))
                best = i;
        }
        if (best != m_Free.size()) {
            MemoryFileBlock* block = m_Free[best];
            m_Free.erase(m_Free.begin() + static_cast<std::ptrdiff_t>(best));
            return block;
        }
    }
    return NewBlock(n);
}

void MemoryFileBufferPool::Release(MemoryFileBlock* block) {
    if (!block) return;
    if (block->capacity > m_KeptMaximum) {
        DeleteBlock(block);
        return;
    }
    std::lock_guard lock(m_Lock);
    m_Free.push_back(block);
}

size_t MemoryFileBufferPool::FreeCount() const {
    std::lock_guard lock(m_Lock);
    return m_Free.size();
}

std::vector<uint32_t> MemoryFileBufferPool::FreeCapacities() const {
    std::lock_guard lock(m_Lock);
    std::vector<uint32_t> out;
    for (const MemoryFileBlock* b : m_Free) out.push_back(b->capacity);
    return out;
}

// ---- memory file ----

EngineMemoryFile::~EngineMemoryFile() {
    Close();
}

void EngineMemoryFile::Report(int number, const std::string& description, const char* function, int line) {
    HalixException(number, description, function, kMemoryFileSource, line);
}

void EngineMemoryFile::ReportInvalidFile(const std::string& message, int line) {
    HalixException(4, message + " : " + m_Path, "Invalid File", kMemoryFileSource, line);
}

void EngineMemoryFile::Close() {
    MemoryFileBufferPool::Instance().Release(m_Block);
    m_Block = nullptr;
    m_Size = 0;
    m_Pos = 0;
}

bool EngineMemoryFile::Load(const std::string& path) {
    m_Path = path;
    Close();
    GemFileSystem& fs = GemFileSystem::Get();
    GemFileSystem::SetLastError(0);
    GemFile* file = fs.Open(path);
    if (!file) {
        Report(9,
               FormatFileFault("%s File open Failed %lld errorcode \n", path, GemFileSystem::GetLastError()),
               "file Load!", __LINE__);
        return false;
    }
    GemFileSystem::SetLastError(0);
    long long size = fs.GetSize(file);
    if (size <= 0) {
        Report(9, FormatFileFault("%s File size 0 %lld errorcode \n", path, GemFileSystem::GetLastError()),
               "file size!", __LINE__);
        fs.Close(file);
        return false;
    }
    // Sizes are 32-bit signed in the formats that read them.
    MemoryFileBlock* block =
        size <= INT32_MAX ? MemoryFileBufferPool::Instance().Acquire(static_cast<size_t>(size)) : nullptr;
    GemFileSystem::SetLastError(0);
    const bool read = block != nullptr && fs.Read(file, block->data, static_cast<size_t>(size));
    if (!read) {
        MemoryFileBufferPool::Instance().Release(block);
        Report(9, FormatFileFault("%s File Read Failed %lld errcode \n", path, GemFileSystem::GetLastError()),
               "file read!", __LINE__);
        fs.Close(file);
        return false;
    }
    m_Block = block;
    m_Size = static_cast<int32_t>(size);
    m_Pos = 0;
    if (!fs.Close(file)) {
        Report(9,
               FormatFileFault("%s File close Failed %lld errcode \n", path, GemFileSystem::GetLastError()),
               "file close!", __LINE__);
        return false;
    }
    return true;
}

bool EngineMemoryFile::LoadFromMemory(const void* data, size_t size, const std::string& path) {
    m_Path = path;
    Close();
    if (!data || size == 0) {
        Report(9, FormatFileFault("%s File size 0 %lld errorcode \n", path), "file size!", __LINE__);
        return false;
    }
    MemoryFileBlock* block = size <= INT32_MAX ? MemoryFileBufferPool::Instance().Acquire(size) : nullptr;
    if (!block) {
        Report(9, FormatFileFault("%s File Read Failed %lld errcode \n", path), "file read!", __LINE__);
        return false;
    }
    std::memcpy(block->data, data, size);
    m_Block = block;
    m_Size = static_cast<int32_t>(size);
    m_Pos = 0;
    return true;
}

bool EngineMemoryFile::CheckTarget(const void* target, const char* what, int line) {
    // Without a block the read goes on to fail on its bounds (the size is 0), reported as well.
    if (!m_Block) ReportInvalidFile("m_Buf is null", line);
    if (!target) {
        ReportInvalidFile(what, line);
        return false;
    }
    return true;
}

bool EngineMemoryFile::Read(void* destination, int n) {
    if (!CheckTarget(destination, "b is null", __LINE__)) return false;
    if (n <= 0) {
        Report(4, FormatFileFault("%s is 0 Byte to Read!", m_Path), "Byte To Read(BytesToRead<=0)", __LINE__);
        return false;
    }
    if (int64_t{m_Pos} + n > m_Size) {
        Report(4,
               FormatFileFault("%s is invalid file! m_ReadPos(%lld) ==>m_ReadPos(%lld) , ByteToRead(%lld)",
                               m_Path, m_Pos, int64_t{m_Pos} + n, n),
               "Byte To Read (m_ReadPos+BytesToRead>m_BufSize)", __LINE__);
        return false;
    }
    if (!m_Block) return false;
    std::memcpy(destination, m_Block->data + m_Pos, static_cast<size_t>(n));
    m_Pos += n;
    return true;
}

bool EngineMemoryFile::ReadInt(int32_t* value) {
    if (!CheckTarget(value, "pi is null", __LINE__)) return false;
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    *value = ByteReader(b, 4).I32();
    return true;
}

bool EngineMemoryFile::ReadUInt(uint32_t* value) {
    if (!CheckTarget(value, "pu is null", __LINE__)) return false;
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    *value = ByteReader(b, 4).U32();
    return true;
}

bool EngineMemoryFile::ReadFloat(float* value) {
    if (!CheckTarget(value, "pf is null", __LINE__)) return false;
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    *value = ByteReader(b, 4).F32();
    return true;
}

bool EngineMemoryFile::ReadChar(char* value) {
    if (!CheckTarget(value, "pi is null", __LINE__)) return false;
    return Read(value, 1);
}

bool EngineMemoryFile::ReadVector3(float* xyz) {
    if (!CheckTarget(xyz, "s is null", __LINE__)) return false;
    return ReadFloat(&xyz[0]) && ReadFloat(&xyz[1]) && ReadFloat(&xyz[2]);
}

bool EngineMemoryFile::ReadCString(char* buffer, int capacity, int* required) {
    bool ok = m_Block != nullptr;
    if (!CheckTarget(buffer, "s is null", __LINE__)) ok = false;
    if (capacity <= 0) {
        ReportInvalidFile("cb is invalid", __LINE__);
        ok = false;
    }
    if (!required) {
        ReportInvalidFile("pRequired is null", __LINE__);
        ok = false;
    }
    if (!ok) return false;

    const int32_t start = m_Pos;
    // Every failure leaves the position where it was.
    if (Remaining() < 4) {
        *required = 0;
        ReportInvalidFile("size is invalid", __LINE__);
        return false;
    }
    int32_t length = 0;
    ReadInt(&length);
    if (length < 0) {
        *required = length;
        m_Pos = start;
        ReportInvalidFile("size is negative", __LINE__);
        return false;
    }
    *required = length == INT32_MAX ? INT32_MAX : length + 1;
    if (length >= capacity) {
        m_Pos = start;
        ReportInvalidFile("buffer overflow", __LINE__);
        return false;
    }
    if (length >= 1 && !Read(buffer, length)) {
        *required = 0;
        m_Pos = start;
        ReportInvalidFile("read buffer overflow", __LINE__);
        return false;
    }
    buffer[length] = '\0';
    return true;
}

bool EngineMemoryFile::ReadString(std::string& out) {
    char buf[1024];
    int required = 0;
    if (!ReadCString(buf, sizeof buf, &required)) return false;
    // The text ends at its first zero byte, whatever the stored length says.
    out.assign(buf, strnlen(buf, static_cast<size_t>(required - 1)));
    return true;
}

bool EngineMemoryFile::Seek(int position) {
    if (position < 0 || position > m_Size) return false;
    m_Pos = position;
    return true;
}

namespace {
std::atomic<int32_t> g_InstanceCounter{1};
}

int NextInstanceId() {
    int32_t current = g_InstanceCounter.load();
    int32_t value = 0;
    do {
        value = static_cast<int32_t>(static_cast<uint32_t>(current) + 5u);
    } while (!g_InstanceCounter.compare_exchange_weak(current, value == 60000 ? 10000 : value));
    return value;
}

void ResetInstanceIdsForTesting(int start) {
    g_InstanceCounter.store(start);
}
