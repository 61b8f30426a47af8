/*
 * Stands in for the entity and window side of the client. Constructing the fake installs it
 * through NetEntityLink::Install, so code under test that goes through the installed link lands
 * here. Queries answer from public fields that a test fills directly, while commands append a
 * formatted line to calls, which the test drains with Take and compares as a whole. Commands such
 * as ClearTargets and DeleteNetEntity also change a field that a later query reads, but many only
 * log, so a logged change does not mean the scene changed. Two text helpers give keys and floats
 * one fixed spelling in those lines.
 */
#pragma once
// A scene of keys for the entity message and command tests: what exists, who is local, and a log of
// every call the network side makes on the entities and windows, one line per call.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "net/AbsentNetEntityLink.h"
#include "net/NetCommand.h"
#include "net/NetEntityLink.h"

namespace nettest {

// The type prints in upper-case hex and the id in decimal, so {0x40001, 50} becomes "40001:50".
// The longest result is 8 digits, a colon and 10 digits, which fits the buffer with its
// terminator.
inline std::string KeyText(const HalixID2& k) {
    char text[32];
    std::snprintf(text, sizeof(text), "%X:%u", k.m_Type, k.m_ID);
    return text;
}

// %g drops trailing zeros and keeps six significant digits: 12.5f gives "12.5" and 7.0f gives "7".
// Values that differ only beyond the sixth digit log the same text.
inline std::string FloatText(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", v);
    return text;
}

// Calls that are not overridden here go to AbsentNetEntityLink and leave no line in calls, so an
// empty log says nothing about them.
class FakeNetEntityLink : public AbsentNetEntityLink {
public:
    struct Entity {
        // A test that needs another state overwrites this in the scene, for example with
        // StateID(0x20001), which makes a missed attack keep its target.
        StateID state{0x10001};
        bool dead = false;
        std::string name;
    };

    // There is one installed link at a time. The destructor installs null rather than the link
    // that was there before, so the lifetimes of two fakes must not overlap.
    FakeNetEntityLink() { NetEntityLink::Install(this); }
    ~FakeNetEntityLink() override { NetEntityLink::Install(nullptr); }

    // Adding a key that is already present replaces its entry and makes it alive again. Without a
    // name the entity is called by its key, so {0x40001, 50} shows up as "40001:50" in message
    // lines.
    void Add(const HalixID2& key, const std::string& name = "", uint32_t state = 0x10001) {
        scene[key] = Entity{StateID(state), false, name.empty() ? KeyText(key) : name};
    }
    void Log(const std::string& line) { calls.push_back(line); }
    // The exchange leaves calls empty, so an expectation covers just what happened since the
    // previous Take. Tests also call it and drop the result to discard lines from their
    // preparation.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    // An entity exists exactly when its key is in this map. FindPlayerById walks it in key order.
    std::map<HalixID2, Entity> scene;
    // Setting this is not enough to have a local player: LocalPlayerKey also wants the key in the
    // scene.
    HalixID2 local;
    HalixID2 target;
    HalixID2 markTarget;
    bool gameFrame = true;
    bool gameDocument = true;
    // One height answers both ground queries, whatever position or entity is asked about.
    float ground = 7.5f;
    float lastHeading = 0.0f;
    // Read and written without a log line, so tests check the field itself.
    int32_t hitNotice = 0;
    // The clock stands still unless a test moves it, which makes logged times exact, as in
    // "SetKilledAt 12.5".
    double now = 12.5;
    // Action code to display name. The same entry answers FindLocalSkill and SkillName, so a skill
    // is either known to both or to neither.
    std::map<int32_t, std::string> skills;
    std::set<int32_t> windows;
    std::map<uint32_t, int32_t> aidItems;
    std::map<uint32_t, uint8_t> displayFlags;
    // Keyed by the payload's address, not its content: a test must register the very pointer that
    // the code under test passes on.
    std::map<const void*, MoverReport> movers;
    std::vector<std::string> calls;

    bool EntityExists(const HalixID2& k) override { return scene.count(k) != 0; }
    // A player is a key whose type has 3 in its upper 16 bits: 0x30101 counts, 0x40001 does not.
    // If two player types share an id, the first in key order wins.
    std::optional<HalixID2> FindPlayerById(uint32_t id) override {
        for (auto& [k, e] : scene)
            if ((k.m_Type >> 16) == 3 && k.m_ID == id) return k;
        return std::nullopt;
    }
    // An unset local key and one whose entity has left the scene look alike to the caller: both
    // give the null key.
    HalixID2 LocalPlayerKey() override { return scene.count(local) ? local : HalixID2(); }
    // The count comes first because operator[] would insert a missing key and so make the entity
    // exist. An unknown key reports as not dead.
    bool IsDead(const HalixID2& k) override { return scene.count(k) && scene[k].dead; }
    StateID CurrentState(const HalixID2& k) override { return scene.count(k) ? scene[k].state : StateID(0); }
    std::string DisplayName(const HalixID2& k) override { return scene.count(k) ? scene[k].name : "?"; }
    double ElapsedTime() override { return now; }
    bool IsGameFrameCurrent() override { return gameFrame; }
    bool GameDocumentExists() override { return gameDocument; }

    HalixID2 CurrentTarget() override { return target; }
    void ClearTargets() override {
        target = HalixID2();
        Log("ClearTargets");
    }
    HalixID2 PlayerMarkTarget() override { return markTarget; }
    // This call and SetPendingTarget leave target as it is. A test that needs a held target sets
    // the field itself.
    void SelectTargetChecked(const HalixID2& k) override { Log("SelectTargetChecked " + KeyText(k)); }
    void SetPendingTarget(const HalixID2& k) override { Log("SetPendingTarget " + KeyText(k)); }
    void ChangeTarget(const HalixID2& e, const HalixID2& t) override {
        Log("ChangeTarget " + KeyText(e) + " " + KeyText(t));
    }

    void ApplyLifeMana(const HalixID2& k, uint32_t kind, uint32_t seq, int32_t hp, int32_t mp) override {
        Log("ApplyLifeMana " + KeyText(k) + " " + std::to_string(kind) + " " + std::to_string(seq) + " " +
            std::to_string(hp) + " " + std::to_string(mp));
    }
    // A null record is logged as kind -1 instead of being dereferenced.
    void ExecuteNetCommand(const HalixID2& k, NetCommandRecord* c, int32_t code) override {
        Log("ExecuteNetCommand " + KeyText(k) + " " + std::to_string(code) + " kind " +
            std::to_string(c ? c->Kind() : -1));
    }
    void ClearCurrentCommand(const HalixID2& k) override { Log("ClearCurrentCommand " + KeyText(k)); }
    void HandleSkillEnd(const HalixID2& k, const NetCommandRecord& c) override {
        Log("HandleSkillEnd " + KeyText(k) + " " + std::to_string(c.m_Action.m_ActionCode));
    }
    bool FindLocalSkill(int32_t code) override { return skills.count(code) != 0; }
    void ClearPendingSkill() override { Log("ClearPendingSkill"); }
    // The pair is ordered: {wolf, bear} in the set does not make the wolf a target of the bear.
    bool IsEffectTarget(const HalixID2& e, const HalixID2& t) override {
        return effectTargets.count({e, t}) != 0;
    }
    std::set<std::pair<HalixID2, HalixID2>> effectTargets;
    // A missing item gives nullopt, which the caller can tell from an item whose attribute is 0.
    std::optional<int32_t> AidItemAttribute(uint32_t id) override {
        if (!aidItems.count(id)) return std::nullopt;
        return aidItems[id];
    }
    // The byte is promoted to int by std::to_string, so a count of 3 logs as "3" and not as a
    // control character.
    void SetAidItemCount(uint32_t id, uint8_t count) override {
        Log("SetAidItemCount " + std::to_string(id) + " " + std::to_string(count));
    }
    void SetKilledAt(double t) override { Log("SetKilledAt " + FloatText(static_cast<float>(t))); }
    int32_t HitNoticeState() override { return hitNotice; }
    void SetHitNoticeState(int32_t s) override { hitNotice = s; }

    // The brackets keep an empty text visible in the line, as in "Strike 40001:50 [] 1 0.12 0".
    void AddStrikeInfo(const HalixID2& k, const std::string& text, int32_t kind, float t,
                       int32_t v) override {
        Log("Strike " + KeyText(k) + " [" + text + "] " + std::to_string(kind) + " " + FloatText(t) + " " +
            std::to_string(v));
    }
    void AddDamageInfo(const HalixID2& k, const std::string& base, const std::string& extra, int32_t style,
                       float t, int32_t code) override {
        Log("Damage " + KeyText(k) + " [" + base + "] [" + extra + "] " + std::to_string(style) + " " +
            FloatText(t) + " " + std::to_string(code));
    }
    void AddSystemMessage(const std::string& line, int32_t kind) override {
        Log("Chat " + std::to_string(kind) + " " + line);
    }
    // Text 1202 holds percent sequences, so a line run through printf formatting would not come
    // out with the literal "%s%n" that tests expect. Other ids come back in angle brackets, 1201
    // as "<1201>".
    std::string Text(int32_t id) override { return id == 1202 ? "%s%n" : "<" + std::to_string(id) + ">"; }
    std::optional<std::string> SkillName(int32_t code) override {
        if (!skills.count(code)) return std::nullopt;
        return skills[code];
    }
    bool WindowExists(int32_t id) override { return windows.count(id) != 0; }
    // Opening is logged but does not add the id to windows, so WindowExists keeps the answer the
    // test chose.
    void OpenWindow(int32_t id, int32_t v) override {
        Log("OpenWindow " + std::to_string(id) + " " + std::to_string(v));
    }
    void CloseWindow(int32_t id) override { Log("CloseWindow " + std::to_string(id)); }
    void AddKillRecord(const HalixID2& a, const HalixID2& t) override {
        Log("AddKillRecord " + KeyText(a) + " " + KeyText(t));
    }

    void SetLocalPosition(const float* p) override {
        Log("SetLocalPosition " + FloatText(p[0]) + " " + FloatText(p[1]) + " " + FloatText(p[2]));
    }
    void SetCorrectionFlag(uint8_t f) override { Log("SetCorrectionFlag " + std::to_string(f)); }
    void SetCorrectionValue(float v) override { Log("SetCorrectionValue " + FloatText(v)); }
    float LastHeading() override { return lastHeading; }
    // Both halves matter: every heading is logged, but LastHeading follows just the local key,
    // compared directly with the field and without asking whether it is in the scene.
    void SetHeadingRecord(const HalixID2& k, float h) override {
        if (k == local) lastHeading = h;
        Log("SetHeadingRecord " + KeyText(k) + " " + FloatText(h));
    }
    float GroundHeight(const HalixID2&, const float*) override { return ground; }
    void MoveEntity(const EntityMoveRecord& r) override {
        Log("MoveEntity " + KeyText(r.m_Entity) + " target " + KeyText(r.m_Target) + " state " +
            std::to_string(r.m_State) + " at " + FloatText(r.m_Position[0]) + " " +
            FloatText(r.m_Position[1]) + " " + FloatText(r.m_Position[2]) + " to " +
            FloatText(r.m_MoveTarget[0]) + " " + FloatText(r.m_MoveTarget[1]) + " " +
            FloatText(r.m_MoveTarget[2]) + " mode " + std::to_string(r.m_MoveMode) + " heading " +
            FloatText(r.m_Heading));
    }
    void TeleportLocalPlayer(const float* p) override {
        Log("TeleportLocalPlayer " + FloatText(p[0]) + " " + FloatText(p[1]) + " " + FloatText(p[2]));
    }
    void ReshowAutoCheckPage() override { Log("ReshowAutoCheckPage"); }
    void ConsignMoneyChanged() override { Log("ConsignMoneyChanged"); }
    bool FeatureEnabled(int32_t id) override { return features.count(id) != 0; }
    std::set<int32_t> features;
    void SetMoveTarget(const HalixID2& k, const float* p, uint8_t flag, int32_t mode) override {
        Log("SetMoveTarget " + KeyText(k) + " " + FloatText(p[0]) + " " + FloatText(p[1]) + " " +
            FloatText(p[2]) + " " + std::to_string(flag) + " " + std::to_string(mode));
    }
    void SetEntityPosition(const HalixID2& k, const float* p) override {
        Log("SetEntityPosition " + KeyText(k) + " " + FloatText(p[0]) + " " + FloatText(p[1]) + " " +
            FloatText(p[2]));
    }
    // An unknown payload returns false and leaves out untouched. Checking with count avoids
    // creating an entry that would make the next call succeed.
    bool DescribeMover(const void* payload, MoverReport& out) override {
        if (!movers.count(payload)) return false;
        out = movers[payload];
        return true;
    }
    // Here operator[] does create a missing entry, so after this call DescribeMover succeeds for a
    // payload the test had not registered.
    void StoreMoveMode(const void* payload, int32_t mode) override {
        movers[payload].moveMode = mode;
        Log("StoreMoveMode " + std::to_string(mode));
    }
    float GroundHeightAt(const MoverReport&, const float*) override { return ground; }

    void RemoveGroundItem(const HalixID2& k) override { Log("RemoveGroundItem " + KeyText(k)); }
    // Erasing comes before the log line, and later queries treat the key as missing. A key that
    // was not in the scene is logged all the same.
    void DeleteNetEntity(const HalixID2& k) override {
        scene.erase(k);
        Log("DeleteNetEntity " + KeyText(k));
    }
    void ClearItemRequestPending() override { Log("ClearItemRequestPending"); }
    void SetStandingFlag(uint8_t f) override { Log("SetStandingFlag " + std::to_string(f)); }
    void PlayBoxOpeningEffect(const HalixID2& k) override { Log("PlayBoxOpeningEffect " + KeyText(k)); }
    void PlayEtcEffect(const HalixID2& k, int32_t id, int32_t sub) override {
        Log("PlayEtcEffect " + KeyText(k) + " " + std::to_string(id) + " " + std::to_string(sub));
    }

    void SetMaxHP(const HalixID2& k, int32_t v) override {
        Log("SetMaxHP " + KeyText(k) + " " + std::to_string(v));
    }
    void SetMaxMP(const HalixID2& k, int32_t v) override {
        Log("SetMaxMP " + KeyText(k) + " " + std::to_string(v));
    }
    // Reads exactly 50 bytes, zeros included, so the block must be at least that long and an
    // expected string with zeros needs an explicit length.
    void ApplyStatBlock(const uint8_t* block) override {
        Log("ApplyStatBlock " + std::string(reinterpret_cast<const char*>(block), 50));
    }
    void SetExperience(float v) override { Log("SetExperience " + FloatText(v)); }
    void SetMoney(uint32_t low, uint32_t high) override {
        Log("SetMoney " + std::to_string(low) + " " + std::to_string(high));
    }
    void SetCount(int32_t v) override { Log("SetCount " + std::to_string(v)); }
    void SetStatPoints(uint16_t v) override { Log("SetStatPoints " + std::to_string(v)); }
    void SetSkillPoints(uint16_t v) override { Log("SetSkillPoints " + std::to_string(v)); }
    void ChangeLocalClass(uint32_t t) override { Log("ChangeLocalClass " + std::to_string(t)); }
    // The second key in the line is built from the new type and the old id. The scene still holds
    // the entity under its old key afterwards.
    void ChangeEntityKey(const HalixID2& k, uint32_t t) override {
        Log("ChangeEntityKey " + KeyText(k) + " " + KeyText(HalixID2(t, k.m_ID)));
    }
    void ReplacePartyMemberKey(const HalixID2& a, const HalixID2& b) override {
        Log("ReplacePartyMemberKey " + KeyText(a) + " " + KeyText(b));
    }
    void PrintServerNotice(uint8_t code) override { Log("PrintServerNotice " + std::to_string(code)); }
    std::optional<uint8_t> DisplayFlags(uint32_t id) override {
        if (!displayFlags.count(id)) return std::nullopt;
        return displayFlags[id];
    }
    void SetDisplayFlags(uint32_t id, uint8_t f) override {
        Log("SetDisplayFlags " + std::to_string(id) + " " + std::to_string(f));
    }
    // The call reports success for each id, whether or not displayFlags or the scene knows it.
    bool SetPkState(uint32_t id, uint32_t points, uint8_t state, uint32_t seconds) override {
        Log("SetPkState " + std::to_string(id) + " " + std::to_string(points) + " " + std::to_string(state) +
            " " + std::to_string(seconds));
        return true;
    }
    void UpdateItemPet(uint32_t id, uint32_t value, uint32_t combined) override {
        Log("UpdateItemPet " + std::to_string(id) + " " + std::to_string(value) + " " +
            std::to_string(combined));
    }
};

}  // namespace nettest
