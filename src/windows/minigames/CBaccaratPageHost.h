#pragma once
// What the baccarat side pages (channel list, money booth, help) and the table's picture sheet need of
// the baccarat window (218) and of the baccarat game state. The window manager of 218 implements it;
// HasGameState() is false while the game state does not exist (the baccarat game is switched off), and
// every page then does nothing that needs it.
#include <cstdint>
#include <string>

class CBaccaratPageHost {
public:
    static constexpr int kChannels = 6;

    virtual ~CBaccaratPageHost() = default;

    // ---- window 218 ----
    // Closes window 218, makes page 0-3 current and opens it again.
    virtual void SwitchPage(int page) = 0;
    // The table page's chat gives the keyboard back to the main chat (when the table and its chat exist).
    virtual void RestoreMainChatInput() = 0;

    // ---- the game state ----
    virtual bool HasGameState() const = 0;
    virtual int64_t GetChips() const = 0;
    virtual int64_t GetMoney() const = 0;
    virtual void SetMoney(int64_t money) = 0;
    virtual int64_t GetDisplayAmount() const = 0;
    virtual bool IsReplyPending() const = 0;
    virtual void SetInGame(bool inGame) = 0;
    // Channel index 0-5; an index outside gives empty texts and zeros.
    virtual std::string GetChannelName(int index) const = 0;
    virtual std::string GetChannelDescription(int index) const = 0;
    virtual int32_t GetChannelValue(int index) const = 0;
    virtual int64_t GetChannelStake(int index) const = 0;
    virtual void SetChannel(int16_t index) = 0;
    // The name of the chosen channel; empty when none is chosen.
    virtual std::string GetChosenChannelName() const = 0;
    virtual void SetSelectedStake(int64_t stake) = 0;
    // The score of hand 0 (A) or 1 (B) of the round just dealt.
    virtual int16_t GetHandScore(int hand) const = 0;
    virtual void RequestEnterChannel() = 0;
    virtual void RequestMoneyToChips(int64_t amount) = 0;
    virtual void RequestChipsToMoney(int64_t amount) = 0;
    virtual void Reset() = 0;
    // The money booth's exchange reply (0x0304 while the card games do not own it): result, amount
    // changed, the player's money and chips.
    virtual void OnMoneyToChips(uint8_t result, int64_t amount, int64_t money, int64_t chips) = 0;

    // Window 218 when it hosts the baccarat pages.
    static CBaccaratPageHost* Find();
};
