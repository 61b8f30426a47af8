// The quest messages and the login restore entries against a quest manager that holds quests of every
// sub-quest kind: the input is a run of frames {selector byte, length byte, body}; the selector picks
// one of the quest readers, a short or long in-progress entry, a progress event, a talk, an offer, a
// tick or the game start (with the class-change and recommended-quest lookups). Requests go to a counting
// send hook.
#include <cstdlib>

#include "FuzzMessages.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/ByteReader.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/QuestFileWriter.h"
#include "support/ScopedFeatures.h"
#include "windows/quest/QuestMessages.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"

namespace {

// Plays each input as a run of frames against one quest manager that stays alive between inputs. A
// book of six quests is written to disk and loaded once, and the manager is reset before each
// input. The low four bits of a frame's selector choose a message reader or a direct manager call,
// and the high four bits can supply an argument. The active-quest limit is checked after every
// frame, and reward choices and progress texts once the frames run out.
constexpr uint16_t kReaders[] = {0x1A03, 0x1A04, 0x1A05, 0x1A06, 0x1A09, 0x1A0A, 0x1511, 0x1819, 0x181A};

std::string QuestBook() {
    using namespace questfile;
    std::vector<Quest> quests;
    // The six quests share one shape, and the id switches on a special trait: 2 an index beyond
    // the list, 3 a time limit, 4 a time attack, 5 the chain flag, 6 a class change.
    for (int32_t id = 1; id <= 6; ++id) {
        Quest q;
        q.questId = id;
        q.startNpc = 0x50001;
        q.endNpc = 0x50002;
        q.timeLimit = id == 3 ? 1 : 0;
        q.timeAttack = id == 4;
        q.timeAttackLimit = 1;
        q.chainFlag = id == 5;
        q.nextQuestId = 6;
        q.rewardChoiceCount = 2;
        // Three rewards make 0 to 2 the valid choice indices, which the check at the end of the
        // target depends on.
        q.rewards.resize(3);
        SubQuest talk;
        talk.kind = 0;
        talk.index = 0;
        talk.targetNpc = 0x50002;
        talk.handIn = {{0x350001, 1}, {0x350002, 0}};
        SubQuest kill;
        kill.kind = 2;
        kill.index = 1;
        // Names index 0, the talk sub-quest, as the one that comes before the kill.
        kill.prerequisites = {0};
        kill.monsters = {0x6001};
        kill.requiredCount = 2;
        kill.timeLimit = 1;
        SubQuest value;
        value.kind = 3;
        value.index = static_cast<uint8_t>(id == 2 ? 9 : 2);  // an index byte beyond the list
        value.valueKind = 101;
        value.valueA = 0x350001;
        value.valueB = 1;
        SubQuest get;
        get.kind = 1;
        get.index = 3;
        get.targetItem = 0x350001;
        get.requiredCount = 1;
        SubQuest zone;
        zone.kind = 4;
        zone.index = 4;
        zone.zones = {{1, -1}};
        SubQuest listen;
        listen.kind = 6;
        listen.index = 5;
        q.subQuests = {talk, kill, value, get, zone, listen};
        // Quest 6 changes the class (its type code one past the table, as a file may hold).
        q.classChange = id == 6;
        q.typeCode = 14;
        q.minLevel = static_cast<int16_t>(id);
        quests.push_back(q);
    }
    return FileBytes(23, quests);
}

struct QuestClient {
    // As a member it is built before the constructor body runs, so the time-attack feature is
    // already set when the quest file is loaded, and it stays set as long as the client lives.
    testsupport::ScopedFeatures features{{QuestIds::kFeatureTimeAttack, 1}};

    QuestClient() {
        // Both temporary books last until the call returns and hold equal bytes, so the pointer
        // from one matches the size from the other.
        const std::string path = fuzzsupport::WriteFile("quest.bin", QuestBook().data(), QuestBook().size());
        RegisterQuestMessages();
        // Takes the place of real sending: a request above 32 bytes aborts, and any other is
        // dropped with a result of 0.
        GetQuestHooks().send = [](uint16_t, const void*, size_t size) {
            if (size > 32) std::abort();
            return 0;
        };
        QuestSystemManager::Instance().Initialize(path, nullptr, true);
    }
};

void Read(uint16_t id, const uint8_t* body, size_t size) {
    fuzzsupport::ReadMessage(id, body, size);
}

std::vector<std::string> Seeds() {
    // The length goes into one byte, so this helper fits bodies of up to 255 bytes.
    auto frame = [](uint8_t selector, std::string body) {
        return std::string(1, static_cast<char>(selector)) + std::string(1, static_cast<char>(body.size())) +
               body;
    };
    const std::string quest1("\x01\0\0\0", 4);
    std::string entry = quest1 + std::string("\0\x05\0", 3) + std::string("\x01\0\x01\0\0\x02\0\0\x3c\0", 10);
    // The entry so far is 4 + 3 + 10 = 17 bytes, so 41 zeros bring it to 58 here and 78 bring the
    // long form to 95.
    std::string shortEntry = entry + std::string(58 - entry.size(), '\0');
    std::string longEntry = entry + std::string(95 - entry.size(), '\0');
    std::string ranking = std::string(1, '\0') + quest1 + std::string("\x01\0\0\0\x0a\0\0\0\0\0\0\0", 12);
    for (int i = 0; i < 10; ++i) ranking += std::string(33, 'n') + std::string("\x3c\0\0\0\0\0\0\0", 8);
    // The header's 17 bytes and ten rows of 41 make 427, so this drops the last three zeros and
    // leaves an even size.
    ranking.resize(424);
    // Built by hand because 424 does not fit the length byte. Selector 8 doubles the length when
    // read, so 212 stands for all 424 bytes.
    const std::string rankingFrame =
        std::string(1, '\x08') + std::string(1, static_cast<char>(212)) + ranking;
    // Selector 13 + 16 = 29 gives case 13 (29 % 16) with quest 1 (29 / 16); likewise 13 + 16 * 5
    // opens quest 5 and 13 + 16 * 4 opens quest 4.
    return {
        frame(13 + 16, "") + frame(0, std::string(5, '\0')) +
            frame(3, quest1 + std::string("\x01\x02\0", 3)) + frame(1, "\0" + quest1 + "\x01") +
            frame(12, std::string("\x02\0\x05\0", 4)) + frame(4, "\0" + quest1) + frame(14, "xx"),
        frame(9, shortEntry) + frame(10, longEntry) + frame(15, "") +
            frame(5, quest1 + std::string("\xff\xff\x10\0\x01", 5)),
        frame(13 + 16 * 5, "") + frame(0, std::string(5, '\0')) + frame(4, std::string("\0\x05\0\0\0", 5)) +
            frame(6, std::string(60, '\x01')),
        frame(13 + 16 * 4, "") + frame(0, std::string(5, '\0')) +
            frame(7, std::string("\x04\0\0\0\x06\0\0\0\0\0\0\0", 12)) + rankingFrame + frame(14, "x") +
            frame(7, std::string("\x04\0\0\0\x08\0\0\0\0\0\0\0", 12)),
    };
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_quest_messages, Seeds) {
    // Static, so the book is written and the readers registered only on the first input.
    static QuestClient client;
    QuestSystemManager& manager = QuestSystemManager::Instance();
    manager.Reset();
    ByteReader r(data, size);
    // A frame needs its selector and length bytes, so a single trailing byte is ignored.
    while (r.Remaining() >= 2) {
        const uint8_t selector = r.U8();
        // The ranking body (423 bytes) counts its length in pairs of bytes.
        const size_t length = std::min<size_t>(r.U8() * (selector % 16 == 8 ? 2u : 1u), r.Remaining());
        // Taken before the skip, while the reader still stands at the body. The length was cut to
        // what remains, so the last body may be shorter than its length byte says.
        const uint8_t* body = r.Current();
        r.Skip(length);
        // The first four bytes, lowest first, or the length itself when there are fewer. The body
        // 02 00 05 00 gives 0x50002, the NPC of the talk sub-quest.
        const int32_t value =
            length >= 4 ? static_cast<int32_t>(body[0] | body[1] << 8 | body[2] << 16 | body[3] << 24)
                        : static_cast<int32_t>(length);
        switch (selector % 16) {
            case 9:
                manager.RestoreQuest(body, length);
                break;
            case 10:
                manager.RestoreQuestEx(body, length);
                break;
            case 11:
                manager.UpdateSubQuests(selector / 16 % 7, value);
                break;
            case 12:
                manager.TalkToNpc(value);
                break;
            case 13:
                // Gives ids 0 to 7, while the book holds 1 to 6, so both ends ask for a quest that
                // does not exist.
                manager.OpenQuest(selector / 16 % 8);
                break;
            case 14:
                // The body's length is the time step and its content is unused: "xx" advances by
                // 2, an empty body by 0.
                manager.AdvanceTimer(static_cast<double>(length));
                break;
            case 15: {
                manager.OnEnterGame();
                manager.BuildRecommendedQuests();
                int32_t step = -1;
                manager.GetClassChangeStep(&step);
                manager.GetClassChangeQuestId();
                break;
            }
            default:
                // Only 0 to 8 get here, because the cases above take 9 to 15, so the index stays
                // inside the nine readers.
                Read(kReaders[selector % 16], body, length);
                break;
        }
        if (manager.GetActiveQuests().size() > QuestSystemManager::kMaxActiveQuests) std::abort();
    }
    for (const auto& quest : manager.GetActiveQuests()) {
        // Left uninitialised, so GetRewardChoices has to fill all six entries: each is checked and
        // must be -1 or a reward index from 0 to 2.
        int32_t choices[6];
        quest->GetRewardChoices(choices);
        for (int32_t c : choices)
            if (c < -1 || c >= 3) std::abort();
        std::string text;
        for (size_t i = 0; i < quest->GetSubQuestCount(); ++i) quest->GetSubQuest(i)->GetProgressText(text);
    }
    return 0;
}
