/*
 * Runs a small HTTP or HTTPS server on the loopback address for tests, recording requests and
 * answering them through a settable handler. One background thread accepts a connection, reads one
 * request, calls the handler, records the request, replies and closes, then takes the next. The
 * test's thread and the server thread share the handler, the record and the TLS context under
 * m_Lock, and m_Changed signals each new record. The destructor wakes the thread through a pipe
 * and joins it before closing anything.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace testsupport {
namespace {

// Checked before each read, so the collected data can pass this by up to one 4096-byte buffer.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr size_t kMaxBodyBytes = 4 * 1024 * 1024;

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Returns a view into the caller's text, so that text must outlive the result.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Gives plain and TLS sockets one pair of read and write calls. It owns neither handle:
// HandleConnection frees ssl and Serve closes fd.
struct LoopbackHttpServer::Connection {
    int fd = -1;
    SSL* ssl = nullptr;

    ssize_t Receive(char* buf, size_t size) {
        if (!ssl) return ::recv(fd, buf, size, 0);
        int n = SSL_read(ssl, buf, static_cast<int>(size));
        // Folds the TLS zero and error results into -1; callers stop on anything not above 0.
        return n > 0 ? n : -1;
    }
    bool SendAll(std::string_view data) {
        // A send may take just part of the data, so the view shrinks by what went out until it is
        // empty.
        while (!data.empty()) {
            ssize_t n = ssl ? SSL_write(ssl, data.data(), static_cast<int>(data.size()))
                            : ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            data.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
};

// The first match wins when a header is repeated. A missing header and an empty one both give an
// empty string; HasHeader tells them apart.
std::string LoopbackHttpServer::Request::Header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (EqualsNoCase(k, name)) return v;
    return {};
}

bool LoopbackHttpServer::Request::HasHeader(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (EqualsNoCase(k, name)) return true;
    return false;
}

std::string LoopbackHttpServer::Request::Path() const {
    // Without a '?' find gives npos, and substr then returns the whole target. "/a?b=1" gives "/a"
    // here and "b=1" from Query, both still encoded.
    return target.substr(0, target.find('?'));
}

std::string LoopbackHttpServer::Request::Query() const {
    size_t q = target.find('?');
    return q == std::string::npos ? std::string() : target.substr(q + 1);
}

LoopbackHttpServer::LoopbackHttpServer() {
    m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Listen < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below. Tests running
    // side by side then don't collide.
    addr.sin_port = 0;
    if (::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_Listen, 16) != 0) {
        ::close(m_Listen);
        throw std::runtime_error("bind/listen failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_Port = ntohs(addr.sin_port);
    // The destructor doesn't run when a constructor throws, so each failure path closes the
    // listening socket itself.
    if (::pipe2(m_WakePipe, O_CLOEXEC) != 0) {
        ::close(m_Listen);
        throw std::runtime_error("pipe failed");
    }
    // Started last, because Serve uses the socket and the pipe at once.
    m_Thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    char b = 1;
    (void)!::write(m_WakePipe[1], &b, 1);
    // A request in progress is finished first. Closing the descriptors or freeing the TLS context
    // before the join would pull them from under the thread.
    if (m_Thread.joinable()) m_Thread.join();
    ::close(m_Listen);
    ::close(m_WakePipe[0]);
    ::close(m_WakePipe[1]);
    if (m_TlsContext) SSL_CTX_free(static_cast<SSL_CTX*>(m_TlsContext));
}

// The scheme follows the current TLS state, so ask for the address after EnableTls.
std::string LoopbackHttpServer::BaseUrl() const {
    std::lock_guard lock(m_Lock);
    return (m_TlsContext ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_Port);
}

void LoopbackHttpServer::EnableTls(const std::string& certFile, const std::string& keyFile) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    // Both files are loaded into a new context before m_TlsContext is touched, so a failure throws
    // and leaves the earlier setting in place.
    if (!context || SSL_CTX_use_certificate_file(context, certFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        if (context) SSL_CTX_free(context);
        throw std::runtime_error("TLS set-up failed");
    }
    std::lock_guard lock(m_Lock);
    if (m_TlsContext) SSL_CTX_free(static_cast<SSL_CTX*>(m_TlsContext));
    m_TlsContext = context;
}

// Takes effect from the next request that reaches the handler step; one already running keeps the
// copy it took.
void LoopbackHttpServer::SetHandler(Handler handler) {
    std::lock_guard lock(m_Lock);
    m_Handler = std::move(handler);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(m_Lock);
    return m_Requests;
}

size_t LoopbackHttpServer::RequestCount() const {
    std::lock_guard lock(m_Lock);
    return m_Requests.size();
}

bool LoopbackHttpServer::WaitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_Lock);
    // n is compared with the length of the whole record, not with new arrivals: to wait for one
    // more, pass RequestCount() + 1. Returns false if the timeout passes first.
    return m_Changed.wait_for(lock, timeout, [&] { return m_Requests.size() >= n; });
}

void LoopbackHttpServer::Serve() {
    // OpenSSL writes with write(2): a client that hangs up must not end the test process.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    for (;;) {
        pollfd fds[2] = {{m_Listen, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Looked at before the listening socket, so a stop request wins over a waiting client.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Five seconds per read or write, so that a silent client can't hold up the single thread
        // for good.
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        HandleConnection(fd);
        ::close(fd);
    }
}

void LoopbackHttpServer::HandleConnection(int fd) {
    Connection connection;
    connection.fd = fd;
    SSL_CTX* context;
    {
        std::lock_guard lock(m_Lock);
        context = static_cast<SSL_CTX*>(m_TlsContext);
    }
    if (context) {
        connection.ssl = SSL_new(context);
        if (!connection.ssl) return;
        SSL_set_fd(connection.ssl, fd);
        // A client that refuses the certificate ends the handshake; that is no request.
        if (SSL_accept(connection.ssl) != 1) {
            // Empties this thread's OpenSSL error queue, since errors left there could be taken
            // for failures of the next connection.
            ERR_clear_error();
            SSL_free(connection.ssl);
            return;
        }
    }
    HandleRequest(connection);
    if (connection.ssl) {
        SSL_shutdown(connection.ssl);
        SSL_free(connection.ssl);
        ERR_clear_error();
    }
}

void LoopbackHttpServer::HandleRequest(Connection& connection) {
    std::string data;
    size_t headerEnd = std::string::npos;
    char buf[4096];
    // The read that completes the header may also bring the start of the body; it stays in data
    // and is picked up below. Any early return in this method closes the connection with no reply
    // and no record.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMaxHeaderBytes) return;
        ssize_t n = connection.Receive(buf, sizeof buf);
        if (n <= 0) return;
        data.append(buf, static_cast<size_t>(n));
    }

    Request req;
    std::string_view head(data.data(), headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    size_t s1 = requestLine.find(' ');
    // Method and version are cut at the first and last space. In "GET /a HTTP/1.1" these are 3 and
    // 6, which leaves "/a" as the target.
    size_t s2 = requestLine.rfind(' ');
    if (s1 == std::string_view::npos || s2 == s1) return;
    req.method = requestLine.substr(0, s1);
    req.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
    req.version = requestLine.substr(s2 + 1);
    size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        // head stops before the blank line, so the last header has no line end of its own.
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(pos, end - pos);
        // Splits at the first colon, so a value such as "a:80" stays whole. Lines without a colon
        // are skipped.
        size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            req.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                     std::string(Trim(line.substr(colon + 1))));
        pos = end + 2;
    }

    size_t contentLength = 0;
    if (std::string cl = req.Header("Content-Length"); !cl.empty()) {
        // Text that is not a number counts as 0, like a missing header; the body is then empty.
        contentLength = std::strtoul(cl.c_str(), nullptr, 10);
        if (contentLength > kMaxBodyBytes) return;
    }
    req.body = data.substr(headerEnd + 4);
    while (req.body.size() < contentLength) {
        ssize_t n = connection.Receive(buf, sizeof buf);
        if (n <= 0) return;
        req.body.append(buf, static_cast<size_t>(n));
    }
    // Drops bytes received beyond the announced length.
    if (req.body.size() > contentLength) req.body.resize(contentLength);

    Handler handler;
    {
        std::lock_guard lock(m_Lock);
        // Copied so that the handler runs without the lock held and may itself call methods that
        // take it.
        handler = m_Handler;
    }
    Response resp = handler ? handler(req) : Response{};
    {
        std::lock_guard lock(m_Lock);
        // Recorded after the handler and before the reply: a client that has its answer will find
        // the request listed, while the handler doesn't yet see its own.
        m_Requests.push_back(std::move(req));
    }
    m_Changed.notify_all();

    std::string out = "HTTP/1.1 " + std::to_string(resp.status) + " " + resp.reason + "\r\n";
    for (const auto& [k, v] : resp.headers) out += k + ": " + v + "\r\n";
    // When this is left out, the closing of the connection marks the end of the body.
    if (resp.sendContentLength) out += "Content-Length: " + std::to_string(resp.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += resp.body;
    connection.SendAll(out);
    // Ends the plain stream after the reply. TLS skips this because SSL_shutdown still has to
    // write its closing message.
    if (!connection.ssl) ::shutdown(connection.fd, SHUT_WR);
}

std::string LoopbackHttpServer::FormDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // "%41" becomes 4 * 16 + 1 = 65, 'A'. An escape that is cut short or not hex, such as
            // "%4" at the end or "%zz", is kept as written.
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Splits before decoding, so an encoded '&' or '=' stays inside its field: "a=1&b&c=x%26y" gives a
// = "1", b = "" and c = "x&y". Repeated names are kept in order, and a trailing '&' adds no field.
std::vector<std::pair<std::string, std::string>> LoopbackHttpServer::ParseForm(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> fields;
    while (!body.empty()) {
        size_t amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        size_t eq = pair.find('=');
        if (eq == std::string_view::npos)
            fields.emplace_back(FormDecode(pair), std::string());
        else
            fields.emplace_back(FormDecode(pair.substr(0, eq)), FormDecode(pair.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        body.remove_prefix(amp + 1);
    }
    return fields;
}

}  // namespace testsupport
