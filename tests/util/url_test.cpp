/*
 * Tests URL percent-encoding, fetching a URL's contents, and handing a URL to the system's opener.
 * Encoding is checked against a table and against every ASCII byte. Fetching runs against a local
 * HTTP server with fixed responses, redirects and errors, and any failure comes back as a null
 * string. The browser tests put a recording fake xdg-open first on PATH, then check which URLs
 * reach it and in what form, and that relative PATH entries or a PATH without an opener give
 * false.
 */
#include "util/launch.h"
#include "util/stringmac.h"

#include "support/http_server.h"
#include "support/pathscope.h"
#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using qorvtest::ScratchDir;

std::string take(char* heap)
{
    std::string result = heap ? heap : "<null>";
    free(heap);
    return result;
}

TEST(UrlEncode, EscapesEverythingButTheUnreservedCharacters)
{
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"x&admin=1", "x%26admin%3D1"},
        {"a+b?c#d", "a%2Bb%3Fc%23d"},
        {"../etc/passwd", "..%2Fetc%2Fpasswd"},
        {"100%", "100%25"},
        {"\"'<>\\^`{|}", "%22%27%3C%3E%5C%5E%60%7B%7C%7D"},
        {"!*();:@$,[]", "%21%2A%28%29%3B%3A%40%24%2C%5B%5D"},
        {"\t\r\n\x7F\x01", "%09%0D%0A%7F%01"},
    };
    // Letters, digits and -._~ pass through; every other byte becomes % and two upper-case hex
    // digits, so "a b" gives "a%20b" and "100%" gives "100%25".
    for (const Case& c : cases) {
        EXPECT_EQ(c.encoded, take(util::url_encode(c.text))) << c.text;
    }
    // A UTF-8 byte sequence makes the whole call return null, which take turns into "<null>".
    EXPECT_EQ("<null>", take(util::url_encode("caf\xC3\xA9"))) << "text outside ASCII is refused";
}

// Every byte that is escaped, checked against the percent form written out
// independently of the escaping table.
TEST(UrlEncode, EveryAsciiByte)
{
    // Starts at 1 because a zero byte would end the one-character string.
    for (int c = 1; c < 128; ++c) {
        const char text[2] = {static_cast<char>(c), 0};
        // Room for "%XX" and its terminator.
        char expected[4];
        const bool unreserved = isalnum(c) || '-' == c || '.' == c || '_' == c || '~' == c;
        if (unreserved) {
            snprintf(expected, sizeof expected, "%c", c);
        } else {
            snprintf(expected, sizeof expected, "%%%02X", c);
        }
        EXPECT_EQ(expected, take(util::url_encode(text))) << c;
    }
}

TEST(UrlContentsThreads, FetchesFromALocalServer)
{
    qorvtest::HttpServer server;
    ASSERT_NE(0, server.port());
    // Responses are all registered before start is called.
    server.respond("/hello", "200 OK", "Hello, world\n");
    server.respond("/utf8", "200 OK", "caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80!", "Content-Type: text/plain; charset=utf-8\r\n");
    server.respond("/latin1", "200 OK", "caf\xE9 ok");
    server.respond("/empty", "200 OK", "");
    server.respond("/moved", "302 Found", "", "Location: /hello\r\n");
    server.respond("/to-file", "302 Found", "", "Location: file:///etc/passwd\r\n");
    server.respond("/error", "500 Internal Server Error", "oops");
    server.start();

    struct Case {
        std::string url;
        const char* expected;
    } cases[] = {
        {server.url("/hello"), "Hello, world\n"},
        {server.url("/utf8"), "caf? ?" "?!"},
        {server.url("/latin1"), "caf? ok"},
        {server.url("/empty"), ""},
        {server.url("/moved"), "Hello, world\n"},
        {server.url("/to-file"), "<null>"},
        {server.url("/missing"), "<null>"},
        {server.url("/error"), "<null>"},
        {"HTTP://127.0.0.1:" + std::to_string(server.port()) + "/hello", "Hello, world\n"},
        {"file:///etc/passwd", "<null>"},
        {"ftp://127.0.0.1/x", "<null>"},
        {"not a url", "<null>"},
        {"127.0.0.1/hello", "<null>"},
        {"", "<null>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, take(util::get_url_contents(c.url.c_str()))) << c.url;
    }
}

TEST(UrlContentsDeathTest, NullUrl)
{
    EXPECT_DEATH(util::get_url_contents(0), "\\(0 != url\\), function get_url_contents");
    EXPECT_DEATH(util::url_encode(0), "\\(0 != str\\), function url_encode");
    EXPECT_DEATH(util::launch_browser(0), "\\(0 != url\\), function launch_browser");
}

// Puts a fake xdg-open first on PATH that records its arguments, one per
// line after their count, so no browser starts.
class FakeOpener {
public:
    // m_path is constructed before this body runs, and the fake's folder is placed in front of its
    // old PATH, so a search for xdg-open finds the fake first. The script appends its argument
    // count and then each argument on its own line.
    FakeOpener()
    {
        m_log = m_folder.path("calls");
        const std::string script = m_folder.path("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << m_log << "'\n";
        chmod(script.c_str(), 0700);
        qorvtest::PathScope::set(m_folder.path() + ":" + m_path.oldPath());
    }
    // What the fake recorded once lines lines are there (or after 10 s).
    std::string calls(size_t lines)
    {
        std::string text;
        // The opener may still be running when launch_browser returns, so the log is reread until
        // it has enough lines; whatever is there at the end is returned so the comparison can show
        // it.
        for (int i = 0; i < 1000; ++i) {
            std::ifstream in(m_log);
            std::stringstream s;
            s << in.rdbuf();
            text = s.str();
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

private:
    // Declared before m_folder, so it is constructed first and destroyed last.
    const qorvtest::PathScope m_path;
    ScratchDir m_folder;
    std::string m_log;
};

TEST(LaunchBrowserThreads, OnlyWebUrlsReachTheOpenerAsOneArgument)
{
    FakeOpener opener;
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "mailto:someone@example.com",
        "-h",
        "--help http://example.com/",
        "http://",
        "http://exa mple.com/",
        "http://example.com/caf\xC3\xA9",
        "example.com",
        "",
    };
    // None of these may reach the opener: non-web schemes, option-like text, a bare scheme, a
    // space, non-ASCII bytes, no scheme at all, and the empty string.
    for (const char* url : refused) {
        EXPECT_FALSE(util::launch_browser(url)) << url;
    }
    // Shell metacharacters stay inside one argument: the log shows a count of 1 followed by the
    // exact URL.
    const std::string tricky = "http://example.com/a;touch$(id)`x`&b=|c";
    EXPECT_TRUE(util::launch_browser(tricky.c_str()));
    EXPECT_EQ("1\n" + tricky + "\n", opener.calls(2)) << "refused URLs never reach the opener; no shell splits the URL";
    EXPECT_TRUE(util::launch_browser("HTTPS://example.com/"));
    // The log accumulates, so after the second call it holds both records; an upper-case scheme is
    // accepted.
    EXPECT_EQ("1\n" + tricky + "\n1\nHTTPS://example.com/\n", opener.calls(4));
}

// An opener that only relative PATH entries reach (the empty entry, "." and a
// relative folder, all meaning the current folder here) is never run.
TEST(LaunchBrowserThreads, RelativePathEntriesAreNotSearched)
{
    const ScratchDir folder;
    const std::string ran = folder.path("ran");
    ASSERT_EQ(0, mkdir(folder.path("bin").c_str(), 0700));
    for (const char* name : {"xdg-open", "bin/xdg-open"}) {
        folder.write(name, "#!/bin/sh\necho \"$@\" >> '" + ran + "'\n");
        chmod(folder.path(name).c_str(), 0700);
    }
    {
        const qorvtest::PathScope scope(folder.path());
        // Each PATH here holds only relative entries, including the empty entry and empty fields
        // around colons.
        for (const char* relative : {"", ":", ".", "bin", "::.:bin:"}) {
            qorvtest::PathScope::set(relative);
            EXPECT_FALSE(util::launch_browser("http://example.com/")) << "PATH=" << relative;
        }
    }
    // access fails because the log that the scripts would append to was never created.
    EXPECT_NE(0, access(ran.c_str(), F_OK)) << "the fake opener ran";
}

TEST(LaunchBrowserThreads, NoOpenerGivesFalse)
{
    const ScratchDir empty;
    const qorvtest::PathScope scope;
    // PATH names only an empty folder, so there is no opener to run.
    qorvtest::PathScope::set(empty.path());
    EXPECT_FALSE(util::launch_browser("http://example.com/"));
}

}
