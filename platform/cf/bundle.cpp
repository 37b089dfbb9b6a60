/*
 * Answers bundle lookups by identifier through platform::copy_bundle_path, which yields a heap
 * path released with free, or null. CFBundleGetBundleWithIdentifier hands out one immortal
 * CFBundleObject per identifier. CFBundleCopyBundleURL resolves the path again on every call and
 * turns it into a file URL.
 */
#include "bundle/bundle.h"
#include "cf/CoreFoundation.h"
#include "cf/object.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

// A bundle object stands for an identifier; where it lies is asked of the
// bundle registry each time, so that a bundle registered again moves.
struct CFBundleObject : CFObjectBase {
    explicit CFBundleObject(const char* text)
        : CFObjectBase(kTypeId)
        , identifier(text)
    {
        m_immortal = true;
    }
    static const CFTypeID kTypeId = 31;
    const std::string identifier;
};

CFTypeID CFBundleGetTypeID()
{
    return CFBundleObject::kTypeId;
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier)
{
    const char* text = CFStringGetCStringPtr(identifier, kCFStringEncodingUTF8);
    if (!text) {
        return nullptr;
    }
    // The path is resolved only to check that the identifier is known right now, then freed
    // unused. An unknown identifier gets null and creates no object.
    char* path = platform::copy_bundle_path(text);
    if (!path) {
        return nullptr;
    }
    free(path);
    static std::mutex mutex;
    // The map is never destroyed and its objects are immortal, so a returned bundle stays valid
    // for the rest of the process. The lock makes concurrent first lookups of one identifier
    // create a single object.
    static std::map<std::string, CFBundleObject*>* bundles = new std::map<std::string, CFBundleObject*>();
    std::lock_guard<std::mutex> lock(mutex);
    CFBundleObject*& bundle = (*bundles)[text];
    if (!bundle) {
        bundle = new CFBundleObject(text);
    }
    return bundle;
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle)
{
    if (!bundle) {
        return nullptr;
    }
    char* path = platform::copy_bundle_path(bundle->identifier.c_str());
    if (!path) {
        return nullptr;
    }
    struct stat status;
    // The URL is marked as a directory only when the path exists and is one. A failed stat gives a
    // plain file URL.
    const bool isDirectory = 0 == stat(path, &status) && S_ISDIR(status.st_mode);
    CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, path, kCFStringEncodingUTF8);
    free(path);
    if (!text) {
        return nullptr;
    }
    CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text, kCFURLPOSIXPathStyle, isDirectory);
    CFRelease(text);
    return url;
}
