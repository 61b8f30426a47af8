/*
 * Keeps the friend, block and search state in plain vectors and fields, and logs calls as text so
 * a test can check both. Handlers change the stored state first and then log through Call, so a
 * logged list size is the size kept, not the size given. IsBlocked answers from the stored blocks
 * and leaves no line.
 */
#pragma once
// Stands in for the player finder window behind the friend, block and search messages: keeps what the
// messages gave it (lists capped as the window caps them, results, the option) and every call as a line
// "Name a b" in m_Calls. Header-only.
#include <algorithm>
#include <string>
#include <vector>

#include "net/messages/SocialMessageHooks.h"

namespace testsupport {

class RecordingPlayerFinder : public PlayerFinderLink {
public:
    void PrintError(uint8_t code) override { Call("PrintError", code); }
    void SetFriendList(const std::vector<FriendEntry>& friends) override {
        // The smaller of the two sizes keeps the end iterator inside a short list; a longer one
        // keeps its first kMaxFriends entries.
        m_Friends.assign(friends.begin(), friends.begin() + std::min<size_t>(friends.size(), kMaxFriends));
        Call("SetFriendList", static_cast<long long>(m_Friends.size()));
    }
    void AddFriend(const FriendEntry& entry) override {
        // A full list logs a PrintError line in place of the AddFriend one. An id already present
        // is added again.
        if (m_Friends.size() >= static_cast<size_t>(kMaxFriends)) return PrintError(kFriendListFull);
        m_Friends.push_back(entry);
        Call("AddFriend", entry.id);
    }
    void RemoveFriend(uint32_t id) override {
        // Drops duplicates of the id too, and the call is logged even when nothing matched.
        std::erase_if(m_Friends, [id](const FriendEntry& f) { return f.id == id; });
        Call("RemoveFriend", id);
    }
    void CloseFriendInviteBox() override { Call("CloseFriendInviteBox"); }
    void ShowFriendInvite(uint32_t id, const std::string& name) override {
        Call("ShowFriendInvite", id);
        // Call has already written the id and a 0, so id 7 with name Ann gives "ShowFriendInvite 7
        // 0 Ann".
        m_Calls.back() += " " + name;
    }
    void SetBlockList(const std::vector<BlockEntry>& blocks) override {
        m_Blocks.assign(blocks.begin(), blocks.begin() + std::min<size_t>(blocks.size(), kMaxBlocks));
        Call("SetBlockList", static_cast<long long>(m_Blocks.size()));
    }
    void AddBlock(const BlockEntry& entry) override {
        if (m_Blocks.size() >= static_cast<size_t>(kMaxBlocks)) return PrintError(kBlockListFull);
        m_Blocks.push_back(entry);
        Call("AddBlock", entry.id);
    }
    void RemoveBlock(uint32_t id) override {
        std::erase_if(m_Blocks, [id](const BlockEntry& b) { return b.id == id; });
        Call("RemoveBlock", id);
    }
    void SetSearchOption(uint8_t flag, bool announce) override {
        m_SearchOption = flag;
        Call("SetSearchOption", flag, announce);
    }
    void SetSearchResults(uint32_t value, const std::vector<SearchResultEntry>& results) override {
        m_SearchValue = value;
        m_Results = results;
        Call("SetSearchResults", value, static_cast<long long>(results.size()));
    }
    bool IsBlocked(uint32_t id) const override {
        // Id 0 never counts as blocked, even if an entry with that id was stored.
        return id != 0 && std::any_of(m_Blocks.begin(), m_Blocks.end(),
                                      [id](const BlockEntry& b) { return b.id == id; });
    }

    std::vector<FriendEntry> m_Friends;
    std::vector<BlockEntry> m_Blocks;
    std::vector<SearchResultEntry> m_Results;
    uint32_t m_SearchValue = 0;
    uint8_t m_SearchOption = 0;
    std::vector<std::string> m_Calls;

private:
    // Both numbers are always written, 0 standing for one not given: closing the invite box logs
    // "CloseFriendInviteBox 0 0".
    void Call(const char* name, long long a = 0, long long b = 0) {
        m_Calls.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
    }
};

}  // namespace testsupport
