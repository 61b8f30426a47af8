/*
 * Reports a finished round by walking the seats of the rule object, writing a room log line for
 * each seat with a named result and handing the table a mark for that seat. Seat 0 also decides
 * which of the two sounds plays. The table pointer may be null, in which case the log and the
 * sound still work.
 */
#include "windows/minigames/CUICardGameWinLose.h"

#include <cstdio>
#include <string>

#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "ui/FontClass.h"
#include "windows/minigames/CCardGameRule.h"
#include "windows/minigames/CUICardGamePlay.h"

void CUICardGameWinLose::ShowResult(CCardGameRule* rule) {
    if (!rule) return;
    m_pRule = rule;
    // Text from the table is not a format: it goes in as it is.
    rule->AddRoomLog(GameText(19026), 15);
    for (int i = 0; i < CCardGameRule::kSeats; ++i) {
        // Results are looked up by the seat's key, so the log follows seat order. A seat without a
        // result, or with an empty name, gets neither line nor mark.
        const CardRoundResult* result = rule->FindResult(rule->m_Turns[i].key);
        if (!result || result->name.empty()) continue;
        const int64_t change = result->moneyChange;
        // The sign is printed separately, so the amount is made positive: -500 becomes 500.
        // Negating as unsigned avoids signed overflow.
        const uint64_t magnitude =
            change < 0 ? 0 - static_cast<uint64_t>(change) : static_cast<uint64_t>(change);
        std::string formatted;
        FontClass::FormatMoney(formatted, static_cast<int64_t>(magnitude));
        char line[1024];
        int32_t mark;
        if (!result->winner) {
            const std::string amount = change == 0 ? std::string() : "- " + formatted;
            std::snprintf(line, sizeof line, "[Loser][%u][%s] : %s", result->key.playerNumber,
                          result->name.c_str(), amount.c_str());
            rule->AddRoomLog(line, 13);
            if (i == 0) Services().Sound().PlayInterfaceSound("MiniCardGame\\b_youlose.wav");
            // A pending replay overrides the win or lose mark with 3 on both branches.
            mark = rule->m_ReplayPending ? 3 : 2;
        } else {
            const char* prefix = change > 0 ? "+ " : change == 0 ? " " : "- ";
            std::snprintf(line, sizeof line, "[winner][%u][%s] : %s%s", result->key.playerNumber,
                          result->name.c_str(), prefix, formatted.c_str());
            rule->AddRoomLog(line, 17);
            if (i == 0) Services().Sound().PlayInterfaceSound("MiniCardGame\\b_youwin.wav");
            mark = rule->m_ReplayPending ? 3 : 1;
        }
        if (m_pPlay) m_pPlay->SetResultMark(i, mark);
    }
    rule->AddRoomLog("------------------------------------", 15);
    if (m_pPlay) {
        m_pPlay->SetWinAnimation(true);
        m_pPlay->SetWinFrame(0);
    }
}
