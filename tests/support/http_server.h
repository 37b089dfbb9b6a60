/*
 * Serves canned responses to tests over loopback. The constructor binds a listening socket to a
 * port the kernel chooses, respond and respondRaw fill the path table, start runs serve on its own
 * thread, and the destructor stops and joins it. serve handles each connection fully before
 * accepting the next, and every request gets a reply, either the table's or a 404.
 */
#ifndef TESTS_SUPPORT_HTTP_SERVER_H
#define TESTS_SUPPORT_HTTP_SERVER_H

// A tiny HTTP/1.0 server on 127.0.0.1 for tests: one thread, one connection at
// a time, a fixed table of responses by request path. Unknown paths get 404.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace qorvtest {

class HttpServer {
public:
    struct Response {
        std::string head; // status line and header lines, without the blank line
        std::string body;
        int delayMilliseconds = 0;
        bool raw = false; // body is the whole response
    };

    HttpServer()
    {
        // Port 0 lets the kernel pick a free port, which getsockname reads back; if any step
        // fails, port() stays 0.
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0
            || listen(m_socket, 8) < 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) < 0) {
            return;
        }
        m_port = ntohs(address.sin_port);
    }

    ~HttpServer()
    {
        // serve polls with a 50 ms timeout, so it sees the flag within about that long once no
        // connection is being served; join then waits for it.
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_socket >= 0) {
            close(m_socket);
        }
    }

    // Responses are set before start().
    void respond(const std::string& path, const std::string& status, const std::string& body,
                 const std::string& extraHeaders = "", int delayMilliseconds = 0)
    {
        Response& r = m_responses[path];
        // Each line in extraHeaders must end in \r\n, as they go before the final Connection line;
        // a body "hi" gives Content-Length: 2.
        r.head = "HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders
            + "Connection: close";
        r.body = body;
        r.delayMilliseconds = delayMilliseconds;
    }

    // A response sent exactly as given, then the connection is closed: for
    // truncated bodies and missing or lying headers.
    void respondRaw(const std::string& path, const std::string& whole)
    {
        Response& r = m_responses[path];
        r.head.clear();
        r.body = whole;
        r.raw = true;
    }

    void start()
    {
        m_thread = std::thread([this] { serve(); });
    }

    int port() const { return m_port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int requests() const { return m_requests; }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd p = {m_socket, POLLIN, 0};
            // Timeouts and errors go back to the loop test, the only place m_stop is read.
            if (poll(&p, 1, 50) <= 0) {
                continue;
            }
            const int client = accept(m_socket, 0, 0);
            if (client < 0) {
                continue;
            }
            // Counted per accepted connection, even one that sends nothing.
            ++m_requests;
            std::string request;
            char buffer[1024];
            // Reads only up to the end of the headers, capped at 64 KiB or when the client closes;
            // a request body is never read.
            while (std::string::npos == request.find("\r\n\r\n") && request.size() < 65536) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, n);
            }
            std::string path;
            const std::string::size_type space = request.find(' ');
            if (std::string::npos != space) {
                // For "GET /a HTTP/1.0" the first space is at 3 and the next at 6, so the path is
                // substr(4, 2), "/a"; with no second space the rest of the request is taken.
                path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
            }
            Response response;
            std::map<std::string, Response>::const_iterator it = m_responses.find(path);
            if (it != m_responses.end()) {
                response = it->second;
            } else {
                // Content-Length 9 matches the length of "not found".
                response.head = "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\nConnection: close";
                response.body = "not found";
            }
            if (response.delayMilliseconds > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(response.delayMilliseconds));
            }
            // serve adds the blank line that ends the headers; a raw response is sent byte for
            // byte.
            const std::string whole = response.raw ? response.body : response.head + "\r\n\r\n" + response.body;
            size_t sent = 0;
            while (sent < whole.size()) {
                // MSG_NOSIGNAL makes a vanished client an error return instead of a SIGPIPE, which
                // would end the process.
                const ssize_t n = send(client, whole.data() + sent, whole.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += n;
            }
            // Shutting down the write side first signals the end of the response before the socket
            // is closed.
            shutdown(client, SHUT_WR);
            close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::map<std::string, Response> m_responses;
    std::thread m_thread;
    // Both atomics are shared with the serving thread: m_stop is written by the destructor,
    // m_requests is read by tests.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
};

}

#endif
