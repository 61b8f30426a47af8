#pragma once
// RIFF WAVE files: reading finds the format block and the "data" chunk; writing lays down the header of
// a new file whose sample bytes follow through Write. Reading works on the file's bytes in memory, every
// chunk checked against what holds it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/WinDefs.h"

#pragma pack(push, 1)
struct WAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);

// One chunk as found: its id, its body size, the form type of a RIFF chunk and where its body starts.
struct WaveChunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t formType = 0;
    size_t dataOffset = 0;
};

class WaveFileReader {
public:
    static constexpr int kRead = 1;
    static constexpr int kWrite = 2;
    static constexpr uint16_t kFormatPcm = 1;
    // Larger files are not read whole; the resource layer's own limit.
    static constexpr size_t kMaxFileSize = 0x3200000;

    WaveFileReader() = default;
    ~WaveFileReader();
    WaveFileReader(const WaveFileReader&) = delete;
    WaveFileReader& operator=(const WaveFileReader&) = delete;

    // mode 1 reads `name` (E_INVALIDARG when there is no such file, E_FAIL when it is not a WAVE file);
    // any other mode creates it and writes `format`'s header.
    HRESULT Open(const char* name, const WAVEFORMATEX* format, int mode);
    HRESULT ReadFormat();
    HRESULT ResetFile();
    HRESULT WriteFormat(const WAVEFORMATEX* format);
    // Writing: appends sample bytes to the "data" chunk; the count written.
    size_t Write(const void* data, size_t size);
    HRESULT Close();

    // The owned format block (18 bytes plus its extra bytes), null before a format was read.
    const WAVEFORMATEX* GetFormat() const {
        return m_Format.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(m_Format.data());
    }
    size_t GetFormatSize() const { return m_Format.size(); }
    const uint8_t* GetExtraBytes() const { return m_Format.size() > 18 ? m_Format.data() + 18 : nullptr; }
    uint32_t GetDataSize() const { return m_DataSize; }
    // The "data" chunk's bytes while reading; null when none was found.
    const uint8_t* GetData() const;
    bool IsOpen() const { return m_Opened; }
    bool IsReadingFromMemory() const { return m_FromMemory; }

private:
    HRESULT OpenBytes();
    bool DescendFirst(WaveChunk& out) const;
    bool FindChunk(size_t from, size_t end, uint32_t id, WaveChunk& out) const;
    bool WriteChunkHeader(uint32_t id, uint32_t size);

    std::vector<uint8_t> m_Format;
    bool m_Opened = false;
    int m_Mode = kRead;
    WaveChunk m_Chunk;
    WaveChunk m_Riff;
    uint32_t m_DataSize = 0;
    bool m_FromMemory = false;
    // Reading: the whole file. Writing: the open file and where the "data" chunk's size sits.
    std::vector<uint8_t> m_Bytes;
    FILE* m_pFile = nullptr;
    long m_DataSizeAt = -1;
    long m_FactAt = -1;
    uint32_t m_Written = 0;
};
