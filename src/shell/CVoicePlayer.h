#pragma once
// The client's voice clips: system voices by file name and the voices the text table links to texts.
// A clip does not start again before its own repeat delay has passed. Owned by the game client manager,
// which forwards its voice operations here.
#include <cstdint>
#include <map>
#include <string>

struct VoiceDelay {
    float interval = 0.0f;    // seconds
    float lastPlayed = 0.0f;  // elapsed time when last started; 0 = never
};

class CVoicePlayer {
public:
    static constexpr int kSystemVoiceFeature = 52;
    static constexpr int kMessageVoiceFeature = 65;
    static constexpr int kTextVoiceFeature = 96;
    static constexpr int kAllVoicesWaitFeature = 106;
    static constexpr int kSystemVoiceCount = 35;

    // name: "SystemVoice\sys_voiceNN.wav"; voicesOn: the manager's copy of the option. Channel or -1.
    int PlaySystemVoice(const char* name, bool voicesOn);
    // The voice of the text entry whose text equals `text`.
    int PlayMessageVoice(const char* text);
    // The voice of text `textId`.
    int PlayTextVoice(int32_t textId);

    void BuildSystemVoiceTable();
    void BuildMessageVoiceTable();

    const std::map<std::string, VoiceDelay>& GetSystemVoices() const { return m_SystemVoices; }
    const std::map<std::string, VoiceDelay>& GetMessageVoices() const { return m_MessageVoices; }

private:
    // The voice set the options choose (0 first file, 1 second), or -1 when message voices are off.
    static int ChosenVoiceSet(int feature);
    static float Now();
    static int Play(const std::string& name, VoiceDelay& delay);

    std::map<std::string, VoiceDelay> m_SystemVoices;
    std::map<std::string, VoiceDelay> m_MessageVoices;
    bool m_SystemBuilt = false;
    bool m_MessageBuilt = false;
};
