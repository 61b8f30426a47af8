/*
 * Builds the addresses and form bodies for the login web server, posts them, and turns its
 * bar-separated replies into values. The request builders read the login state, PostForm sends the
 * text through the internet layer or an installed replacement, and the parsers return their
 * results without touching that state. ApplyLoginReply then writes a parsed reply back, so a login
 * runs from LoginUrl and LoginBody through PostForm and ParseLoginReply to it. The transport and
 * the error box are callbacks behind one lock.
 */
#include "frontend/WebLogin.h"

#include <cstdio>
#include <mutex>
#include <optional>

#include "core/CBinaryFile.h"
#include "core/CFeatureSwitch.h"
#include "core/HalixException.h"
#include "platform/inet/Inet.h"
#include "platform/win32/Crt.h"
#include "platform/win32/Paths.h"
#include "tables/CDebugChannelSet.h"

namespace weblogin {
namespace {

// One lock guards both callbacks. Callers copy a callback out under it and run the copy after
// releasing it, so a callback may install another one without deadlock.
struct WebLoginHooks {
    std::mutex lock;
    PostFunction post;
    std::function<void(int)> webError;
};

WebLoginHooks& Hooks() {
    static WebLoginHooks hooks;
    return hooks;
}

// The exception object is built but not thrown, so parsing goes on after a report. Source and line
// are the caller's labels, not a place in this file.
void ReportParseError(const char* description, const char* source, int line) {
    HalixException(10, description, "no function info", source, line);
}

}  // namespace

std::string BaseAddress(std::string_view loginAddress) {
    std::string_view rest = loginAddress;
    if (win32::EqualsIgnoreCase(rest.substr(0, 8), "https://"))
        rest.remove_prefix(8);
    else if (win32::EqualsIgnoreCase(rest.substr(0, 7), "http://"))
        rest.remove_prefix(7);
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    return "https://" + std::string(rest);
}

int32_t ReplyNumber(std::string_view reply) {
    return win32::CrtAtoi(reply);
}

// Empty fields vanish, so positions count only non-empty text: "a||b|" gives "a" and "b", and an
// empty reply gives no fields.
std::vector<std::string> SplitFields(std::string_view reply) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= reply.size()) {
        size_t bar = reply.find('|', start);
        if (bar == std::string_view::npos) bar = reply.size();
        if (bar > start) fields.emplace_back(reply.substr(start, bar - start));
        start = bar + 1;
    }
    return fields;
}

// A missing key or account number adds one to parseErrors and does not stop the other fields from
// being read; a missing version key is not counted.
LoginReply ParseLoginReply(std::string_view reply, bool codeStep) {
    LoginReply result;
    result.codeStep = codeStep;
    if (reply.size() < 32) {
        result.isErrorNumber = true;
        result.errorNumber = ReplyNumber(reply);
        return result;
    }
    const char* source = codeStep ? "Sheet3/UILoginSafe" : "Sheet3/UILogin";
    std::vector<std::string> fields = SplitFields(reply);
    // In the first step a reply of 32 characters or more whose first field is only "abc" reports
    // the key as missing, yet the second and third fields are still read.
    if (!fields.empty() && (codeStep || fields[0].size() >= 32)) {
        result.hasSessionKey = true;
        result.sessionKey = fields[0].substr(0, LoginState::kSessionKeyLength);
    } else {
        ReportParseError("parse the login error", source, codeStep ? 388 : 855);
        ++result.parseErrors;
    }
    if (fields.size() >= 2) {
        result.hasAccountNumber = true;
        result.accountNumber = ReplyNumber(fields[1]);
    } else {
        ReportParseError("parse the login error", source, codeStep ? 395 : 862);
        ++result.parseErrors;
    }
    if (fields.size() >= 3) {
        const std::string& third = fields[2];
        // The key ends at the first blank: "K12 x" gives "K12". A third field that starts with a
        // blank leaves no version key.
        size_t end = 0;
        while (end < third.size() && third[end] != ' ') ++end;
        if (end > 0) {
            result.hasVersionKey = true;
            result.versionKey = third.substr(0, end);
        }
    }
    return result;
}

void ApplyLoginReply(const LoginReply& reply, LoginState& state) {
    if (reply.hasSessionKey) state.sessionKey = reply.sessionKey;
    if (reply.hasAccountNumber) state.accountNumber = reply.accountNumber;
    if (reply.hasVersionKey) {
        CFeatureSwitch::Instance().SetVersionKey(reply.versionKey);
        if (!reply.codeStep) CDebugChannelSet::Rebuild(&reply.versionKey);
    }
}

std::string LoginUrl(const LoginState& state) {
    return BaseAddress(state.loginAddress) +
           "/ZeravAuth/Login3.asp?nation=" + inet::FormEncodeValue(state.nationCode);
}

std::string LoginBody(std::string_view id, std::string_view password, const LoginState& state, int32_t code) {
    return "id=" + inet::FormEncodeValue(id) + "&passwd=" + inet::FormEncodeValue(password) +
           "&ver=" + inet::FormEncodeValue(state.clientVersion) + "&test=" + std::to_string(state.testFlag) +
           "&code=" + std::to_string(code) + "&pcode=0";
}

std::string CodeRequestUrl(const LoginState& state) {
    return BaseAddress(state.loginAddress) + "/ZeravAuth/sendcode3.asp";
}

// Takes id and password from the state, while LoginBody gets them as arguments, so the state must
// hold them before a code is requested.
std::string CodeRequestBody(const LoginState& state) {
    return "id=" + inet::FormEncodeValue(state.accountId) +
           "&passwd=" + inet::FormEncodeValue(state.password);
}

std::string RemoveLoginUrl(const LoginState& state, std::string_view id) {
    return BaseAddress(state.loginAddress) + "/ZeravAuth/loginremove.asp?id=" + inet::FormEncodeValue(id);
}

std::string ServerListUrl(const LoginState& state) {
    return BaseAddress(state.loginAddress) +
           (state.fullListFlag < 1 ? "/ZeravAuth/ServerList5.asp" : "/ZeravAuth/ServerListall5.asp") +
           "?id=" + inet::FormEncodeValue(state.accountId) +
           "&nation=" + inet::FormEncodeValue(state.nationCode) + "&test=" + std::to_string(state.testFlag) +
           "&ver=" + inet::FormEncodeValue(state.clientVersion);
}

// A record is ten fields, the last three optional. Records follow each other without gaps, so only
// the last one can be short.
std::vector<CServerItem> ParseServerList(std::string_view reply, ServerListRules rules, int* parseErrors,
                                         int* recordCount) {
    // Indexed by field number minus 2: a missing port, field 3, is reported with 479 under the
    // older rules and 521 under the newer.
    static constexpr int kOlderLines[] = {473, 479, 485, 491, 497, 503};
    static constexpr int kNewerLines[] = {511, 521, 531, 541, 551, 561};
    const bool newer = rules == ServerListRules::Newer;
    const char* source = newer ? "Interface3/UISelectServer2" : "Sheet3/UISelectServer";
    std::vector<std::string> fields = SplitFields(reply);
    std::vector<CServerItem> items;
    CServerItem previous;
    int errors = 0;
    int records = 0;
    for (size_t first = 0; first < fields.size(); first += 10) {
        auto field = [&](size_t n) -> const std::string* {
            return first + n - 1 < fields.size() ? &fields[first + n - 1] : nullptr;
        };
        CServerItem item;
        item.name = *field(1);
        bool complete = true;
        // A missing number is reported, marks the record incomplete and takes the value of the
        // record before, or 0 in the first record.
        auto number = [&](size_t n, int32_t& out, int32_t stale) {
            if (const std::string* text = field(n)) {
                out = ReplyNumber(*text);
                return;
            }
            ReportParseError(n == 7 ? "parse the server use" : "parse the server list error", source,
                             (newer ? kNewerLines : kOlderLines)[n - 2]);
            ++errors;
            complete = false;
            out = stale;
        };
        if (const std::string* address = field(2)) {
            item.address = *address;
        } else {
            ReportParseError("parse the server list error", source, (newer ? kNewerLines : kOlderLines)[0]);
            ++errors;
            complete = false;
            item.address = previous.address;
        }
        // The newer rules stop asking at the first gap and the older ones go on: a record with
        // only name and address makes one report or five.
        if (complete || !newer) number(3, item.port, previous.port);
        if (complete || !newer) number(4, item.groupNumber, previous.groupNumber);
        if (complete || !newer) number(5, item.serverNumber, previous.serverNumber);
        if (complete || !newer) number(6, item.state, previous.state);
        if (complete || !newer) number(7, item.load, previous.load);
        if (newer && !complete) break;
        ++records;
        item.extraNumber = field(8) ? ReplyNumber(*field(8)) : 0;
        item.type = field(9) ? ReplyNumber(*field(9)) : 0;
        item.description = field(10) ? *field(10) : std::string();
        // Copied before item is moved into the list below, which would leave its strings
        // unspecified.
        previous = item;
        if (newer) {
            if (item.state >= 0) items.push_back(std::move(item));
        } else {
            bool shown = false;
            for (const CServerItem& kept : items) shown = shown || kept.groupNumber == item.groupNumber;
            if (!shown) items.push_back(std::move(item));
        }
    }
    if (newer) {
        // A group's own record hands its connection to the group's servers and leaves the list.
        for (size_t g = 0; g < items.size();) {
            // With group 5 as server 5 and another server 7 in it, server 7 keeps its name and
            // description, takes the connection values of server 5, and server 5 is erased. A
            // group record with no other server stays listed.
            const CServerItem group = items[g];
            bool taken = false;
            if (group.serverNumber == group.groupNumber)
                for (size_t i = 0; i < items.size(); ++i) {
                    if (i == g || items[i].groupNumber != group.groupNumber ||
                        items[i].serverNumber == group.serverNumber)
                        continue;
                    items[i].address = group.address;
                    items[i].port = group.port;
                    items[i].state = group.state;
                    items[i].load = group.load;
                    items[i].extraNumber = group.extraNumber;
                    items[i].type = group.type;
                    taken = true;
                }
            // After an erase the next item has moved to index g, so g advances only when nothing
            // was removed.
            if (taken)
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(g));
            else
                ++g;
        }
    }
    if (parseErrors) *parseErrors = errors;
    if (recordCount) *recordCount = records;
    return items;
}

void SetPostFunction(PostFunction post) {
    std::lock_guard<std::mutex> guard(Hooks().lock);
    Hooks().post = std::move(post);
}

// Clears the reply first, so nothing of an earlier call stays in it. The lock is dropped before
// the post, so a slow request does not hold up the setters.
int PostForm(const std::string& url, const std::string* body, std::string& reply, size_t replyCapacity) {
    PostFunction post;
    {
        std::lock_guard<std::mutex> guard(Hooks().lock);
        post = Hooks().post;
    }
    reply.clear();
    if (post) return post(url, body, reply, replyCapacity);
    std::optional<std::string_view> form;
    if (body) form = *body;
    return inet::HttpPostForm(url, reply, replyCapacity, form);
}

void SetWebErrorHook(std::function<void(int)> hook) {
    std::lock_guard<std::mutex> guard(Hooks().lock);
    Hooks().webError = std::move(hook);
}

void ShowWebError(int result) {
    std::function<void(int)> hook;
    {
        std::lock_guard<std::mutex> guard(Hooks().lock);
        hook = Hooks().webError;
    }
    if (hook) hook(result);
}

// Sizes up to 4 and from 1024 bytes are refused before reading, and id is then left as it was.
bool ReadIdFile(const std::string& folder, std::string& id) {
    CBinaryFile file;
    if (!file.OpenRead(folder + "\\ID.dat")) return false;
    const long long size = file.GetFileSize();
    if (size <= 4 || size >= 1024) return false;
    return file.ReadStdString(id);
}

// Not remembering writes an empty id instead of deleting the file. Close comes first in the result
// so that it runs even after a failed write.
bool WriteIdFile(const std::string& folder, std::string_view id, bool remember) {
    CBinaryFile file;
    if (!file.OpenWrite(folder + "\\ID.dat")) return false;
    const bool written = file.WriteString(remember ? std::string(id) : std::string());
    return file.Close() && written;
}

}  // namespace weblogin

int32_t SendLoginCodeRequest() {
    const std::string url = weblogin::CodeRequestUrl(g_LoginState);
    const std::string body = weblogin::CodeRequestBody(g_LoginState);
    std::string reply;
    const int result = weblogin::PostForm(url, &body, reply, 1024);
    if (result < 0) {
        weblogin::ShowWebError(result);
        return -100001;
    }
    if (reply.empty()) return 4636;
    return weblogin::ReplyNumber(reply);
}

int SendLoginRemoveRequest(std::string_view id, std::string_view password) {
    const std::string url = weblogin::RemoveLoginUrl(g_LoginState, id);
    const std::string body = "passwd=" + inet::FormEncodeValue(password);
    std::string reply;
    return weblogin::PostForm(url, &body, reply, 1024);
}
