#pragma once
// Guild-war announcements stacked a fifth down the screen, the newest lowest, each shown for eight
// seconds; every announcement also switches to the guild-war music of its kind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGuildMsgDisplayer {
public:
    static constexpr float kLifetime = 8.0f;
    static constexpr uint32_t kColour = 0xFFFFFF00;
    static constexpr int kFont = 4;
    // Far more than fit on a screen; a flood drops the oldest.
    static constexpr size_t kMaxMessages = 64;

    struct Message {
        std::string text;
        uint32_t colour = kColour;
        float startTime = 0.0f;
    };

    CGuildMsgDisplayer() = default;
    virtual ~CGuildMsgDisplayer() = default;
    CGuildMsgDisplayer(const CGuildMsgDisplayer&) = delete;
    CGuildMsgDisplayer& operator=(const CGuildMsgDisplayer&) = delete;

    void AddMessage(const std::string& text, int32_t kind);
    void Update(float elapsedSeconds);
    void Draw();
    // The music of an announcement kind, or null.
    static const char* MusicForKind(int32_t kind);

    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    const std::vector<std::unique_ptr<Message>>& GetMessages() const { return m_Messages; }

private:
    std::vector<std::unique_ptr<Message>> m_Messages;
    bool m_bEnabled = true;
    float m_Lifetime = kLifetime;
};
