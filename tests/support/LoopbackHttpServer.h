#pragma once
// A small HTTP server on 127.0.0.1 (ephemeral port) for tests: it records every request and
// answers each with what the test's handler returns. One connection at a time, closed after
// each reply; bounded header and body sizes and a receive time-out keep a bad client from hanging it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;   // path and query as sent
        std::string version;  // "HTTP/1.0", "HTTP/1.1"
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // The first header of that name (ASCII case-insensitive), or empty.
        std::string Header(std::string_view name) const;
        bool HasHeader(std::string_view name) const;
        std::string Path() const;   // target before '?'
        std::string Query() const;  // target after '?'
    };

    struct Response {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // Without a Content-Length the end of the body is the end of the connection.
        bool sendContentLength = true;
    };

    using Handler = std::function<Response(const Request&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t Port() const { return m_Port; }
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>", or "https://..." once TLS is on

    // Serves HTTPS from now on with the PEM certificate and key (see TestCertificates.h). Throws when
    // OpenSSL refuses them.
    void EnableTls(const std::string& certFile, const std::string& keyFile);

    // Answers later requests with the handler (the default answers 200 with an empty body).
    void SetHandler(Handler handler);

    std::vector<Request> Requests() const;
    size_t RequestCount() const;
    // Waits until at least n requests were recorded.
    bool WaitForRequests(size_t n, std::chrono::milliseconds timeout) const;

    // Decodes %xx escapes and '+' of a form value.
    static std::string FormDecode(std::string_view text);
    // Splits an application/x-www-form-urlencoded body into decoded name/value pairs.
    static std::vector<std::pair<std::string, std::string>> ParseForm(std::string_view body);

private:
    void Serve();
    void HandleConnection(int fd);
    // One accepted connection, plain or TLS.
    struct Connection;
    void HandleRequest(Connection& connection);

    int m_Listen = -1;
    int m_WakePipe[2] = {-1, -1};
    uint16_t m_Port = 0;
    std::thread m_Thread;
    void* m_TlsContext = nullptr;  // SSL_CTX

    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    std::vector<Request> m_Requests;
    Handler m_Handler;
};

}  // namespace testsupport
