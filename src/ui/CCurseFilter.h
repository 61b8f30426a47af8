#pragma once
// The chat word filter: listed words in players' texts are masked.
// Minimal for now: no word list is read (Load answers true and lists nothing), so no text is masked;
// the filter's file format and matching come with the chat word filter issue.
#include <mutex>
#include <string>

class CCurseFilter {
public:
    CCurseFilter() = default;
    // False for a file that exists but cannot be used; a missing file is no failure.
    bool Load(const std::string& path);
    // True when a listed word was found; the text then comes back masked.
    bool Filter(std::string& text) const;
    const std::string& GetPath() const { return m_Path; }

private:
    mutable std::mutex m_Lock;
    std::string m_Path;
};
