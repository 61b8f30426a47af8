#pragma once
// What the player-state messages change in the client: players' costume options and PvP events, the
// entities' state bytes, the local player's penalties (the timed restriction and the equip block live in
// its item slot manager, the mute in the chat windows), the game master's replies as chat lines and
// boxes, the server's clock (the timer and the watch), the kill-point window and the temple entrance.
#include <array>
#include <cstdint>
#include <string>

#include "net/messages/SocialMessageHooks.h"

class ClientPlayerState : public PlayerStateLink {
public:
    // The player's option word; its costume flag (bit 0x10) dresses the costume or the armour.
    bool SetCharOptions(uint32_t serialId, uint32_t optionWord) override;
    void OnPvPEvent(uint32_t playerId, uint32_t kind, const uint8_t* block, int size) override;
    void SetEntityStates(uint32_t typeWord, uint32_t id, uint8_t stateA, uint8_t stateB) override;
    void SetKillPoints(uint32_t kept, uint32_t a, uint32_t b, uint32_t c, uint32_t d) override;
    void SetKillRanking(const std::array<KillRankingSlot, 3>& slots) override;
    void ShowRankNotice(uint32_t rankedId, uint32_t namedId) override;
    void OnWaterTempleAnswer(uint8_t code) override;
    // The server's clock (0x1826) goes to the timer and the watch shows it at once, open or not.
    void SetServerTime(uint32_t time) override;
    // The scene's local player; empty while there is none.
    std::string LocalPlayerName() const override;
    void SetTimedPenalty(uint32_t minutes) override;
    void SetPenaltyFlag(bool set) override;
    void StartMute(uint32_t minutes) override;
    // The character information query's answer as chat lines (kind 12).
    void ShowCharacterInfo(const GmCharacterInfo& info) override;
    void ShowDemeritPoints(uint32_t points) override;
    void PrintChat(int32_t kind, const std::string& line) override;
    void ShowNoticeBox(const std::string& text, int32_t code) override;
    void SetPlayTimeNoticeFlag(bool set) override { m_PlayTimeNoticeFlag = set; }

private:
    // Set by a quiet play-time notice, cleared by a spoken one.
    bool m_PlayTimeNoticeFlag = false;
};
