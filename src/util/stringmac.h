#ifndef UTIL_STRINGMAC_H
#define UTIL_STRINGMAC_H

// Text services that rest on the platform's URL support. Results are new heap
// strings that the caller releases with free.

namespace util {

// str with every byte outside the unreserved characters (letters, digits,
// "-", ".", "_", "~") percent-escaped, so that a value cannot add query
// parameters or path segments; null when str is not ASCII.
char* url_encode(const char* str);

// The whole resource at an http or https URL, fetched synchronously, as a NUL-
// terminated ASCII heap string (characters outside ASCII become "?"); null
// when the URL is not well formed, uses another scheme, or cannot be read.
char* get_url_contents(const char* url);

}

#endif
