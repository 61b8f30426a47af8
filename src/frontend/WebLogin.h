#pragma once
// The login web server's requests: the login form (with and without the one-time code), the code
// request, the remove-login request and the server list; the login and chosen-server state kept for
// the whole run; and the file \ID.dat that remembers the last id. The windows that trigger the
// requests act on what these functions return.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LoginState.h"

// One server of the web server list.
struct CServerItem {
    std::string name;
    std::string address;
    int32_t port = 0;
    int32_t groupNumber = 0;
    int32_t serverNumber = 0;
    int32_t state = 0;  // > 0 open, 0 closed, -1 closed (second text)
    int32_t load = 0;   // percent; above 99 counts as closed
    int32_t extraNumber = 0;
    int32_t type = 0;  // 0..3: the label before the name
    std::string description;
};

namespace weblogin {

// Both list windows parse the same reply by different rules.
enum class ServerListRules { Older, Newer };

// The HTTPS form of the login address: an "http:" address becomes "https:" for the same host; an
// "https:" address stays; anything else gets "https://" put before it.
std::string BaseAddress(std::string_view loginAddress);
// The decimal value the way the server's number replies are read: leading blanks and a sign allowed,
// anything that is not a number gives 0.
int32_t ReplyNumber(std::string_view reply);
// Fields separated by "|"; runs of separators count as one.
std::vector<std::string> SplitFields(std::string_view reply);

struct LoginReply {
    bool isErrorNumber = false;  // shorter than 32 characters: an error number for the login sheet
    int32_t errorNumber = 0;
    bool hasSessionKey = false;
    std::string sessionKey;
    bool hasAccountNumber = false;
    int32_t accountNumber = 0;
    bool hasVersionKey = false;
    std::string versionKey;  // ends at a blank as well as at "|"
    int parseErrors = 0;     // "parse the login error" reports made
    bool codeStep = false;   // the reply of the login with a code
};

// Reads a login reply. The first step stores the key only when it has at least 32 characters; the
// code step whenever present. Reports each missing field as the login window of that step does.
LoginReply ParseLoginReply(std::string_view reply, bool codeStep);

std::string LoginUrl(const LoginState& state);
// Every value is percent-encoded, so '&', '=', '%' and '+' in an id or password reach the server as typed.
std::string LoginBody(std::string_view id, std::string_view password, const LoginState& state, int32_t code);
std::string CodeRequestUrl(const LoginState& state);
std::string CodeRequestBody(const LoginState& state);
std::string RemoveLoginUrl(const LoginState& state, std::string_view id);
std::string ServerListUrl(const LoginState& state);

// The list's records; each missing field among 2 to 7 is reported as that window does.
// recordCount: the records read, those the older list discards included.
std::vector<CServerItem> ParseServerList(std::string_view reply, ServerListRules rules,
                                         int* parseErrors = nullptr, int* recordCount = nullptr);

// Posts with the transport every login request uses; reply cut to replyCapacity - 1 bytes.
int PostForm(const std::string& url, const std::string* body, std::string& reply, size_t replyCapacity);
// Tests and the sample: the login requests' transport (default: the internet layer's form POST).
using PostFunction = std::function<int(const std::string& url, const std::string* body, std::string& reply,
                                       size_t replyCapacity)>;
void SetPostFunction(PostFunction post);

// The message-box manager installs this: the box for a failed post (-1, -2, -3).
void SetWebErrorHook(std::function<void(int result)> hook);
void ShowWebError(int result);

// Applies a login reply to the state: key, account number, version key of the feature switches, and (not
// for the code step) the debug channels of that key.
void ApplyLoginReply(const LoginReply& reply, LoginState& state);

// \ID.dat in `folder`: the remembered id, or false (and nothing) when the file is missing or malformed.
bool ReadIdFile(const std::string& folder, std::string& id);
bool WriteIdFile(const std::string& folder, std::string_view id, bool remember);

}  // namespace weblogin

// The code request of the login sheet: 0 when a code was sent, -100001 after a failed post (the web
// error box shown), 4636 for an empty reply, else the reply's number.
int32_t SendLoginCodeRequest();
// Asks the server to forget a login it still counts; the reply is not examined.
int SendLoginRemoveRequest(std::string_view id, std::string_view password);
