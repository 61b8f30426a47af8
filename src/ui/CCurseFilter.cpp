/*
 * Loads a scrambled word list into a trie and masks the listed words in texts passed to Check.
 * Load decodes the bytes, splits them into words and inserts these as UTF-16; Check converts a
 * text the same way, scans it and writes it back only when something was masked. The scan keeps
 * its position, matched places and buffers in the root node, so one lock covers loading, code page
 * changes and checks.
 */
#include "ui/CCurseFilter.h"

#include <cstdio>
#include <cstring>

#include "platform/ime/Imm.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Paths.h"

namespace {

std::vector<uint16_t> CurseTextToUtf16(const std::string& text, UINT codePage) {
    UINT page = codePage ? codePage : win32::GetACP();
    return ime::CodePageToUtf16(text, page);
}

}  // namespace

bool CCurseMap::IsSeparator(uint16_t c) {
    switch (c) {
        case 9:
        case 10:
        case ' ':
        case '+':
        case ',':
        case '-':
        case '.':
        case ':':
        case '^':
        case '_':
            return true;
        default:
            return false;
    }
}

CCurseMap* CCurseMap::Child(uint16_t c) const {
    auto it = m_Children.find(c);
    return it == m_Children.end() ? nullptr : it->second.get();
}

void CCurseMap::AddWord(const std::string& word) {
    std::vector<uint16_t> chars = CurseTextToUtf16(word, m_CodePage);
    Insert(chars.data(), static_cast<int>(chars.size()));
}

// Words with a common beginning share nodes. The end mark lets "ab" match although "abc" continues
// below it. A single unit gets no mark, so it is masked only while its node has no children.
void CCurseMap::Insert(const uint16_t* chars, int count) {
    if (count < 0 || (count > 0 && !chars)) return;
    CCurseMap* node = this;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CCurseMap>& child = node->m_Children[chars[i]];
        if (!child) child = std::make_unique<CCurseMap>();
        node = child.get();
    }
    if (count >= 2) node->m_WordEnd = 1;
}

int CCurseMap::Find(const std::string& text) {
    m_Text = CurseTextToUtf16(text, m_CodePage);
    m_Positions.clear();
    return Scan(static_cast<int>(m_Text.size()));
}

// The text's terminator stands at the length.
uint16_t CCurseMap::At(int position) const {
    return position >= 0 && position < m_Length ? m_Text[static_cast<size_t>(position)] : 0;
}

// A separator cannot start a match. After a failed match the step back and the increment below
// cancel out, so the scan resumes at the character that broke it: with "xyz" and "ab" listed,
// "xab" fails at index 1 and restarts there.
int CCurseMap::Scan(int count) {
    m_Replaced = 0;
    m_Length = count;
    m_Position = 0;
    while (m_Position < m_Length) {
        uint16_t c = At(m_Position);
        CCurseMap* node = IsSeparator(c) ? nullptr : Child(c);
        if (node) {
            m_Positions.push_back(m_Position);
            if (node->IsLeaf()) MaskMatched();
            if (MatchRest(node)) {
                MaskMatched();
            } else {
                m_Positions.clear();
                --m_Position;
            }
        }
        ++m_Position;
    }
    return m_Replaced;
}

// Follows the trie from the first matched unit, skipping separators and noting the places of
// letters only, so "a-b" becomes "?-?" for the word "ab".
bool CCurseMap::MatchRest(CCurseMap* node) {
    CCurseMap* current = nullptr;
    while (m_Position < m_Length) {
        uint16_t c = At(++m_Position);
        if (IsSeparator(c)) continue;
        current = node->Child(c);
        if (!current) return false;
        m_Positions.push_back(m_Position);
        break;
    }
    if (!current || m_Position == m_Length) return false;
    if (current->IsLeaf()) return true;
    while (m_Position < m_Length) {
        // This may read the terminator at the length. It has no child, so a word ending the text
        // is still decided by its end mark: "ab" matches at the end even when "abc" is listed too.
        uint16_t c = At(++m_Position);
        if (IsSeparator(c)) continue;
        CCurseMap* child = current->Child(c);
        if (!child) return current->m_WordEnd != 0;
        m_Positions.push_back(m_Position);
        current = child;
        if (current->IsLeaf()) return true;
    }
    return false;
}

void CCurseMap::MaskMatched() {
    m_Replaced = 1;
    for (int position : m_Positions)
        if (position >= 0 && position < static_cast<int>(m_Text.size()))
            m_Text[static_cast<size_t>(position)] = '?';
    m_Positions.clear();
}

// Converts only after a Find that returned 1; otherwise the result of an earlier conversion comes
// back.
const std::string& CCurseMap::GetText() {
    if (m_Replaced) {
        UINT page = m_CodePage ? m_CodePage : win32::GetACP();
        m_NarrowText = ime::Utf16ToCodePage(m_Text.data(), m_Text.size(), page);
    }
    return m_NarrowText;
}

CCurseFilter::CCurseFilter() {
    s_pInstance = this;
}

CCurseFilter::~CCurseFilter() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Words already in the trie stay as they were converted, so the page must be set before Load to
// apply to the list.
void CCurseFilter::SetCodePage(UINT codePage) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_CodePage = codePage;
    if (m_pRoot) m_pRoot->SetCodePage(codePage);
}

void CCurseFilter::Unscramble(char* bytes, size_t size) {
    // Decoding stops at a stored zero byte. Stored 0x9C gives 0x61, and 0x05 wraps round to 0xCA.
    for (size_t i = 0; i < size && bytes[i] != 0; ++i)
        if (bytes[i] != '\r') bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) - kScrambleShift);
}

int CCurseFilter::Load(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Path = path;
    m_Loaded = 0;
    m_pRoot = std::make_unique<CCurseMap>();
    m_pRoot->SetCodePage(m_CodePage);

    FILE* file = win32::OpenRegularFile(path);
    if (file) {
        std::string data;
        char block[4096];
        size_t got;
        while ((got = std::fread(block, 1, sizeof(block), file)) > 0) data.append(block, got);
        bool failed = std::ferror(file) != 0;
        std::fclose(file);
        // The new root is already in place here, so after an empty file Check finds nothing.
        if (data.empty() && !failed) return 0;
        Unscramble(data.data(), data.size());
        // Cuts the data at the first zero byte, whether stored as such or produced by decoding.
        data.resize(std::strlen(data.c_str()));
        size_t start = 0;
        while (start < data.size()) {
            size_t end = data.find_first_of(" ,\t\n\r", start);
            if (end == std::string::npos) end = data.size();
            // Neighbouring delimiters give an empty piece, which is skipped: "ab,,cd" yields two
            // words.
            if (end > start) m_pRoot->AddWord(data.substr(start, end - start));
            start = end + 1;
        }
    }
    m_Loaded = 1;
    return 1;
}

int CCurseFilter::Check(std::string& text) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_pRoot || !m_pRoot->Find(text)) return 0;
    text = m_pRoot->GetText();
    return 1;
}
