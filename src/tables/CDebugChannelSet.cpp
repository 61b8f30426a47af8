/*
 * Keeps the process-wide set of debug channels that chat keywords switch on and off. Rebuild makes
 * the set from a version key, and the constructor fills the keyword map from consecutive entries
 * of the text table, provided the version is internal. ToggleChannel turns a typed keyword into a
 * channel number, and IsChannelOn answers from the channels switched on so far. The text table has
 * to exist when the set is built, or the set knows no keywords.
 */
#include "tables/CDebugChannelSet.h"

#include "core/ServiceHub.h"
#include "tables/CTextTable.h"

namespace {

constexpr const char* kInternalVersions[] = {"ZV_9.9.9.9", "ZV_6.6.6.6", "ZV_7.0.0.0", "ZV_7.7.7.7",
                                             "ZV_8.8.8.8", "ZV_9.0.0.0", "ZV_8.0.0.0"};
// Channel id is added to this number: ids 0 to 3 take texts 1905270 to 1905273.
constexpr int32_t kFirstKeywordText = 1905270;
constexpr int32_t kChannelCount = 4;
constexpr int kDebugLineKind = 0;

std::unique_ptr<CDebugChannelSet>& DebugChannelSetInstance() {
    static std::unique_ptr<CDebugChannelSet> instance;
    return instance;
}

}  // namespace

CDebugChannelSet::CDebugChannelSet(std::string versionKey) : m_VersionKey(std::move(versionKey)) {
    BuildKeywords();
}

CDebugChannelSet* CDebugChannelSet::GetInstance() {
    return DebugChannelSetInstance().get();
}

void CDebugChannelSet::Rebuild(const std::string* versionKey) {
    std::unique_ptr<CDebugChannelSet>& instance = DebugChannelSetInstance();
    if (!versionKey) {
        instance.reset();
        return;
    }
    auto next = std::make_unique<CDebugChannelSet>(*versionKey);
    // A later login keeps the channels switched on: they stay on until toggled off.
    if (instance) next->m_Channels = instance->m_Channels;
    instance = std::move(next);
}

bool CDebugChannelSet::IsChannelOn(int32_t id) {
    const CDebugChannelSet* set = GetInstance();
    return set && set->IsEnabled(id);
}

bool CDebugChannelSet::IsInternalVersion() const {
    for (const char* tag : kInternalVersions)
        if (m_VersionKey == tag) return true;
    return false;
}

void CDebugChannelSet::BuildKeywords() {
    if (!IsInternalVersion() || !g_pTextTable) return;
    for (int32_t id = 0; id < kChannelCount; ++id) {
        const char* text = g_pTextTable->GetText(kFirstKeywordText + id);
        // Blank texts are skipped, so an empty chat line matches no keyword. If two texts are
        // equal, the higher id wins.
        if (text && *text) m_Keywords[text] = id;
    }
}

void CDebugChannelSet::ToggleChannel(const std::string& text) {
    if (!IsInternalVersion()) return;
    auto keyword = m_Keywords.find(text);
    if (keyword == m_Keywords.end()) return;
    const int32_t id = keyword->second;
    if (id == 0) return ListChannels();
    // The erase both tests and switches off: it returns 1 for a channel that was on and 0 for one
    // that must now be switched on.
    if (m_Channels.erase(id)) {
        Services().Chat().AddSystemMessage((text + " CANCEL").c_str(), kDebugLineKind);
    } else {
        SetChannel(id, text);
        Services().Chat().AddSystemMessage((text + " OK").c_str(), kDebugLineKind);
    }
}

void CDebugChannelSet::ListChannels() const {
    for (const auto& [id, text] : m_Channels)
        Services().Chat().AddSystemMessage(text.c_str(), kDebugLineKind);
}

bool CDebugChannelSet::IsEnabled(int32_t id) const {
    // Rebuild copies the channels whatever the new version is, so the version is tested here too:
    // copied channels stay stored but read as off under a public version.
    return IsInternalVersion() && m_Channels.count(id) != 0;
}
