#ifndef PLATFORM_URL_URL_H
#define PLATFORM_URL_URL_H

#include <cstddef>
#include <string>

namespace platform {

// True when url is a well-formed absolute http or https URL with a host
// (scheme compared without regard to case); nothing else is fetched or opened.
bool is_web_url(const char* url);

struct UrlFetchLimits {
    long timeoutMilliseconds; // the whole transfer, connecting included
    std::size_t maxBytes;     // a longer body fails the fetch
    int maxRedirects;         // followed only to http and https
};

// 30 s, 16 MiB, 5 redirects.
UrlFetchLimits default_url_fetch_limits();

// Fetches the resource at an http or https URL into body. Certificates and
// host names are verified; an HTTP error status, a redirect to another scheme,
// a timeout, a cut connection or a body over the limit fail. False on any
// failure, with body empty: no part of a failed transfer is handed out.
bool fetch_url(const char* url, std::string& body, const UrlFetchLimits& limits);

}

#endif
