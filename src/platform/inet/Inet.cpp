/*
 * Runs blocking HTTP requests and FTP uploads through libcurl, with a fresh easy handle per call.
 * The URL is split and checked first, then the options are set, and curl_easy_perform drives the
 * transfer; for HTTP the callbacks gather headers and body in a ReplySink local to the call. The
 * libcurl result and the HTTP status are then mapped to the small result constants, and a reply
 * body is moved to the caller on success. Calls share two things: the one-time libcurl set-up and
 * the mutex-guarded path of the certificate authority file.
 */
#include "platform/inet/Inet.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace inet {
namespace {

// Requests may start on several threads at once; call_once makes the later ones wait until the
// set-up has finished.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns the easy handle and its header list. libcurl does not copy the list given as
// CURLOPT_HTTPHEADER, so it has to live until the transfer is over; the destructor also covers the
// early returns.
struct CurlEasy {
    CURL* h = curl_easy_init();
    curl_slist* headers = nullptr;
    ~CurlEasy() {
        if (headers) curl_slist_free_all(headers);
        if (h) curl_easy_cleanup(h);
    }
};

struct CurlUrl {
    CURLU* h = curl_url();
    ~CurlUrl() {
        if (h) curl_url_cleanup(h);
    }
    // An absent part gives an empty string, the same as an error. With flags 0 a default port is
    // not filled in, which FtpUploadFile relies on to see whether the server text named one.
    std::string Get(CURLUPart part) const {
        char* out = nullptr;
        if (curl_url_get(h, part, &out, 0) != CURLUE_OK || !out) return {};
        std::string s = out;
        curl_free(out);
        return s;
    }
};

struct ReplySink {
    std::string headers;
    std::string body;
    size_t headerLimit = 0;
    size_t bodyLimit = 0;
    // Set by OnBody alone; it tells a body stopped at bodyLimit from other write errors.
    bool cut = false;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<ReplySink*>(user);
    size_t n = size * count;
    // A provisional reply (100 Continue) is followed by the real one: keep only the last.
    if (n > 5 && std::string_view(data, 5) == "HTTP/") sink->headers.clear();
    sink->headers.append(data, n);
    // Returning a count other than n makes libcurl abort with CURLE_WRITE_ERROR. With headerLimit
    // 1024, a total of 1023 bytes passes and 1024 aborts. cut stays false, so HttpPostForm treats
    // this as a failure.
    return sink->headers.size() < sink->headerLimit ? n : 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<ReplySink*>(user);
    size_t n = size * count;
    // The body never grows past bodyLimit, so the subtraction cannot wrap. With bodyLimit 1023 and
    // 1000 bytes held, room is 23: a block of 100 adds its first 23 bytes and stops the transfer.
    size_t room = sink->bodyLimit - sink->body.size();
    if (n > room) {
        sink->body.append(data, room);
        sink->cut = true;
        return 0;
    }
    sink->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel->load() ? 1 : 0;
}

// libcurl keeps the pointer, so the flag must outlive curl_easy_perform. A nonzero return from
// OnProgress aborts the transfer, which the callers report as an ordinary failure.
void WatchCancel(CURL* h, const std::atomic<bool>* cancel) {
    if (!cancel) return;
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, cancel);
    // Progress calls are off by default; without this line OnProgress would not run and a cancel
    // would go unseen.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
}

}  // namespace

std::string UrlEncode(std::string_view src, size_t capacity, std::string_view escapeSet) {
    static const char kHex[] = "0123456789abcdef";
    std::string out(src);
    for (char c : escapeSet) {
        // Each byte of the set makes its own pass over the text as changed so far, so order
        // matters: for "a b", the set " %" gives "a%2520b" and "% " gives "a%20b".
        for (size_t i = 0; i < out.size(); ++i) {
            if (out[i] != c) continue;
            // An escape adds two bytes and the result must stay below capacity: "a b" becomes
            // "a%20b" with capacity 6 and stays as it is with 5.
            if (out.size() + 2 >= capacity) break;
            unsigned char u = static_cast<unsigned char>(c);
            char esc[3] = {'%', kHex[u >> 4], kHex[u & 15]};
            out.replace(i, 1, esc, 3);
            // Resumes after the escape. A '2' in the set becomes "%32", whose own '2' would
            // otherwise be escaped again until the capacity ran out.
            i += 2;
        }
    }
    return out;
}

std::string FormEncodeValue(std::string_view value) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // char may be signed, and a negative value would index kHex out of range. The byte 0xE9
        // becomes "%e9".
        unsigned char u = static_cast<unsigned char>(c);
        bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                     u == '_' || u == '.' || u == '~';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        }
    }
    return out;
}

namespace {

// fromEnvironment means that the path is settled, whether by a set call or by the first look at
// the environment.
struct InetAuthorityFile {
    std::mutex lock;
    bool fromEnvironment = false;
    std::string path;
};

InetAuthorityFile& AuthorityFile() {
    static InetAuthorityFile file;
    return file;
}

}  // namespace

void SetCertificateAuthorityFile(std::string path) {
    InetAuthorityFile& file = AuthorityFile();
    std::lock_guard<std::mutex> guard(file.lock);
    // Stops a later GetCertificateAuthorityFile from reading the variable, so even an empty path
    // set here wins over it.
    file.fromEnvironment = true;
    file.path = std::move(path);
}

std::string GetCertificateAuthorityFile() {
    InetAuthorityFile& file = AuthorityFile();
    std::lock_guard<std::mutex> guard(file.lock);
    if (!file.fromEnvironment) {
        file.fromEnvironment = true;
        if (const char* env = std::getenv("ZERAV_CA_FILE")) file.path = env;
    }
    return file.path;
}

int HttpPostForm(std::string_view url, std::string& reply, size_t replyCapacity,
                 std::optional<std::string_view> form, const HttpTimeouts& timeouts,
                 const std::atomic<bool>* cancel) {
    reply.clear();
    GlobalInit();
    // Declared before curl and so destroyed after it: CURLOPT_CURLU passes this handle by pointer,
    // and it has to exist while the transfer uses it.
    CurlUrl parsed;
    if (!parsed.h) return kHttpNoHost;
    std::string urlText(url);
    // A URL without a scheme is taken as https.
    if (curl_url_set(parsed.h, CURLUPART_URL, urlText.c_str(), CURLU_DEFAULT_SCHEME | CURLU_URLENCODE) !=
        CURLUE_OK)
        return kHttpBadUrl;
    std::string scheme = parsed.Get(CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") return kHttpBadUrl;
    if (parsed.Get(CURLUPART_HOST).empty()) return kHttpNoHost;

    CurlEasy curl;
    if (!curl.h) return kHttpNoHost;
    std::string body;
    // An escape turns one byte into three, so this capacity fits the worst case: four blanks give
    // 12 bytes, below 13. '%' is not in the set, so escapes already in the form survive.
    if (form) body = UrlEncode(*form, form->size() * 3 + 1, " \r\n\t");

    ReplySink sink;
    sink.headerLimit = replyCapacity;
    // Without the test, a capacity of 0 would wrap to a huge limit.
    sink.bodyLimit = replyCapacity ? replyCapacity - 1 : 0;

    CURL* h = curl.h;
    curl.headers = curl_slist_append(curl.headers, "Content-Type: application/x-www-form-urlencoded");
    curl.headers = curl_slist_append(curl.headers, "Connection: Keep-Alive");
    curl.headers = curl_slist_append(curl.headers, "Pragma: no-cache");
    curl.headers = curl_slist_append(curl.headers, "Cache-Control: no-cache");
    curl_easy_setopt(h, CURLOPT_CURLU, parsed.h);
    // Keeps libcurl from using signals for time-outs, since these calls run off the main thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Mozilla/4.0 (Compatible; MSIE 4.0b2; Update; Windows 95)");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, curl.headers);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // CURLOPT_POSTFIELDS is not copied, so body must stay unchanged until the transfer ends. The
    // explicit size lets NUL bytes through; without a form it is 0 and the POST has an empty body.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &sink);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    const std::string authorities = GetCertificateAuthorityFile();
    if (!authorities.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, authorities.c_str());
    WatchCancel(h, cancel);

    CURLcode rc = curl_easy_perform(h);
    // OnBody stops an overlong body by forcing a write error, so that one error still counts as a
    // reply.
    bool cutOnPurpose = rc == CURLE_WRITE_ERROR && sink.cut;
    if (rc != CURLE_OK && !cutOnPurpose) return kHttpFailed;

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) return kHttpFailed;
    if (sink.headers.size() >= replyCapacity) return kHttpFailed;
    curl_off_t length = -1;
    curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // length is -1 when the server gave none. With replyCapacity 1024, a plain 1500-byte reply
    // without a length returns its first 1023 bytes; one that states 1500 fails.
    if (length >= 0 && static_cast<unsigned long long>(length) > sink.bodyLimit) return kHttpFailed;
    reply = std::move(sink.body);
    return kHttpOk;
}

int HttpGet(std::string_view url, std::string& reply, size_t replyCapacity, std::string* contentType,
            const HttpTimeouts& timeouts, const std::atomic<bool>* cancel) {
    reply.clear();
    if (contentType) contentType->clear();
    GlobalInit();
    CurlUrl parsed;
    if (!parsed.h) return kHttpNoHost;
    const std::string urlText(url);
    if (curl_url_set(parsed.h, CURLUPART_URL, urlText.c_str(), CURLU_DEFAULT_SCHEME) != CURLUE_OK)
        return kHttpBadUrl;
    const std::string scheme = parsed.Get(CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") return kHttpBadUrl;
    if (parsed.Get(CURLUPART_HOST).empty()) return kHttpNoHost;
    CurlEasy curl;
    if (!curl.h) return kHttpNoHost;
    ReplySink sink;
    // A fixed limit, apart from replyCapacity, so that a small body capacity does not make long
    // headers fail.
    sink.headerLimit = 64 * 1024;
    sink.bodyLimit = replyCapacity ? replyCapacity - 1 : 0;
    CURL* h = curl.h;
    curl_easy_setopt(h, CURLOPT_CURLU, parsed.h);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &sink);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    const std::string authorities = GetCertificateAuthorityFile();
    if (!authorities.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, authorities.c_str());
    WatchCancel(h, cancel);
    // cut is not consulted here: a body over the limit ends in a write error and fails, where
    // HttpPostForm may keep the first part.
    if (curl_easy_perform(h) != CURLE_OK) return kHttpFailed;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) return kHttpFailed;
    if (contentType) {
        char* type = nullptr;
        // type points into memory owned by the easy handle, so the text is copied before curl is
        // destroyed.
        if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) *contentType = type;
    }
    reply = std::move(sink.body);
    return kHttpOk;
}

int FtpUploadFile(std::string_view server, std::string_view user, std::string_view password,
                  const std::string& localFile, std::string_view remoteName, const HttpTimeouts& timeouts,
                  const std::atomic<bool>* cancel) {
    GlobalInit();
    CurlEasy curl;
    if (!curl.h) return kFtpNoHandle;
    CURL* h = curl.h;

    // A '#' or '?' in the name would end the path part of the URL; "a#1.txt" goes in as
    // "a%231.txt".
    char* escaped = curl_easy_escape(h, remoteName.data(), static_cast<int>(remoteName.size()));
    if (!escaped) return kFtpNoHandle;
    std::string url = "ftp://" + std::string(server) + "/" + escaped;
    curl_free(escaped);
    CurlUrl parsed;
    if (!parsed.h || curl_url_set(parsed.h, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        parsed.Get(CURLUPART_SCHEME) != "ftp" || parsed.Get(CURLUPART_HOST).empty())
        return kFtpNoConnection;
    if (parsed.Get(CURLUPART_PORT).empty()) curl_url_set(parsed.h, CURLUPART_PORT, "21", 0);

    FILE* file = std::fopen(localFile.c_str(), "rb");
    if (!file) return kFtpTransferFailed;
    // Measures the file, then rewinds; without the rewind the upload would start at the end of the
    // file.
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);

    std::string userText(user), passText(password);
    curl_easy_setopt(h, CURLOPT_CURLU, parsed.h);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERNAME, userText.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, passText.c_str());
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    // Active mode: the server connects back to a port of ours on the control connection's address.
    curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
    // No read function is set, so libcurl calls fread on this FILE, which must stay open until
    // curl_easy_perform returns.
    curl_easy_setopt(h, CURLOPT_READDATA, file);
    // ftell gives -1 on failure; the size is then left unknown to libcurl.
    if (size >= 0) curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    WatchCancel(h, cancel);
    CURLcode rc = curl_easy_perform(h);
    std::fclose(file);

    // Failures to reach or log in to the server are told apart from the rest. A time-out or a
    // cancel takes the default branch, even while still connecting.
    switch (rc) {
        case CURLE_OK:
            return kFtpOk;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_LOGIN_DENIED:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
        case CURLE_URL_MALFORMAT:
            return kFtpNoConnection;
        default:
            return kFtpTransferFailed;
    }
}

}  // namespace inet
