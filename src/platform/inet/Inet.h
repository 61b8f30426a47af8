#pragma once
// Form POST and FTP upload over libcurl, in the place of the Windows internet calls the
// bug report used. Calls block until done or timed out; callers keep them off the main thread.
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace inet {

// Results of HttpPostForm.
constexpr int kHttpOk = 0;
constexpr int kHttpBadUrl = -1;  // the URL cannot be split
constexpr int kHttpNoHost = -2;  // no host, or no handle
constexpr int kHttpFailed = -3;  // any error during the request, a status other than 200, a reply too big

// Results of FtpUploadFile.
constexpr int kFtpOk = 0;
constexpr int kFtpNoHandle = -2;
constexpr int kFtpNoConnection = -3;
constexpr int kFtpTransferFailed = -4;

struct HttpTimeouts {
    long connectMs = 10000;
    long totalMs = 30000;
};

// Both calls give up soon after `*cancel` becomes true (a failure result), so an owner can stop
// a transfer in flight without waiting for its time-out.

// Posts `form` (already URL-encoded; blanks, CR, LF and TAB are escaped once more) to `url`
// as application/x-www-form-urlencoded over HTTP/1.0. The reply body goes into `reply`, cut to
// replyCapacity - 1 bytes when the server gives no length; a stated length that does not fit,
// or raw headers that do not fit, fail. TLS certificates are checked.
int HttpPostForm(std::string_view url, std::string& reply, size_t replyCapacity,
                 std::optional<std::string_view> form, const HttpTimeouts& timeouts = {},
                 const std::atomic<bool>* cancel = nullptr);

// Fetches `url` (http or https) with GET. The reply body goes into `reply`; a body longer than
// replyCapacity - 1 bytes, a status other than 200 or any error fails (reply empty). `contentType` (when
// given) receives the reply's Content-Type.
int HttpGet(std::string_view url, std::string& reply, size_t replyCapacity,
            std::string* contentType = nullptr, const HttpTimeouts& timeouts = {},
            const std::atomic<bool>* cancel = nullptr);

// The PEM file of the certificate authorities HTTPS peers are checked against instead of the system's
// (a private login server; tests); empty: the system's. The environment variable ZERAV_CA_FILE sets it
// before the first request.
void SetCertificateAuthorityFile(std::string path);
std::string GetCertificateAuthorityFile();

// Copies `src`, then replaces each occurrence of each byte of `escapeSet`, in the set's order,
// with '%' and two lower-case hex digits, as long as the text stays below `capacity`.
std::string UrlEncode(std::string_view src, size_t capacity, std::string_view escapeSet);

// Percent-encodes every byte but A-Z a-z 0-9 - _ . ~ (lower-case hex digits): a safe form value.
std::string FormEncodeValue(std::string_view value);

// Uploads a local file as `remoteName` (binary) to an FTP server. `server` is a host, with an
// optional ":port" (21 by default).
int FtpUploadFile(std::string_view server, std::string_view user, std::string_view password,
                  const std::string& localFile, std::string_view remoteName,
                  const HttpTimeouts& timeouts = {}, const std::atomic<bool>* cancel = nullptr);

}  // namespace inet
