/*
 * Keeps a list of timed announcements, oldest first, and paints them centred with a fade.
 * AddMessage stamps the start time, Update drops what has outlived its time, and Draw works out
 * the fade from the same clock, so the three agree on a message's age without a counter per
 * message.
 */
#include "windows/hud/CGuildMsgDisplayer.h"

#include <algorithm>

#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "ui/FontClass.h"
#include "ui/UIScreen.h"
#include "windows/hud/NoticeFade.h"

namespace {

constexpr int kGuildMsgAlignKey = 3;
constexpr int kGuildMsgLayer = 3;
// Pixels by which neighbouring lines overlap.
constexpr int kGuildMsgOverlap = 3;

float GuildMsgNow() {
    return static_cast<float>(GetPerformanceTime());
}

}  // namespace

const char* CGuildMsgDisplayer::MusicForKind(int32_t kind) {
    switch (kind) {
        case 0:
        case 1:
            return "guildwar_01.mp3";
        case 2:
            return "guildwar_02.mp3";
        case 3:
            return "guildwar_03.mp3";
        case 4:
            return "guildwar_04.mp3";
        // An unknown kind plays no music, but AddMessage still shows its text.
        default:
            return nullptr;
    }
}

void CGuildMsgDisplayer::AddMessage(const std::string& text, int32_t kind) {
    // Making room before the append keeps the list at kMaxMessages or fewer.
    if (m_Messages.size() >= kMaxMessages) m_Messages.erase(m_Messages.begin());
    auto message = std::make_unique<Message>();
    message->text = text;
    message->startTime = GuildMsgNow();
    m_Messages.push_back(std::move(message));
    if (const char* music = MusicForKind(kind)) Services().Sound().PlayMusic(music, false, 0.0f);
}

// The elapsed time is not used; age comes from the clock, so messages also expire while drawing is
// disabled.
void CGuildMsgDisplayer::Update(float) {
    const float now = GuildMsgNow();
    const float lifetime = m_Lifetime;
    std::erase_if(m_Messages, [now, lifetime](const std::unique_ptr<Message>& m) {
        return now - m->startTime > lifetime;
    });
}

void CGuildMsgDisplayer::Draw() {
    FontClass* fonts = FontClass::GetInstance();
    if (!m_bEnabled || m_Messages.empty() || !fonts) return;
    const float now = GuildMsgNow();
    int y = g_UIScreenHeight / 5;
    // Newest first, so it takes the lowest place and older ones go above it.
    for (auto it = m_Messages.rbegin(); it != m_Messages.rend(); ++it) {
        const Message& message = **it;
        SIZE size{};
        // A text that cannot be measured is passed over and takes up no room.
        if (!fonts->MeasureText(message.text.c_str(), &size, kFont)) continue;
        RECT rect{};
        rect.left = (g_UIScreenWidth - size.cx) / 2;
        rect.top = y;
        rect.right = rect.left + size.cx;
        rect.bottom = y + size.cy;
        const float age = now - message.startTime;
        int alpha = 0;
        uint32_t effect = 0;
        // With a lifetime of 8 seconds, ages below 7 use the fade-in curve and an outline; from 7
        // on the text fades out without one.
        if (age < m_Lifetime - 1.0f) {
            alpha = noticefade::FadeInAlpha(age);
            effect = FontClass::kDrawOutline;
        } else {
            alpha = noticefade::FadeOutAlpha(m_Lifetime, age);
        }
        // Replaces the alpha byte and keeps the colour: 0xFFFFFF00 at alpha 128 becomes
        // 0x80FFFF00.
        const uint32_t colour = (message.colour & 0x00FFFFFF) | static_cast<uint32_t>(alpha & 0xFF) << 24;
        fonts->DrawTextInRect(kFont, rect, kGuildMsgAlignKey, colour, kGuildMsgLayer, effect,
                              message.text.c_str());
        // Moves up by the text height less the overlap: from 216 with a height of 20 the next top
        // is 199.
        y = y + kGuildMsgOverlap - size.cy;
        // Older messages would lie higher still, so the loop can end here.
        if (y < 0) break;
    }
}
