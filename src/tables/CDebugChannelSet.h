#pragma once
// Numbered debug channels that internal builds switch from the chat line; game code asks whether a
// channel is on. Built from the login reply's version key; for a public version nothing is ever on.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CDebugChannelSet {
public:
    explicit CDebugChannelSet(std::string versionKey);

    // The process-wide set, null before the first login reply.
    static CDebugChannelSet* GetInstance();
    // Replaces the process-wide set with one for this version key (null key: none).
    static void Rebuild(const std::string* versionKey);
    // Whether the process-wide set has the channel on; false without a set.
    static bool IsChannelOn(int32_t id);

    bool IsInternalVersion() const;
    void BuildKeywords();
    // A chat line that is no chat command: a keyword toggles its channel, keyword 0 lists them.
    void ToggleChannel(const std::string& text);
    void SetChannel(int32_t id, const std::string& text) { m_Channels[id] = text; }
    void ListChannels() const;
    bool IsEnabled(int32_t id) const;

    const std::string& GetVersionKey() const { return m_VersionKey; }
    const std::map<std::string, int32_t>& GetKeywords() const { return m_Keywords; }

private:
    std::string m_VersionKey;
    std::map<std::string, int32_t> m_Keywords;
    std::map<int32_t, std::string> m_Channels;
};
