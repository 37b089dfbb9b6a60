#include "url/url.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {

namespace {

void global_init()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    std::string* body;
    std::size_t maxBytes;
};

size_t write_body(char* data, size_t size, size_t count, void* user)
{
    Sink* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    if (bytes > sink->maxBytes - sink->body->size()) {
        return 0; // ends the transfer with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

}

bool is_web_url(const char* url)
{
    if (!url || !*url) {
        return false;
    }
    CURLU* parsed = curl_url();
    if (!parsed) {
        return false;
    }
    bool ok = false;
    char* scheme = 0;
    char* host = 0;
    // No guessing of a scheme: "example.com" is not a URL here.
    if (CURLUE_OK == curl_url_set(parsed, CURLUPART_URL, url, 0)
        && CURLUE_OK == curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0)
        && CURLUE_OK == curl_url_get(parsed, CURLUPART_HOST, &host, 0)) {
        // curl gives the scheme in lower case.
        const std::string s(scheme);
        ok = ("http" == s || "https" == s) && host && *host;
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return ok;
}

UrlFetchLimits default_url_fetch_limits()
{
    UrlFetchLimits limits;
    limits.timeoutMilliseconds = 30000;
    limits.maxBytes = 16u << 20;
    limits.maxRedirects = 5;
    return limits;
}

bool fetch_url(const char* url, std::string& body, const UrlFetchLimits& limits)
{
    body.clear();
    if (!is_web_url(url)) {
        return false;
    }
    global_init();
    CURL* curl = curl_easy_init();
    if (!curl) {
        return false;
    }
    Sink sink = {&body, limits.maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.timeoutMilliseconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Signals belong to the host process, and we may be on any thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (CURLE_OK != result) {
        // What came before a cut connection, a timeout or the size limit is
        // not the resource.
        body.clear();
        return false;
    }
    return true;
}

}
