/*
 * Reads WAVE files from a memory copy and writes new ones straight to disk. For reading, Open
 * loads the file, ReadFormat checks the RIFF header and copies the format block, and ResetFile
 * locates the sample data that GetData points to. For writing, Open lays down headers with
 * provisional sizes, Write appends samples, and Close goes back to fill in the sizes, so a file is
 * complete only after Close. m_Mode decides which of the two paths the shared methods take.
 */
#include "sound/WaveFileReader.h"

#include <cstring>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "platform/win32/Paths.h"

namespace {

// Packs the first letter into the lowest byte, so "RIFF" becomes 0x46464952 and PutU32 writes the
// letters in reading order.
constexpr uint32_t FourCC(const char (&s)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

constexpr uint32_t kRiff = FourCC("RIFF");
constexpr uint32_t kWave = FourCC("WAVE");
constexpr uint32_t kFmt = FourCC("fmt ");
constexpr uint32_t kFact = FourCC("fact");
constexpr uint32_t kData = FourCC("data");

bool ReadWholeFile(const char* name, std::vector<uint8_t>& out, bool& tooLarge) {
    tooLarge = false;
    FILE* file = win32::OpenRegularFile(name);
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    // Checked before the buffer is sized, so an oversized file costs no allocation; tooLarge lets
    // Open tell this case from a missing file.
    if (ok && static_cast<unsigned long>(size) > WaveFileReader::kMaxFileSize) {
        tooLarge = true;
        ok = false;
    }
    if (ok) {
        out.resize(static_cast<size_t>(size));
        // An empty file counts as read here and is turned down later by DescendFirst.
        ok = out.empty() || std::fread(out.data(), 1, out.size(), file) == out.size();
    }
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
}

// Writes the lowest byte first whatever the byte order of the host, as RIFF requires.
void PutU32(FILE* file, uint32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    std::fwrite(b, 1, 4, file);
}

}  // namespace

WaveFileReader::~WaveFileReader() {
    Close();
}

HRESULT WaveFileReader::Open(const char* name, const WAVEFORMATEX* format, int mode) {
    // Has to run before m_Mode changes, because Close uses the old mode to decide whether to free
    // the bytes or finish the file.
    Close();
    m_Mode = mode;
    m_FromMemory = false;
    m_DataSize = 0;
    if (mode == kRead) {
        if (!name) return E_INVALIDARG;
        m_Format.clear();
        bool tooLarge = false;
        if (!ReadWholeFile(name, m_Bytes, tooLarge)) {
            // There are no executable resources to fall back on: a name that is no file is a bad argument.
            if (!tooLarge) return E_INVALIDARG;
            ClientLogOnce("wave.toolarge", "wave: %s is larger than %zu bytes and is not read", name,
                          kMaxFileSize);
            return E_FAIL;
        }
        return OpenBytes();
    }

    if (!name || !format) return E_INVALIDARG;
    m_pFile = win32::OpenFile(name, "w+b");
    if (!m_pFile) return E_FAIL;
    m_Opened = true;
    if (HRESULT hr = WriteFormat(format); hr != S_OK) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
        m_Opened = false;
        return hr;
    }
    return ResetFile();
}

HRESULT WaveFileReader::OpenBytes() {
    // Set before parsing: ResetFile refuses an unopened reader, and Close would not free m_Bytes
    // without it.
    m_Opened = true;
    if (HRESULT hr = ReadFormat(); hr != S_OK) {
        Close();
        return hr;
    }
    HRESULT hr = ResetFile();
    if (hr != S_OK) {
        Close();
        return hr;
    }
    // ResetFile has by now replaced the format chunk in m_Chunk with the data chunk.
    m_DataSize = m_Chunk.size;
    return S_OK;
}

bool WaveFileReader::DescendFirst(WaveChunk& out) const {
    ByteReader in(m_Bytes.data(), m_Bytes.size());
    out.id = in.U32();
    out.size = in.U32();
    out.formType = in.U32();
    out.dataOffset = 8;
    // Fewer than 12 bytes end here, which also keeps the subtraction of 8 below from wrapping.
    if (!in.Ok()) return false;
    // The form type is part of the body, and the body must lie within the file.
    return out.size >= 4 && out.size <= m_Bytes.size() - 8;
}

// Walks neighbouring chunks from one header to the next without entering their bodies; from must
// be the start of a header, and out is untouched when nothing matches.
bool WaveFileReader::FindChunk(size_t from, size_t end, uint32_t id, WaveChunk& out) const {
    if (end > m_Bytes.size()) return false;
    ByteReader in(m_Bytes.data(), end);
    if (!in.Seek(from)) return false;
    while (in.Remaining() >= 8) {
        const uint32_t chunkId = in.U32();
        const uint32_t size = in.U32();
        // Tested before the id, so a wanted chunk that claims more bytes than its container holds
        // is not reported as found.
        if (size > in.Remaining()) return false;
        if (chunkId == id) {
            out.id = chunkId;
            out.size = size;
            out.formType = 0;
            out.dataOffset = in.Position();
            return true;
        }
        // Bodies of odd size are followed by a pad byte, which the last chunk may lack.
        size_t step = static_cast<size_t>(size) + (size & 1);
        // A body of 5 bytes takes a step of 6. If the pad byte is missing, no further chunk can
        // follow and the search is over.
        if (step > in.Remaining()) return false;
        in.Skip(step);
    }
    return false;
}

HRESULT WaveFileReader::ReadFormat() {
    m_Format.clear();
    WaveChunk riff;
    if (!DescendFirst(riff) || riff.id != kRiff || riff.formType != kWave) return E_FAIL;
    m_Riff = riff;
    // With a RIFF size of 36 the body covers offsets 8 to 44; the search begins at 12, past the
    // four bytes of the form type.
    const size_t riffEnd = riff.dataOffset + riff.size;
    WaveChunk fmt;
    if (!FindChunk(riff.dataOffset + 4, riffEnd, kFmt, fmt) || fmt.size < 16) return E_FAIL;

    ByteReader in(m_Bytes.data() + fmt.dataOffset, fmt.size);
    uint8_t common[16];
    in.ReadBytes(common, sizeof common);
    const uint16_t tag = static_cast<uint16_t>(common[0] | common[1] << 8);
    uint16_t extra = 0;
    // A non-PCM block without room for the extra count has no extra bytes.
    if (tag != kFormatPcm && in.Remaining() >= 2) extra = in.U16();
    if (extra > in.Remaining()) return E_FAIL;

    // The copy has room for cbSize even if the file's block ends without it: a 16-byte PCM block
    // gives 18 bytes, a block with 22 extra bytes gives 40. GetFormat relies on this minimum for
    // its cast.
    m_Format.assign(sizeof(WAVEFORMATEX) + extra, 0);
    std::memcpy(m_Format.data(), common, sizeof common);
    // cbSize sits at offset 16 of the packed structure, low byte first.
    m_Format[16] = static_cast<uint8_t>(extra);
    m_Format[17] = static_cast<uint8_t>(extra >> 8);
    if (extra && !in.ReadBytes(m_Format.data() + sizeof(WAVEFORMATEX), extra)) {
        m_Format.clear();
        return E_FAIL;
    }
    m_Chunk = fmt;
    return S_OK;
}

// Reading finds the data chunk again from the start of the RIFF body. Writing puts a data header
// at the current file position, so the format must already be written.
HRESULT WaveFileReader::ResetFile() {
    if (!m_Opened) return CO_E_NOTINITIALIZED;
    if (m_Mode == kRead) {
        WaveChunk data;
        if (!FindChunk(m_Riff.dataOffset + 4, m_Riff.dataOffset + m_Riff.size, kData, data)) return E_FAIL;
        m_Chunk = data;
        return S_OK;
    }
    if (!m_pFile) return CO_E_NOTINITIALIZED;
    if (!WriteChunkHeader(kData, 0)) return E_FAIL;
    // Steps back from the end of the header to its size field. With a PCM format the header ends
    // at 56, so the field is at 52.
    m_DataSizeAt = std::ftell(m_pFile) - 4;
    m_Written = 0;
    return S_OK;
}

bool WaveFileReader::WriteChunkHeader(uint32_t id, uint32_t size) {
    PutU32(m_pFile, id);
    PutU32(m_pFile, size);
    return !std::ferror(m_pFile);
}

HRESULT WaveFileReader::WriteFormat(const WAVEFORMATEX* format) {
    if (!m_pFile || !format) return E_FAIL;
    // PCM leaves out cbSize; other formats write it together with the extra bytes it counts.
    const size_t formatSize = format->wFormatTag == kFormatPcm ? 16 : sizeof(WAVEFORMATEX) + format->cbSize;
    if (!WriteChunkHeader(kRiff, 0)) return E_FAIL;
    PutU32(m_pFile, kWave);
    if (!WriteChunkHeader(kFmt, static_cast<uint32_t>(formatSize))) return E_FAIL;
    // The extra bytes follow the block in the caller's memory.
    std::fwrite(format, 1, formatSize, m_pFile);
    if (formatSize & 1) std::fputc(0, m_pFile);
    if (!WriteChunkHeader(kFact, 4)) return E_FAIL;
    m_FactAt = std::ftell(m_pFile);
    // Holds the place until Close writes over it at m_FactAt.
    PutU32(m_pFile, 0xFFFFFFFFu);
    return std::ferror(m_pFile) ? E_FAIL : S_OK;
}

size_t WaveFileReader::Write(const void* data, size_t size) {
    if (m_Mode == kRead || !m_pFile || !data) return 0;
    // Shortens the request so that the 32-bit m_Written cannot wrap; the caller sees the cut in
    // the returned count.
    if (size > 0xFFFFFFF0u - m_Written) size = 0xFFFFFFF0u - m_Written;
    const size_t written = std::fwrite(data, 1, size, m_pFile);
    m_Written += static_cast<uint32_t>(written);
    return written;
}

const uint8_t* WaveFileReader::GetData() const {
    // After ReadFormat alone m_Chunk still describes the format block, which must not be handed
    // out as samples.
    if (m_Mode != kRead || !m_Opened || m_Chunk.id != kData) return nullptr;
    return m_Bytes.data() + m_Chunk.dataOffset;
}

// With nothing open this returns an error code and changes nothing, so Open and the destructor can
// call it unconditionally. After reading, the format copy survives, but pointers from GetData are
// no longer valid.
HRESULT WaveFileReader::Close() {
    if (m_Mode == kRead) {
        if (!m_Opened) return CO_E_NOTINITIALIZED;
        m_Opened = false;
        m_Bytes.clear();
        m_Bytes.shrink_to_fit();
        m_Chunk = {};
        return S_OK;
    }
    if (!m_pFile) return CO_E_NOTINITIALIZED;
    HRESULT hr = S_OK;
    if (m_DataSizeAt >= 0) {
        // The pad byte goes in before the end is measured, so the RIFF size includes it and the
        // data size does not. Five sample bytes after a 56-byte header end at 62: data size 5,
        // RIFF size 54.
        if (m_Written & 1) std::fputc(0, m_pFile);
        const long end = std::ftell(m_pFile);
        std::fseek(m_pFile, m_DataSizeAt, SEEK_SET);
        PutU32(m_pFile, m_Written);
        std::fseek(m_pFile, 4, SEEK_SET);
        PutU32(m_pFile, static_cast<uint32_t>(end - 8));
    }
    if (m_FactAt >= 0) {
        std::fseek(m_pFile, m_FactAt, SEEK_SET);
        PutU32(m_pFile, 0);
    }
    if (std::ferror(m_pFile)) hr = E_FAIL;
    // fclose flushes buffered bytes, so a write can still fail here.
    if (std::fclose(m_pFile) != 0) hr = E_FAIL;
    m_pFile = nullptr;
    m_Opened = false;
    m_DataSizeAt = m_FactAt = -1;
    m_Written = 0;
    return hr;
}
