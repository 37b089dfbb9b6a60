/*
 * Checks the URL helpers from the platform library: which URLs count as web URLs, and how
 * fetch_url behaves under size, time and redirect limits, on broken transfers and against an
 * unverified TLS certificate. The fetch tests start a local qorvtest::HttpServer, register each
 * path's reply before start(), then call fetch_url with limits taken from
 * default_url_fetch_limits(). The TLS test makes a key and certificate with the openssl program,
 * spawns openssl s_server on a port found by free_port, and polls it with unverified libcurl until
 * it answers. Only then does it expect the verifying fetch_url to refuse the same URL.
 */
#include "url/url.h"

#include "support/http_server.h"
#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

extern char** environ;

namespace {

TEST(WebUrl, OnlyAbsoluteHttpAndHttpsWithAHost)
{
    // Each URL with the answer is_web_url must give for it.
    struct Case {
        const char* url;
        bool web;
    } cases[] = {
        {"http://example.com", true},
        {"https://example.com/a?b=c#d", true},
        {"HtTpS://127.0.0.1:8080/", true},
        {"http://[::1]/", true},
        {"file:///etc/passwd", false},
        {"ftp://example.com/", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"example.com", false},
        {"//example.com/x", false},
        {"http://exa mple.com/", false},
        {"", false},
    };
    // The table shows that the scheme is matched case-insensitively and that IPv6 literals pass. A
    // missing host, a scheme-relative URL, a space in the host and the empty string are all
    // rejected.
    for (const Case& c : cases) {
        EXPECT_EQ(c.web, platform::is_web_url(c.url)) << c.url;
    }
    // A null pointer gives false.
    EXPECT_FALSE(platform::is_web_url(0));
}

TEST(UrlFetchThreads, LimitsEndTheTransfer)
{
    qorvtest::HttpServer server;
    ASSERT_NE(0, server.port());
    const std::string body(4000, 'x');
    // A 4000-byte body, so the limit checks below can sit exactly at its size and one byte under
    // it.
    server.respond("/big", "200 OK", body);
    server.respond("/slow", "200 OK", "late", "", 1500);
    // /loop redirects to itself for ever, so only the redirect limit can end that fetch.
    server.respond("/loop", "302 Found", "", "Location: /loop\r\n");
    server.start();

    platform::UrlFetchLimits limits = platform::default_url_fetch_limits();
    EXPECT_EQ(30000, limits.timeoutMilliseconds);
    // 16u << 20 is 16 777 216 bytes.
    EXPECT_EQ(16u << 20, limits.maxBytes);
    std::string fetched;
    EXPECT_TRUE(platform::fetch_url(server.url("/big").c_str(), fetched, limits));
    EXPECT_EQ(body, fetched);
    // The limit is inclusive: 4000 allowed bytes accept the 4000-byte body, while 3999 reject it
    // below.
    limits.maxBytes = 4000;
    EXPECT_TRUE(platform::fetch_url(server.url("/big").c_str(), fetched, limits)) << "exactly the limit is fine";
    limits.maxBytes = 3999;
    EXPECT_FALSE(platform::fetch_url(server.url("/big").c_str(), fetched, limits));
    limits = platform::default_url_fetch_limits();
    // /slow is fetched with a 300 ms limit.
    limits.timeoutMilliseconds = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::fetch_url(server.url("/slow").c_str(), fetched, limits));
    // Finishing under 1200 ms shows that the timeout ended the transfer, not the server.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
    limits = platform::default_url_fetch_limits();
    const int before = server.requests();
    EXPECT_FALSE(platform::fetch_url(server.url("/loop").c_str(), fetched, limits));
    // One request for the URL itself plus one per allowed redirect; the fetch that would follow
    // one more redirect is never sent.
    EXPECT_EQ(before + 1 + limits.maxRedirects, server.requests());
}

// Each of these transfers delivers some bytes before it fails; none of them
// may be left in the result, nor what the string held before.
TEST(UrlFetchThreads, AFailureGivesNoBody)
{
    qorvtest::HttpServer server;
    ASSERT_NE(0, server.port());
    // The reply announces 1000 bytes but sends only 15 before closing, so the transfer fails
    // partway through.
    server.respondRaw("/cut", "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\nthe first bytes");
    // No length announced, so the limit is met only while the body arrives.
    server.respondRaw("/long", "HTTP/1.0 200 OK\r\n\r\n" + std::string(200000, 'x'));
    server.respondRaw("/whole", "HTTP/1.0 200 OK\r\n\r\nall of it");
    server.start();

    platform::UrlFetchLimits limits = platform::default_url_fetch_limits();
    // The string is preset each time, so the checks show that fetch_url clears it on failure and
    // does not leave the old contents.
    std::string body = "stale";
    EXPECT_FALSE(platform::fetch_url(server.url("/cut").c_str(), body, limits));
    EXPECT_EQ("", body);
    // 100000 is below the 200000-byte /long body, so the limit trips partway through.
    limits.maxBytes = 100000;
    body = "stale";
    EXPECT_FALSE(platform::fetch_url(server.url("/long").c_str(), body, limits));
    EXPECT_EQ("", body);
    body = "stale";
    // A non-web URL fails without a transfer, and the output is still emptied.
    EXPECT_FALSE(platform::fetch_url("file:///etc/passwd", body, limits));
    EXPECT_EQ("", body);
    body = "stale";
    // On success the body replaces the preset text entirely.
    EXPECT_TRUE(platform::fetch_url(server.url("/whole").c_str(), body, limits));
    EXPECT_EQ("all of it", body);
}

// A port nobody listens on now: bind to port 0, read it back, let it go.
int free_port()
{
    // Binding to port 0 lets the system choose a free port, and getsockname reads back which one.
    // Any failure leaves port at 0, which the caller checks.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (s >= 0 && 0 == bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address)
        && 0 == getsockname(s, reinterpret_cast<sockaddr*>(&address), &length)) {
        port = ntohs(address.sin_port);
    }
    if (s >= 0) {
        close(s);
    }
    return port;
}

// The libcurl write callback: returning size * count tells libcurl every byte was taken, so the
// transfer goes on while the data is dropped.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// A TLS server with a self-signed certificate: reachable (libcurl without
// verification gets its page) but refused by fetch_url, which verifies. The
// openssl program makes the certificate and serves it; scripts/packages
// installs it.
TEST(UrlFetchThreads, SelfSignedCertificateIsRefused)
{
    // system returns 0 only if the shell finds an openssl program.
    ASSERT_EQ(0, system("command -v openssl >/dev/null 2>&1")) << "no openssl program (package openssl)";
    const qorvtest::ScratchDir folder;
    const std::string key = folder.path("key.pem");
    const std::string cert = folder.path("cert.pem");
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout '" + key
        + "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(0, system(make.c_str()));

    const int port = free_port();
    ASSERT_NE(0, port);

    const std::string portText = std::to_string(port);
    // -www makes s_server answer an HTTP GET with a status page, which gives the probe loop
    // something to fetch.
    std::string args[] = {"openssl", "s_server", "-quiet", "-www", "-accept", portText, "-cert", cert, "-key", key};
    // Ten arguments plus the null terminator posix_spawnp requires. &args[i][0] yields the
    // non-const char* it takes.
    char* argv[11];
    for (int i = 0; i < 10; ++i) {
        argv[i] = &args[i][0];
    }
    argv[10] = 0;
    pid_t pid = 0;
    // posix_spawnp looks openssl up on PATH, and the child gets this process's environment.
    ASSERT_EQ(0, posix_spawnp(&pid, "openssl", 0, 0, argv, environ));

    const std::string url = "https://127.0.0.1:" + portText + "/";
    std::string page;
    bool reachable = false;
    // The server starts on its own schedule, so the loop polls up to 40 times, 50 ms apart, each
    // try limited to 2 s. Peer and host verification are off only for these probes.
    for (int i = 0; i < 40 && !reachable; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 2L);
        reachable = CURLE_OK == curl_easy_perform(curl);
        curl_easy_cleanup(curl);
    }
    EXPECT_TRUE(reachable) << "the TLS server did not come up";
    // The verifying fetch must fail on the same URL that unverified libcurl just reached.
    EXPECT_FALSE(platform::fetch_url(url.c_str(), page, platform::default_url_fetch_limits()));

    // waitpid reaps the child after SIGTERM, so no zombie outlives the test.
    kill(pid, SIGTERM);
    waitpid(pid, 0, 0);
}

}
