#pragma once
// The engine's error record. Constructing one formats the full description and posts it as a
// bug report, so a site that only needs the report builds the object and lets it go.
#include <cstdint>
#include <string>
#include <string_view>

class HalixException {
public:
    HalixException(int32_t number, std::string_view description, std::string_view function,
                   std::string_view file, int32_t line);
    HalixException(int32_t number, std::string_view description, std::string_view function);
    // Copies do not report again.
    HalixException(const HalixException&) = default;
    HalixException& operator=(const HalixException&) = default;
    ~HalixException() = default;

    void Copy(const HalixException& other) { *this = other; }
    std::string GetFullDescription() const;

    int32_t GetLine() const { return m_Line; }
    int32_t GetNumber() const { return m_Number; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetFunction() const { return m_Function; }
    const std::string& GetFile() const { return m_File; }

private:
    int32_t m_Line = 0;
    int32_t m_Number = 0;
    std::string m_Description;
    std::string m_Function;
    std::string m_File;
};
