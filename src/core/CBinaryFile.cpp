/*
 * Reads and writes typed values over one owned C stream. Opening or attaching closes the stream
 * held before, and the typed calls go through Read and Write, which succeed only when every byte
 * was transferred. Strings are a length followed by bytes, and the fixed-size string readers all
 * build on ReadString.
 */
#include "core/CBinaryFile.h"

#include <cstring>

#include "core/ByteReader.h"
#include "platform/win32/Paths.h"

bool CBinaryFile::OpenRead(std::string_view path) {
    Close();
    m_File = win32::OpenFile(path, "rb");
    return m_File != nullptr;
}

bool CBinaryFile::OpenWrite(std::string_view path) {
    Close();
    m_File = win32::OpenFile(path, "wb");
    return m_File != nullptr;
}

// The stream passed in must not be the one already held, since Close runs first.
bool CBinaryFile::Attach(FILE* file) {
    Close();
    m_File = file;
    return m_File != nullptr;
}

bool CBinaryFile::Close() {
    // Cleared so that a second Close does not close a stream twice.
    const bool closed = !m_File || fclose(m_File) == 0;
    m_File = nullptr;
    return closed;
}

// Zero bytes succeed even from a null buffer, but the stream must be open.
bool CBinaryFile::Write(const void* buffer, size_t n) {
    if (!m_File || (!buffer && n)) return false;
    return n == 0 || fwrite(buffer, 1, n, m_File) == n;
}

bool CBinaryFile::WriteInt(int32_t value) {
    ByteWriter w;
    w.I32(value);
    return Write(w.Bytes().data(), 4);
}

// Higher bits are dropped: 70000 is stored as 4464, and -1 as FFFF, which ReadShort returns as -1.
bool CBinaryFile::WriteShort(int32_t value) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(value));
    return Write(w.Bytes().data(), 2);
}

bool CBinaryFile::WriteByte(int32_t value) {
    const uint8_t b = static_cast<uint8_t>(value);
    return Write(&b, 1);
}

bool CBinaryFile::WriteString(const char* text) {
    if (!text) return WriteInt(0);
    return WriteString(std::string(text));
}

// "abc" becomes the bytes 3, 0, 0, 0 and then the three letters. A text too long for the signed
// length is refused before anything is written.
bool CBinaryFile::WriteString(const std::string& text) {
    if (text.size() > INT32_MAX) return false;
    if (!WriteInt(static_cast<int32_t>(text.size()))) return false;
    return text.empty() || Write(text.data(), text.size());
}

bool CBinaryFile::Read(void* buffer, size_t n) {
    if (!m_File || (!buffer && n)) return false;
    return n == 0 || fread(buffer, 1, n, m_File) == n;
}

bool CBinaryFile::ReadInt(int32_t* value) {
    uint8_t b[4];
    if (!value || !Read(b, 4)) return false;
    *value = ByteReader(b, 4).I32();
    return true;
}

bool CBinaryFile::ReadShort(int16_t* value) {
    uint8_t b[2];
    if (!value || !Read(b, 2)) return false;
    *value = ByteReader(b, 2).I16();
    return true;
}

bool CBinaryFile::ReadByte(uint8_t* value) {
    uint8_t b = 0;
    if (!value || !Read(&b, 1)) return false;
    *value = b;
    return true;
}

// On failure *required tells the cases apart: 0 for a short read, a negative stored length, or the
// capacity needed. Bad arguments leave it untouched.
bool CBinaryFile::ReadString(char* buffer, int capacity, int* required) {
    if (!m_File || !buffer || !required || capacity <= 0) return false;
    off_t start = ftello(m_File);
    int32_t length = 0;
    if (!ReadInt(&length)) {
        *required = 0;
        return false;
    }
    if (length < 0) {
        *required = length;
        return false;
    }
    *required = length == INT32_MAX ? INT32_MAX : length + 1;
    // The terminator needs a byte as well: with a capacity of 256, length 255 fits, while 256
    // fails with 257 required. Seeking back to the length lets the caller retry with a larger
    // buffer.
    if (length >= capacity) {
        fseeko(m_File, start, SEEK_SET);
        return false;
    }
    if (length > 0 && !Read(buffer, static_cast<size_t>(length))) {
        *required = 0;
        return false;
    }
    buffer[length] = '\0';
    return true;
}

// Takes at most 1023 bytes, and the text ends at the first zero byte.
bool CBinaryFile::ReadStdString(std::string& out) {
    char buf[1024];
    int required = 0;
    if (!ReadString(buf, sizeof buf, &required)) return false;
    out.assign(buf);
    return true;
}

// The caller's buffer needs 256 bytes for the longest string, 255 bytes and the terminator.
bool CBinaryFile::ReadString256(char* out256) {
    char buf[256];
    int required = 0;
    if (!out256 || !ReadString(buf, sizeof buf, &required)) return false;
    std::strcpy(out256, buf);
    return true;
}

bool CBinaryFile::ReadString256(std::string& out, int* required) {
    char buf[256];
    int needed = 0;
    const bool read = ReadString(buf, sizeof buf, &needed);
    if (required) *required = needed;
    if (!read) return false;
    out.assign(buf);  // up to the first zero byte
    return true;
}

// Measures by seeking to the end and then restores the position, so it can be called between
// reads. Failure gives 0, the same as an empty file.
long long CBinaryFile::GetFileSize() {
    if (!m_File) return 0;
    off_t here = ftello(m_File);
    if (here < 0 || fseeko(m_File, 0, SEEK_END) != 0) return 0;
    off_t end = ftello(m_File);
    fseeko(m_File, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<long long>(end);
}
