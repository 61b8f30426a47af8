#pragma once
// Bounds-checked little-endian reading and writing of file and message bytes.
// A read past the end fails, leaves the output zeroed and makes the reader fail for good,
// so a caller may read a whole record and check Ok() once.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(size) {}
    explicit ByteReader(std::string_view bytes) : ByteReader(bytes.data(), bytes.size()) {}

    bool Ok() const { return m_Ok; }
    size_t Position() const { return m_Pos; }
    size_t Size() const { return m_Size; }
    size_t Remaining() const { return m_Size - m_Pos; }
    const uint8_t* Data() const { return m_Data; }
    const uint8_t* Current() const { return m_Data + m_Pos; }

    bool Seek(size_t pos) {
        if (pos > m_Size) return Fail();
        m_Pos = pos;
        return true;
    }
    bool Skip(size_t n) {
        if (n > Remaining()) return Fail();
        m_Pos += n;
        return true;
    }
    bool ReadBytes(void* out, size_t n) {
        if (n > Remaining()) {
            if (n) std::memset(out, 0, n);
            return Fail();
        }
        if (n) std::memcpy(out, m_Data + m_Pos, n);
        m_Pos += n;
        return true;
    }

    uint8_t U8() { return Get<uint8_t>(); }
    int8_t I8() { return Get<int8_t>(); }
    uint16_t U16() { return Get<uint16_t>(); }
    int16_t I16() { return Get<int16_t>(); }
    uint32_t U32() { return Get<uint32_t>(); }
    int32_t I32() { return Get<int32_t>(); }
    uint64_t U64() { return Get<uint64_t>(); }
    int64_t I64() { return Get<int64_t>(); }
    float F32() {
        uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    double F64() {
        uint64_t bits = U64();
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }

    // A fixed-size text field: the bytes up to the first NUL (or the whole field when it has none).
    std::string FixedString(size_t fieldSize) {
        if (fieldSize > Remaining()) {
            Fail();
            return {};
        }
        const char* p = reinterpret_cast<const char*>(m_Data + m_Pos);
        size_t len = strnlen(p, fieldSize);
        m_Pos += fieldSize;
        return std::string(p, len);
    }
    // A NUL-terminated text of at most maxLen bytes; fails when no NUL comes in time.
    bool CString(std::string& out, size_t maxLen = SIZE_MAX) {
        const char* p = reinterpret_cast<const char*>(m_Data + m_Pos);
        size_t limit = Remaining() < maxLen ? Remaining() : maxLen;
        size_t len = strnlen(p, limit);
        if (len == limit) return Fail();
        out.assign(p, len);
        m_Pos += len + 1;
        return true;
    }
    // A 32-bit signed length, then that many bytes; a negative or too-long length fails.
    bool LengthString(std::string& out, size_t maxLen = SIZE_MAX) {
        int32_t len = I32();
        if (!m_Ok || len < 0 || static_cast<size_t>(len) > maxLen || static_cast<size_t>(len) > Remaining())
            return Fail();
        out.assign(reinterpret_cast<const char*>(m_Data + m_Pos), static_cast<size_t>(len));
        m_Pos += static_cast<size_t>(len);
        return true;
    }

    template <typename T>
    T Get() {
        static_assert(std::is_integral_v<T>);
        if (sizeof(T) > Remaining()) {
            Fail();
            return T{};
        }
        using U = std::make_unsigned_t<T>;
        U v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // The host's order is the file's: one load instead of a byte loop.
            std::memcpy(&v, m_Data + m_Pos, sizeof(T));
        } else {
            for (size_t i = 0; i < sizeof(T); ++i)
                v |= static_cast<U>(static_cast<U>(m_Data[m_Pos + i]) << (8 * i));
        }
        m_Pos += sizeof(T);
        return static_cast<T>(v);
    }

    bool Fail() {
        m_Ok = false;
        return false;
    }

private:
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Pos = 0;
    bool m_Ok = true;
};

// Little-endian writer into a growing byte buffer (file writers, message bodies, test fixtures).
class ByteWriter {
public:
    const std::vector<uint8_t>& Bytes() const { return m_Buf; }
    std::vector<uint8_t>& Bytes() { return m_Buf; }
    std::string Str() const { return std::string(m_Buf.begin(), m_Buf.end()); }
    size_t Size() const { return m_Buf.size(); }

    ByteWriter& U8(uint8_t v) { return Put(v); }
    ByteWriter& I8(int8_t v) { return Put(v); }
    ByteWriter& U16(uint16_t v) { return Put(v); }
    ByteWriter& I16(int16_t v) { return Put(v); }
    ByteWriter& U32(uint32_t v) { return Put(v); }
    ByteWriter& I32(int32_t v) { return Put(v); }
    ByteWriter& U64(uint64_t v) { return Put(v); }
    ByteWriter& I64(int64_t v) { return Put(v); }
    ByteWriter& F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    ByteWriter& F64(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        return U64(bits);
    }
    ByteWriter& Bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        m_Buf.insert(m_Buf.end(), b, b + n);
        return *this;
    }
    ByteWriter& Zeros(size_t n) {
        m_Buf.insert(m_Buf.end(), n, 0);
        return *this;
    }
    // Text in a fixed-size field, cut to fieldSize - 1 bytes and NUL-padded.
    ByteWriter& FixedString(std::string_view s, size_t fieldSize) {
        size_t n = s.size() < fieldSize ? s.size() : (fieldSize ? fieldSize - 1 : 0);
        Bytes(s.data(), n);
        return Zeros(fieldSize - n);
    }
    ByteWriter& CString(std::string_view s) {
        Bytes(s.data(), s.size());
        return U8(0);
    }
    ByteWriter& LengthString(std::string_view s) {
        I32(static_cast<int32_t>(s.size()));
        return Bytes(s.data(), s.size());
    }

    template <typename T>
    ByteWriter& Put(T v) {
        using U = std::make_unsigned_t<T>;
        U u = static_cast<U>(v);
        for (size_t i = 0; i < sizeof(T); ++i) m_Buf.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }

private:
    std::vector<uint8_t> m_Buf;
};
