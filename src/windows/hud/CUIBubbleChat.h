#pragma once
// A speaking player's chat bubble: the speaker's serial, the chat kind, the size class of its text
// (which bubble frame fits it), the text and how long it has been shown.
#include <cstdint>
#include <string>

class CUIBubbleChat {
public:
    void Set(int32_t playerSerial, int16_t chatKind, int16_t sizeClass, const std::string& text) {
        m_PlayerSerial = playerSerial;
        m_ChatKind = chatKind;
        m_SizeClass = sizeClass;
        m_Text = text;
        m_Age = 0.0f;
    }

    int32_t m_PlayerSerial = 0;
    int16_t m_ChatKind = 0;
    int16_t m_SizeClass = 0;
    std::string m_Text;
    float m_Age = 0.0f;
};
