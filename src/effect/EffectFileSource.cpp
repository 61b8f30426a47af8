/*
 * Loads a whole file or a caller's bytes into one buffer and hands it out front to back through a
 * single read position. Both readers cut a request down to what remains, so running past the end
 * gives a short count, not an error. Opening a file starts again at its beginning.
 */
#include "effect/EffectFileSource.h"

#include <cstdio>
#include <cstring>

EffectFileSource::EffectFileSource(const void* data, size_t size) {
    if (data && size)
        m_Bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
}

bool EffectFileSource::Open(const std::string& hostPath) {
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file) return false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return false;
    // Reached only after a complete read, so a failed open leaves the earlier bytes and position
    // as they were.
    m_Bytes = std::move(bytes);
    m_Pos = 0;
    return true;
}

size_t EffectFileSource::ReadRecord(void* out, size_t size) {
    // With 10 bytes left, a 16-byte record gets those 10, then 6 zeros, and 10 is returned.
    std::memset(out, 0, size);
    const size_t n = size < Remaining() ? size : Remaining();
    if (n) std::memcpy(out, m_Bytes.data() + m_Pos, n);
    m_Pos += n;
    return n;
}

size_t EffectFileSource::ReadBlock(std::vector<uint8_t>* out, size_t size) {
    const size_t n = size < Remaining() ? size : Remaining();
    out->assign(m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Pos),
                m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Pos + n));
    m_Pos += n;
    return n;
}
