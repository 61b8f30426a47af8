#pragma once
// A C stream over a loose file (never a pack) with 32-bit little-endian integers and
// length-prefixed strings: a 32-bit signed length, then the bytes, no terminator.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

class CBinaryFile {
public:
    CBinaryFile() = default;
    ~CBinaryFile() { Close(); }
    CBinaryFile(const CBinaryFile&) = delete;
    CBinaryFile& operator=(const CBinaryFile&) = delete;

    bool OpenRead(std::string_view path);
    bool OpenWrite(std::string_view path);
    // Takes over a stream opened elsewhere (one over memory); Close closes it. False for none.
    bool Attach(FILE* file);
    // False when the stream could not be finished (its last bytes may not be written).
    bool Close();
    bool IsOpen() const { return m_File != nullptr; }

    bool Write(const void* buffer, size_t n);
    bool WriteInt(int32_t value);
    // The low 16 or 8 bits.
    bool WriteShort(int32_t value);
    bool WriteByte(int32_t value);
    // Null is written as length 0.
    bool WriteString(const char* text);
    bool WriteString(const std::string& text);
    bool WriteStdString(const std::string& text) { return WriteString(text); }

    bool Read(void* buffer, size_t n);
    // A short read leaves *value as it was.
    bool ReadInt(int32_t* value);
    bool ReadShort(int16_t* value);
    bool ReadByte(uint8_t* value);
    // *required gets length + 1; a length that does not fit leaves the stream at the length field.
    bool ReadString(char* buffer, int capacity, int* required);
    // The same through a 1024-byte buffer; false leaves the text as it was.
    bool ReadStdString(std::string& out);
    // The same through a 256-byte buffer.
    bool ReadString256(char* out256);
    // required, when given, gets ReadString's: a negative length is the stored one (its four bytes read).
    bool ReadString256(std::string& out, int* required = nullptr);
    bool ReadStdString256(std::string& out, int* required = nullptr) { return ReadString256(out, required); }

    long long GetFileSize();

private:
    FILE* m_File = nullptr;
};
