// The staff commands: requests about one player named by the game master (or taken from its target),
// switches, values and notices, and the test moves of the local player. The client only builds and
// sends the requests; a missing argument refuses the command, and numbers are read as the runtime's
// conversion reads them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "entity/AttackRules.h"
#include "entity/CPlayer.h"
#include "entity/EntityLineUp.h"
#include "entity/EntityTemplateDb.h"
#include "net/CDisposer.h"
#include "platform/d3d9/D3DXMath.h"
#include "platform/win32/Module.h"
#include "render/Halix3DClass.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "ui/CKeyboardInput.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/SlashCommandSupport.h"
#include "windows/maps/ZeravMapManager.h"
#include "windows/npc/PortalWarps.h"
#include "windows/siege/CSiegeCastleMgr.h"
#include "world/HCamera.h"
#include "world/SceneGraphClass.h"

namespace {

// Turns typed staff commands into requests for the dispatcher, or into direct calls on the local
// player, camera, maps and entity line-up. The helpers parse names, numbers and switch words into
// optionals, where an empty optional means that the argument is unusable and the command stops.
// Named-player and switch commands build a payload and pass it to SendStaffRequest, so they return
// true only when the dispatcher accepts it. Movement commands act mostly on this client and return
// a result chosen case by case.
constexpr int kStaffFeedbackKind = 12;
// The two name limits are one less than the 21 and 29 byte fields the names are written to, which
// leaves a byte over. Raise a limit only together with its fields.
constexpr size_t kStaffShortName = 20;
constexpr size_t kStaffLongName = 28;
constexpr size_t kStaffNoticeLimit = 160;
constexpr int64_t kStaffMaxMoney = 99999999999999LL;
// The NPC command 67 teleports to, and the switch that allows the new camera.
constexpr uint32_t kTeleNpcScript = 0x50258;
constexpr uint32_t kNewCameraFeature = 141;

bool StaffFeatureOn(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// Hands one request to the dispatcher, which writes it with the id's catalogue writer.
bool SendStaffRequest(uint16_t id, const std::vector<uint8_t>& payload) {
    // An empty vector may have a null data pointer, so requests without fields pass the address of
    // this byte instead.
    static const uint8_t kNothing = 0;
    CDisposer* disposer = CDisposer::GetInstance();
    // Without a dispatcher the request is dropped, not kept for later, and the command counts as
    // failed.
    if (!disposer) {
        ClientLogOnce("slash.staff.nodispatcher",
                      "slash commands: no dispatcher; staff request 0x%04X not sent", id);
        return false;
    }
    // Only the id and a pointer are passed, no length, so the fields built by each caller must
    // agree exactly with what is written for that id. A result of 0 counts as sent.
    return disposer->SendProtocol(id, payload.empty() ? &kNothing : payload.data()) == 0;
}

// At most `bound` bytes of a code page 949 name, never ending inside a double-byte character.
std::string CutStaffName(std::string name, size_t bound) {
    size_t kept = 0;
    while (kept < name.size()) {
        // A byte from 0x81 up takes the next byte with it; at the very end of the name it counts
        // alone.
        const size_t step = static_cast<uint8_t>(name[kept]) >= 0x81 && kept + 1 < name.size() ? 2 : 1;
        // With a bound of 20 and 19 plain bytes before a double-byte character, 19 + 2 exceeds 20,
        // so the name ends at 19.
        if (kept + step > bound) break;
        kept += step;
    }
    name.resize(kept);
    return name;
}

std::string TypedStaffName(const char* token, size_t bound, bool underscoresToBlanks) {
    // Tokens end at a blank, so a name with blanks is typed with underscores: "Red_Fox" becomes
    // "Red Fox". The underscore is no second byte in code page 949, so replacing byte by byte
    // cannot damage a character. The token must not be null.
    std::string name = token;
    if (underscoresToBlanks)
        for (char& c : name)
            if (c == '_') c = ' ';
    return CutStaffName(std::move(name), bound);
}

// An integer as the runtime's decimal conversion reads it: leading blanks, a sign, the digits up to the
// first other character; no digits give 0. Only a missing token is no number. Beyond 64 bits it stays at
// the limit.
std::optional<int64_t> StaffInteger(const char* token) {
    if (!token) return std::nullopt;
    return static_cast<int64_t>(std::strtoll(token, nullptr, 10));
}

std::optional<int32_t> StaffInteger32(const char* token) {
    const std::optional<int64_t> value = StaffInteger(token);
    if (!value) return std::nullopt;
    // Keeps the low 32 bits instead of clamping: 4294967295 becomes -1 and 4294967297 becomes 1.
    // Use StaffInRange where a limit must hold.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*value)));
}

// The local player's pending target as the scene graph knows it; null when none is registered.
SceneGraphEntity* StaffPendingTarget() {
    const CPlayer* local = SlashLocalPlayer();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!local || !graph) return nullptr;
    const HalixID2 key = local->GetScenePendingTargetKey();
    return key.IsNull() ? nullptr : graph->FindEntity(key);
}

// Chooses what replaces a name that was not typed: nothing, which refuses the command, or the
// target's id or name.
enum class StaffFallback { None, TargetId, TargetName };

// A name argument: the next token, or the target's id or name where the command allows it.
std::optional<std::string> StaffNameArgument(const char* token, size_t bound, StaffFallback fallback,
                                             bool underscoresToBlanks = true) {
    // A typed name always wins; the target is consulted only when the token is missing.
    if (token) return TypedStaffName(token, bound, underscoresToBlanks);
    if (fallback == StaffFallback::None) return std::nullopt;
    SceneGraphEntity* target = StaffPendingTarget();
    if (!target) return std::nullopt;
    // The target's name is held to the short limit whatever bound was passed.
    if (fallback == StaffFallback::TargetName) return CutStaffName(target->GetSceneName(), kStaffShortName);
    // The longest id, "-2147483648", takes 11 characters and the terminator, so 16 bytes suffice.
    // The id goes out as decimal text in the name field.
    char id[16];
    std::snprintf(id, sizeof id, "%d", static_cast<int32_t>(target->GetSceneKey().m_ID));
    return CutStaffName(id, bound);
}

// Builds a payload in field order by chained calls. Bytes returns a reference into this object, so
// on a temporary it is valid only until the end of the full expression; pass it straight to the
// send call and do not store it.
struct StaffPayload {
    ByteWriter w;
    StaffPayload& Name(const std::string& name, size_t field) {
        w.FixedString(name, field);
        return *this;
    }
    StaffPayload& U8(uint8_t v) {
        w.U8(v);
        return *this;
    }
    StaffPayload& I32(int32_t v) {
        w.I32(v);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return w.Bytes(); }
};

// Sends nothing when the name is empty as an optional; the number in the helper's name is the
// field width in bytes.
bool SendStaffName29(uint16_t id, const std::optional<std::string>& name) {
    return name && SendStaffRequest(id, StaffPayload().Name(*name, 29).Bytes());
}

bool SendStaffName21(uint16_t id, const std::optional<std::string>& name) {
    return name && SendStaffRequest(id, StaffPayload().Name(*name, 21).Bytes());
}

// The on/off words of the text table: 1, 0, or none for another word.
std::optional<uint8_t> StaffSwitchWord(const char* token, int32_t onText, int32_t offText) {
    if (!token) return std::nullopt;
    // The comparison is exact, case included. The second test keeps an empty entry of the text
    // table from counting as a switch word.
    if (std::strcmp(token, SlashText(onText)) == 0 && *SlashText(onText)) return uint8_t{1};
    if (std::strcmp(token, SlashText(offText)) == 0 && *SlashText(offText)) return uint8_t{0};
    return std::nullopt;
}

std::optional<int32_t> StaffInRange(const char* token, int32_t low, int32_t high) {
    const std::optional<int64_t> value = StaffInteger(token);
    // The range is checked on the 64-bit value before narrowing. Otherwise 4294967297 would wrap
    // to 1 and pass a range of 1 to 3.
    if (!value || *value < low || *value > high) return std::nullopt;
    return static_cast<int32_t>(*value);
}

}  // namespace

// The first token is read here for every id, so a case calls NextToken only for its second
// argument onwards. The single-name cases differ just in request id, field width, name limit and
// fallback; keep those four together when adding one. True is returned only for a request that was
// sent.
bool CSlashCommandMgr::RunNamedPlayerCommand(int32_t id, Arguments& args) {
    const char* token = args.NextToken();
    switch (id) {
        case 36:
            return SendStaffName29(0x1B1D, StaffNameArgument(token, kStaffLongName, StaffFallback::TargetId));
        case 37:
            return SendStaffName29(0x1B01, StaffNameArgument(token, kStaffLongName, StaffFallback::TargetId));
        case 39:
            return SendStaffName29(0x1B03,
                                   StaffNameArgument(token, kStaffShortName, StaffFallback::TargetName));
        case 40:
            return SendStaffName29(0x1B1C,
                                   StaffNameArgument(token, kStaffShortName, StaffFallback::TargetName));
        case 47:
            return SendStaffName29(0x1B20, StaffNameArgument(token, kStaffLongName, StaffFallback::TargetId));
        case 59:
            return SendStaffName29(0x1B04,
                                   StaffNameArgument(token, kStaffShortName, StaffFallback::TargetName));
        case 62:
            return SendStaffName29(0x1B1B, StaffNameArgument(token, kStaffShortName, StaffFallback::None));
        case 66:
            return SendStaffName21(0x1B19,
                                   StaffNameArgument(token, kStaffShortName, StaffFallback::TargetId));
        case 69:
            return SendStaffName29(0x1B14,
                                   StaffNameArgument(token, kStaffShortName, StaffFallback::TargetId));
        case 70:
            return SendStaffName29(0x1B15,
                                   StaffNameArgument(token, kStaffShortName, StaffFallback::TargetId));
        case 71:
            return SendStaffName21(0x1B21, StaffNameArgument(token, kStaffShortName, StaffFallback::None));
        case 74:
            return SendStaffName29(0x1B09, StaffNameArgument(token, kStaffLongName, StaffFallback::None));
        case 97:
            return SendStaffName21(0x1B1A,
                                   StaffNameArgument(token, kStaffShortName, StaffFallback::TargetName));
        case 44:
        case 72:
        case 78:
        case 98: {
            // Command 44 sends the name with its underscores as typed, while 72, 78 and 98 turn
            // them into blanks.
            const bool keepUnderscores = id == 44;
            const size_t bound = id == 78 ? kStaffLongName : kStaffShortName;
            const std::optional<std::string> name =
                StaffNameArgument(token, bound, StaffFallback::None, !keepUnderscores);
            const std::optional<int32_t> value = StaffInteger32(args.NextToken());
            // Only a missing value refuses; a word without digits is sent as 0.
            if (!name || !value) return false;
            if (id == 44) return SendStaffRequest(0x1F1B, StaffPayload().Name(*name, 21).I32(*value).Bytes());
            if (id == 72) return SendStaffRequest(0x1B22, StaffPayload().Name(*name, 21).I32(*value).Bytes());
            // Commands 78 and 98 send just the low byte of the value, so 300 goes out as 44.
            if (id == 78)
                return SendStaffRequest(
                    0x1B08, StaffPayload().Name(*name, 29).U8(static_cast<uint8_t>(*value)).Bytes());
            return SendStaffRequest(0x1B24,
                                    StaffPayload().Name(*name, 21).U8(static_cast<uint8_t>(*value)).Bytes());
        }
        case 68: {
            // The name keeps its underscores here, and both numbers after it are required.
            const std::optional<std::string> name =
                StaffNameArgument(token, kStaffShortName, StaffFallback::None, false);
            const std::optional<int32_t> first = StaffInteger32(args.NextToken());
            const std::optional<int32_t> second = StaffInteger32(args.NextToken());
            if (!name || !first || !second) return false;
            return SendStaffRequest(0x1B13, StaffPayload().Name(*name, 29).I32(*first).I32(*second).Bytes());
        }
        case 64: {
            // A short first token is the switch word for the target; a longer one is the name.
            if (!token) return false;
            std::optional<std::string> name;
            const char* word = token;
            // Up to three bytes are the switch word and the target supplies the name; 4 to 20
            // bytes are the name and the word follows. A longer token leaves the name unset, which
            // refuses the command below.
            if (std::strlen(token) < 4) {
                name = StaffNameArgument(nullptr, kStaffShortName, StaffFallback::TargetName);
            } else if (std::strlen(token) <= kStaffShortName) {
                name = token;
                word = args.NextToken();
            }
            const std::optional<uint8_t> on = StaffSwitchWord(word, 110034, 110035);
            if (!name || !on) return false;
            return SendStaffRequest(0x1B17, StaffPayload().Name(*name, 29).U8(*on).Bytes());
        }
        case 65: {
            if (!token) return false;
            const char* second = args.NextToken();
            std::optional<std::string> name;
            std::optional<int32_t> value;
            // Two tokens mean name and value; a single one is the value, and the name comes from
            // the target. So "5" applies 5 to the target.
            if (second && *second) {
                // A typed name is cut to the limit but keeps its underscores.
                name = CutStaffName(token, kStaffShortName);
                value = StaffInteger32(second);
            } else {
                name = StaffNameArgument(nullptr, kStaffShortName, StaffFallback::TargetName);
                value = StaffInteger32(token);
            }
            if (!name || !value) return false;
            return SendStaffRequest(0x1B16, StaffPayload().Name(*name, 29).I32(*value).Bytes());
        }
        case 77: {
            std::optional<int32_t> value = token ? StaffInteger32(token) : std::nullopt;
            if (token && !value) return false;
            if (!value) {
                const CPlayer* local = SlashLocalPlayer();
                if (!local) return false;
                // Taken directly from the player's target key, without the scene graph lookup that
                // command 92 requires.
                value = static_cast<int32_t>(local->GetScenePendingTargetKey().m_ID);
            }
            return SendStaffRequest(0x1B07, StaffPayload().I32(*value).Bytes());
        }
        case 84: {
            if (!StaffFeatureOn(148)) return false;
            const char* second = args.NextToken();
            if (!token || !second) return false;
            // A name of 20 characters or more leaves its field empty; the request still goes.
            const auto field = [](const char* name) {
                return std::strlen(name) < kStaffShortName ? std::string(name) : std::string();
            };
            return SendStaffRequest(0x1B2A,
                                    StaffPayload().Name(field(token), 21).Name(field(second), 21).Bytes());
        }
        case 92: {
            // Any typed argument is ignored: this request works only on a target registered in the
            // scene graph.
            SceneGraphEntity* target = StaffPendingTarget();
            if (!target) return false;
            return SendStaffRequest(
                0x1B2F, StaffPayload().I32(static_cast<int32_t>(target->GetSceneKey().m_ID)).Bytes());
        }
        default:
            return false;
    }
}

// Each case reads its own arguments, since some need the rest of the line or comma tokens instead
// of words. True is returned only when a request was sent.
bool CSlashCommandMgr::RunSwitchCommand(int32_t id, Arguments& args) {
    switch (id) {
        case 33:
        case 34: {
            // The two ids differ only in the pair of words they accept; both send the same
            // request.
            const std::optional<uint8_t> on = id == 33 ? StaffSwitchWord(args.NextToken(), 110034, 110035)
                                                       : StaffSwitchWord(args.NextToken(), 110036, 110037);
            // The braces build a payload of one byte holding the value; round brackets would make
            // a vector of that many zero bytes.
            return on && SendStaffRequest(0x1F1C, {*on});
        }
        case 41:
        case 42: {
            // Another word than the two switch words sends 0 without a line.
            const char* token = args.NextToken();
            if (!token) return false;
            const std::optional<uint8_t> on =
                id == 41 ? StaffSwitchWord(token, 110034, 110035) : StaffSwitchWord(token, 110036, 110037);
            if (on) SlashPrint(SlashText(*on ? 140040 : 140041), kStaffFeedbackKind);
            return SendStaffRequest(0x1B1E, {on.value_or(uint8_t{0})});
        }
        case 48:
            // No fields at all: SendStaffRequest puts its own placeholder byte behind the empty
            // payload.
            return SendStaffRequest(0x1B06, {});
        case 94:
            return SendStaffRequest(0x1B0A, {});
        case 49: {
            if (!StaffFeatureOn(42)) return false;
            const std::optional<int32_t> first = StaffInteger32(args.NextToken());
            const std::optional<int32_t> second = StaffInteger32(args.NextToken());
            return first && second &&
                   SendStaffRequest(0x1B2D, StaffPayload().I32(*first).I32(*second).Bytes());
        }
        case 75:
        case 76: {
            // Takes the whole rest of the line, so the notice keeps its blanks.
            const char* text = args.RestOfLine();
            const size_t length = text ? std::strlen(text) : 0;
            // A notice of 160 bytes passes and one of 161 is refused, not cut. The bound also
            // means that the 16-bit length below loses nothing.
            if (length == 0 || length > kStaffNoticeLimit) return false;
            ByteWriter w;
            // One byte for the kind, the length, then the text without a terminator: a five-letter
            // notice makes 1 + 2 + 5 = 8 bytes.
            w.U8(id == 75 ? 1 : 0).U16(static_cast<uint16_t>(length)).Bytes(text, length);
            return SendStaffRequest(0x1F09, w.Bytes());
        }
        case 79:
        case 80: {
            // The range of 1 to 3 makes the narrowing to one byte lossless.
            const std::optional<int32_t> value = StaffInRange(args.NextToken(), 1, 3);
            return value && SendStaffRequest(id == 79 ? 0x1B26 : 0x1B27, {static_cast<uint8_t>(*value)});
        }
        case 81: {
            // One digit, an underscore and a text; the text fills 18 bytes, zero-terminated.
            const char* token = args.NextToken();
            // The tests run left to right, so the second character is read only after the first
            // proved to be a digit, never beyond the end of the token. "3_abc" gives the number 3
            // and the text "abc".
            if (!token || token[0] < '0' || token[0] > '9' || token[1] != '_') return false;
            if (std::strchr(token + 2, '_')) return false;
            std::string text = token + 2;
            // 17 bytes leave one of the 18 for the terminator.
            if (text.size() > 17) text.resize(17);
            return SendStaffRequest(
                0x1B28, StaffPayload().U8(static_cast<uint8_t>(token[0] - '0')).Name(text, 18).Bytes());
        }
        case 86:
        case 87: {
            const char* token = args.NextToken();
            // The token must be exactly "0" or "1"; "01" and "on" are refused.
            if (!token || std::strlen(token) != 1 || (token[0] != '0' && token[0] != '1')) return false;
            return SendStaffRequest(id == 86 ? 0x1B2B : 0x1B2C, {static_cast<uint8_t>(token[0] - '0')});
        }
        case 90: {
            const std::optional<int32_t> value = StaffInteger32(args.NextToken());
            if (!value) return false;
            StaffPayload p;
            // The value is followed by two zero fields, which makes 12 bytes in all.
            p.I32(*value).I32(0).I32(0);
            return SendStaffRequest(0x1B2E, p.Bytes());
        }
        case 95: {
            // Separate statements fix the reading order; inside one call the order of evaluating
            // the arguments would be open. "10,20,30,b" sends 10, 20, 30 and 2.
            const std::optional<int32_t> a = StaffInteger32(args.NextCommaToken());
            const std::optional<int32_t> b = StaffInteger32(args.NextCommaToken());
            const std::optional<int32_t> c = StaffInteger32(args.NextCommaToken());
            const char* g = args.NextCommaToken();
            // Blanks belong to comma tokens. The number conversion skips leading ones, but the
            // letter must be a single character, so " b" is refused.
            if (!a || !b || !c || !g || std::strlen(g) != 1) return false;
            // Setting this bit lowers an ASCII letter, so "B" and "b" both send 2; the range test
            // after it refuses other characters.
            const char letter = static_cast<char>(g[0] | 0x20);
            if (letter < 'a' || letter > 'e') return false;
            return SendStaffRequest(
                0x1B29,
                StaffPayload().I32(*a).I32(*b).I32(*c).U8(static_cast<uint8_t>(letter - 'a' + 1)).Bytes());
        }
        case 101: {
            const char* token = args.NextToken();
            const CPlayer* local = SlashLocalPlayer();
            if (!token || !local) return false;
            const uint32_t type = local->GetID().m_Type;
            // Only the first character of the token is looked at. The value sent is the player's
            // own type plus 1 or 2.
            if (!IsClassChangeType(type) || (token[0] != '1' && token[0] != '2')) return false;
            ByteWriter w;
            w.U32(type + static_cast<uint32_t>(token[0] - '0'));
            return SendStaffRequest(0x1B0B, w.Bytes());
        }
        case 102: {
            // Kept in 64 bits because the limit does not fit in 32. An amount too long for 64 bits
            // is held at the largest value and so fails the range test too.
            const std::optional<int64_t> amount = StaffInteger(args.NextToken());
            if (!amount) return false;
            // Both ends, 0 and the maximum, are accepted. Only an amount out of range prints a
            // message; a missing one is refused silently.
            if (*amount < 0 || *amount > kStaffMaxMoney) {
                SlashPrint(SlashText(1905207), kStaffFeedbackKind);
                return false;
            }
            ByteWriter w;
            w.I64(*amount);
            return SendStaffRequest(0x1B0C, w.Bytes());
        }
        case 103:
        case 104: {
            const std::optional<int32_t> value = StaffInteger32(args.NextToken());
            return value && SendStaffRequest(id == 103 ? 0x1B0D : 0x1B0E, StaffPayload().I32(*value).Bytes());
        }
        case 105: {
            // Levels of refusal are the same here: a missing value, 0 and 100 all end without a
            // request.
            const std::optional<int32_t> value = StaffInRange(args.NextToken(), 1, 99);
            if (!value) return false;
            ByteWriter w;
            w.U16(static_cast<uint16_t>(*value));
            return SendStaffRequest(0x1B0F, w.Bytes());
        }
        case 106: {
            if (!StaffFeatureOn(31)) return false;
            int32_t values[6];
            // All six values must be present before anything is written, so no partial request
            // goes out.
            for (int32_t& v : values) {
                const std::optional<int32_t> value = StaffInteger32(args.NextToken());
                if (!value) return false;
                v = *value;
            }
            ByteWriter w;
            w.U16(static_cast<uint16_t>(values[0]));
            // The first value is sent as 16 bits and the other five as bytes, 7 bytes in all.
            // Higher bits are dropped, so 256 in one of the five goes out as 0.
            for (int i = 1; i < 6; ++i) w.U8(static_cast<uint8_t>(values[i]));
            return SendStaffRequest(0x1B12, w.Bytes());
        }
        default:
            return false;
    }
}

namespace {

// A real as the runtime's conversion reads it (no number gives 0); only a missing token or a value that
// is not finite is refused.
std::optional<float> StaffReal(const char* token) {
    if (!token) return std::nullopt;
    const float value = std::strtof(token, nullptr);
    // The conversion accepts "inf" and "nan" and turns "1e50" into infinity; such values must not
    // reach a position or the minimap calibration.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// Serves the test moves and passes the minimap and bookmark ids on to their own methods. The local
// player may be null, so each case that uses it has to check first.
bool CSlashCommandMgr::RunMovementCommand(int32_t id, Arguments& args) {
    CPlayer* local = SlashLocalPlayer();
    switch (id) {
        case 16:
            if (ZeravMapManager::GetInstance()) TeleportToRandomSpot();
            return false;
        case 23:
        case 24:
            return RunMinimapCalibration(id, args);
        case 53:
        case 54:
        case 55:
        case 56:
            return RunBookmarkCommand(id, args);
        case 57:
            if (const CSiegeCastleMgr* siege = CSiegeCastleMgr::GetInstance()) {
                Halix3DClass* engine = Halix3DClass::Get();
                // The status file goes into the engine's module path, or into the module's own
                // folder when there is no engine.
                const std::string folder =
                    engine ? std::string(engine->GetModulePath()) : win32::GetModuleFolder();
                siege->DumpStatus((folder + "\\SiegeBuildingCurrentStatusInfomation.sbcsi").c_str());
            }
            return false;
        case 22: {
            if (!local) return true;
            const D3DXVECTOR3& p = local->GetPosition();
            char line[128];
            // Very large coordinates can need more than 128 characters; the bounded print then
            // cuts the line.
            std::snprintf(line, sizeof line, "X: %f Y: %f Z: %f", p.x, p.y, p.z);
            SlashPrint(line, kStaffFeedbackKind);
            return true;
        }
        case 38: {
            const std::optional<float> x = StaffReal(args.NextToken());
            const std::optional<float> y = StaffReal(args.NextToken());
            const std::optional<float> z = StaffReal(args.NextToken());
            // All three numbers and a local player are required, so an incomplete line moves
            // nobody.
            if (!x || !y || !z || !local) return false;
            // The player is moved here at once, and the same coordinates follow in the request.
            // The result is true whether or not the request could be sent.
            local->TeleportTo(D3DXVECTOR3(*x, *y, *z));
            ByteWriter w;
            w.F32(*x).F32(*y).F32(*z);
            SendStaffRequest(PortalWarpIds::kNamedWarpRequest, w.Bytes());
            return true;
        }
        case 35: {
            // The staff speed factor: players above grade 10 move this many times as fast.
            const std::optional<int64_t> factor = StaffInteger(args.NextToken());
            // Zero, negative numbers and words without digits, which read as 0, leave the speed as
            // it was.
            if (local && factor && *factor > 0) local->SetSpeedScale(static_cast<float>(*factor));
            return false;
        }
        case 43: {
            const char* token = args.NextToken();
            if (!token) return false;
            const std::optional<uint8_t> on = StaffSwitchWord(token, 110034, 110035);
            // A missing word returns false, but an unknown word returns true and changes nothing.
            if (!on || !local) return true;
            local->SetShowHiddenPlayers(*on != 0);
            SlashPrint(SlashText(*on ? 140042 : 140043), kStaffFeedbackKind);
            return true;
        }
        case 110:
        case 111:
        case 112: {
            // Kind, then first and last together or neither.
            EntityLineUp* lineUp = EntityLineUp::GetInstance();
            const std::optional<int64_t> kind = StaffInteger(args.NextToken());
            const char* firstToken = args.NextToken();
            const char* lastToken = firstToken ? args.NextToken() : nullptr;
            // With the kind alone the range is 0 to 65535. "3 10 20" covers 10 to 20, while "3 10"
            // is refused because the last index is then missing.
            const std::optional<int64_t> first = firstToken ? StaffInteger(firstToken) : int64_t{0};
            const std::optional<int64_t> last = firstToken ? StaffInteger(lastToken) : int64_t{0xFFFF};
            // Checked in 64 bits before the casts, so -1 is refused and does not turn into
            // 4294967295.
            const auto index = [](const std::optional<int64_t>& v) {
                return v && *v >= 0 && *v <= UINT32_MAX;
            };
            if (!lineUp || !index(kind) || !index(first) || !index(last)) return false;
            const auto k = static_cast<uint32_t>(*kind);
            // Only 112 removes; 110 and 111 both start the given range.
            if (id == 112)
                lineUp->Remove(k, static_cast<uint32_t>(*first), static_cast<uint32_t>(*last));
            else
                lineUp->Start(k, static_cast<uint32_t>(*first), static_cast<uint32_t>(*last));
            return false;
        }
        case 114:
            return true;
        case 32:
            // The new test mode is the opposite of the camera's current fixed view, so repeating
            // the command is meant as a toggle.
            if (HCamera* camera = HCamera::GetInstance()) camera->SetTestMode(!camera->IsFixedView());
            return true;
        case 67: {
            const CEntityScriptTable* scripts = EntityTemplateDb::GetScriptTable();
            const EntityScript* npc = scripts ? scripts->FindScript(kTeleNpcScript) : nullptr;
            // "telenpc" may be this command's own word: the composed line must not compose itself again.
            static bool s_Composing = false;
            if (!npc || s_Composing) return true;
            // The flag is static and stays set during the nested ExecuteCommand, so a command 67
            // reached from there returns at once. It must be cleared afterwards, or this command
            // would do nothing from then on.
            s_Composing = true;
            ExecuteCommand(("telenpc " + npc->m_Text2).c_str(), nullptr);
            s_Composing = false;
            return true;
        }
        case 82:
        case 83:
            if (HCamera* camera = HCamera::GetInstance();
                camera && CFeatureSwitch::Instance().IsEnabled(kNewCameraFeature)) {
                // Needs both a camera and the feature switch; without either, neither the camera
                // changes nor a line is printed.
                camera->SetNewCamera(id == 82 ? 1 : 0);
                // The escapes keep the bytes of these messages independent of the encoding the
                // source file is saved in.
                SlashPrint(
                    id == 82
                        ? "New Camera - \xc5\xd7\xbd\xba\xc6\xae \xb8\xf0\xb5\xe5 \xc0\xd4\xb4\xcf\xb4\xd9."
                        : "camera - \xbf\xc0\xb8\xae\xc1\xf6\xb3\xce \xb8\xf0\xb5\xe5 "
                          "\xc0\xd4\xb4\xcf\xb4\xd9.",
                    kStaffFeedbackKind);
            }
            return false;
        default:
            // The log key contains the id, which gives each unexpected command its own entry.
            ClientLogOnce("slash.movement." + std::to_string(id),
                          "slash commands: %d is no movement, world or camera command; refused", id);
            return false;
    }
}

// Command 23 with a number sets the calibration step and turns the numpad switch on; without one
// it resets both. Command 24 takes a full rectangle and turns the switch off. A missing map
// manager still returns true, after the keyboard switch has been set.
bool CSlashCommandMgr::RunMinimapCalibration(int32_t id, Arguments& args) {
    ZeravMapManager* maps = ZeravMapManager::GetInstance();
    CKeyboardInput* keyboard = CKeyboardInput::GetInstance();
    if (id == 23) {
        const std::optional<float> step = StaffReal(args.NextToken());
        // A word without digits still counts as a step, of 0; only a missing or non-finite value
        // turns the switch off.
        if (keyboard) keyboard->SetNumpadMapSwitch(step.has_value());
        if (!maps) return true;
        if (step) {
            maps->SetCalibrationStep(*step);
            maps->PrintCalibration();
        } else {
            maps->ResetCalibration();
        }
        return true;
    }
    float rect[4];
    for (float& value : rect) {
        const std::optional<float> number = StaffReal(args.NextToken());
        // The four numbers are collected before anything is changed, so an incomplete line leaves
        // the calibration and the numpad switch untouched.
        if (!number) return false;
        value = *number;
    }
    if (keyboard) keyboard->SetNumpadMapSwitch(false);
    if (!maps) return true;
    // The reset comes before the new rectangle so that it is applied to a cleared calibration;
    // printing last shows the final state.
    maps->ResetCalibration();
    maps->SetCalibrationRect(rect[0], rect[1], rect[2], rect[3]);
    maps->PrintCalibration();
    return true;
}

// Every path returns false, also after a bookmark was added or used. Names are single words, since
// the token ends at a blank.
bool CSlashCommandMgr::RunBookmarkCommand(int32_t id, Arguments& args) {
    ZeravMapManager* maps = ZeravMapManager::GetInstance();
    if (!maps) return false;
    // Listing needs no name, so it is handled before the token is required.
    if (id == 56) {
        maps->ListBookmarks();
        return false;
    }
    const char* name = args.NextToken();
    if (!name) return false;
    if (id == 53) {
        // The bookmark takes the local player's position at this moment; without a player nothing
        // is added.
        if (const CPlayer* local = SlashLocalPlayer()) maps->AddBookmark(name, local->GetPosition());
    } else if (id == 54) {
        maps->DeleteBookmark(name);
    } else {
        // This branch serves 55, the one id left of the four that RunMovementCommand passes here.
        maps->GoToBookmark(name);
    }
    return false;
}
