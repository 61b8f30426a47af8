#pragma once
// The engine's holder of one name string: the key of its name maps and the form in which type names
// reach the factories. Ordering is byte-wise and exact (a shorter string first on a common prefix).
#include <string>
#include <string_view>
#include <utility>

class EffectTypeName {
public:
    EffectTypeName() = default;
    explicit EffectTypeName(std::string text) : m_Text(std::move(text)) {}
    explicit EffectTypeName(const char* text) : m_Text(text ? text : "") {}
    explicit EffectTypeName(std::string_view text) : m_Text(text) {}
    EffectTypeName(const EffectTypeName&) = default;
    EffectTypeName(EffectTypeName&&) noexcept = default;
    EffectTypeName& operator=(const EffectTypeName&) = default;
    EffectTypeName& operator=(EffectTypeName&&) noexcept = default;
    virtual ~EffectTypeName() = default;

    const std::string& GetString() const { return m_Text; }
    const char* c_str() const { return m_Text.c_str(); }
    bool IsEmpty() const { return m_Text.empty(); }
    void SetString(std::string text) { m_Text = std::move(text); }

    // std::string compares through char_traits<char>, which orders bytes as unsigned values.
    friend bool operator<(const EffectTypeName& a, const EffectTypeName& b) { return a.m_Text < b.m_Text; }
    friend bool operator==(const EffectTypeName& a, const EffectTypeName& b) { return a.m_Text == b.m_Text; }
    friend bool operator==(const EffectTypeName& a, std::string_view b) { return a.m_Text == b; }

private:
    std::string m_Text;
};
