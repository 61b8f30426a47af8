#pragma once
// An effect file in memory, read record by record as the runtime's buffered reads would: each record
// lands in a zero-filled buffer, so a short read leaves zeros.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class EffectFileSource {
public:
    EffectFileSource() = default;
    explicit EffectFileSource(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    EffectFileSource(const void* data, size_t size);

    // The whole file at a host path; false when it cannot be opened or read.
    bool Open(const std::string& hostPath);

    // Zero-fills out, copies up to size bytes; returns how many came from the file.
    size_t ReadRecord(void* out, size_t size);
    // Up to size bytes into out (resized to what was read).
    size_t ReadBlock(std::vector<uint8_t>* out, size_t size);
    size_t Remaining() const { return m_Bytes.size() - m_Pos; }
    bool AtEnd() const { return m_Pos >= m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Pos = 0;
};
