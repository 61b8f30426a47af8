#pragma once
// What the message boxes' OK and Cancel do, by kind: the requests of the guild, server-notice, NPC
// menu, paid and item questions, and the operations of the windows that asked. The use boxes of the
// item slot manager (ItemUseBoxes) and the skill state window's cancel box install their own kinds;
// the invitation, trade and critical boxes answer through their own classes.
//
// Windows and subsystems outside the shell's reach are reached through MsgBoxAnswerHooks; an empty one
// logs its name and the answer does nothing more.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"

struct MsgBoxAnswerHooks {
    // The bank window (291, or 30 without feature 135): its NPC key and its pending amount for the
    // direction the box asks about (kind 44 or 45).
    Hook<std::function<bool(int32_t windowId, int32_t kind, HalixID2* bankKey, uint64_t* amount)>>
        bankPending{"MsgBoxAnswerHooks.bankPending"};
    // The trade search window (46) buys its chosen offer.
    Hook<std::function<void()>> confirmTradeSearch{"MsgBoxAnswerHooks.confirmTradeSearch"};
    // The composition window (36) confirms or cancels its current request.
    Hook<std::function<void()>> sendComposition{"MsgBoxAnswerHooks.sendComposition"};
    Hook<std::function<void()>> cancelComposition{"MsgBoxAnswerHooks.cancelComposition"};
    // The item slot manager's use-item being cast goes out first when a move lands in a dungeon (only
    // when it has neither its cast flag nor a request pending).
    Hook<std::function<void()>> sendCastUseItem{"MsgBoxAnswerHooks.sendCastUseItem"};
    // The quest system lists this quest entity.
    Hook<std::function<bool(int32_t entityId)>> hasQuestEntity{"MsgBoxAnswerHooks.hasQuestEntity"};
    // Window 349's own readiness check for a PvP entry.
    Hook<std::function<bool()>> killPointReady{"MsgBoxAnswerHooks.killPointReady"};
};

MsgBoxAnswerHooks& GetMsgBoxAnswerHooks();

// Sets the kinds' answers (once, from the composition root).
void InstallMsgBoxAnswers();
