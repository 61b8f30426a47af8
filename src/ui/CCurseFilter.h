#pragma once
// The chat word filter: listed words in players' texts are masked with '?', letter by letter, even when
// separators stand between the letters. The list is "\data\curse.cdf", a scrambled code-page text.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/WinDefs.h"

// A trie node over UTF-16 code units; the root also holds the state of the check under way. Texts of any
// length are checked: the buffers grow with the text.
class CCurseMap {
public:
    CCurseMap() = default;
    virtual ~CCurseMap() = default;
    CCurseMap(const CCurseMap&) = delete;
    CCurseMap& operator=(const CCurseMap&) = delete;

    static bool IsSeparator(uint16_t c);

    void SetCodePage(UINT codePage) { m_CodePage = codePage; }
    void AddWord(const std::string& word);
    void Insert(const uint16_t* chars, int count);
    // The replaced flag: 1 when the text had a listed word.
    int Find(const std::string& text);
    // The masked text in the code page.
    const std::string& GetText();

private:
    bool IsLeaf() const { return m_Children.empty(); }
    CCurseMap* Child(uint16_t c) const;
    uint16_t At(int position) const;
    int Scan(int count);
    bool MatchRest(CCurseMap* node);
    void MaskMatched();

    std::map<uint16_t, std::unique_ptr<CCurseMap>> m_Children;
    std::vector<int> m_Positions;
    std::vector<uint16_t> m_Text;
    std::string m_NarrowText;
    int m_WordEnd = 0;
    int m_Replaced = 0;
    int m_Position = 0;
    int m_Length = 0;
    UINT m_CodePage = 0;
};

class CCurseFilter {
public:
    // Stored bytes are the text's bytes plus this shift (mod 256); CR is stored as it is.
    static constexpr uint8_t kScrambleShift = 0x3B;

    CCurseFilter();
    virtual ~CCurseFilter();
    CCurseFilter(const CCurseFilter&) = delete;
    CCurseFilter& operator=(const CCurseFilter&) = delete;

    static CCurseFilter* GetInstance() { return s_pInstance; }

    // 1 after a load; a missing file gives an empty filter and counts as loaded. 0 for an empty file.
    int Load(const std::string& path);
    // 1 when a listed word was found; the text then comes back masked. 0 leaves it untouched.
    int Check(std::string& text);
    // The code page of the texts checked (0: the system's).
    void SetCodePage(UINT codePage);
    bool IsLoaded() const { return m_Loaded != 0; }
    const std::string& GetPath() const { return m_Path; }

    static void Unscramble(char* bytes, size_t size);

private:
    std::unique_ptr<CCurseMap> m_pRoot;
    int m_Loaded = 0;
    UINT m_CodePage = 0;
    std::string m_Path;
    std::mutex m_Lock;
    inline static CCurseFilter* s_pInstance = nullptr;
};
