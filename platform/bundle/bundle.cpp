#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include "bundle/bundle.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace platform {

namespace {

struct Registry {
    std::mutex m_mutex;
    std::map<std::string, std::string> m_paths;
};

// Made on first use: static registrars of other libraries may run before
// this file's own static objects exist.
Registry& registry()
{
    static Registry* instance = new Registry();
    return *instance;
}

bool canonical_path(const char* path, std::string& result)
{
    char* resolved = realpath(path, 0);
    if (!resolved) {
        return false;
    }
    result = resolved;
    free(resolved);
    return true;
}

}

bool register_bundle(const char* identifier, const char* bundlePath)
{
    if (!identifier || !*identifier || !bundlePath || !*bundlePath) {
        return false;
    }
    std::string path;
    if (!canonical_path(bundlePath, path)) {
        return false;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    r.m_paths[identifier] = path;
    return true;
}

namespace {

// A bundle's executable lies in <bundle>/Contents/MacOS/; the bundle is the
// folder three levels up. A module outside that layout is its own bundle.
std::string bundle_of_module(const std::string& modulePath)
{
    static const char marker[] = "/Contents/MacOS/";
    const std::string::size_type at = modulePath.rfind(marker);
    if (at != std::string::npos && at > 0
        && modulePath.find('/', at + sizeof marker - 1) == std::string::npos) {
        return modulePath.substr(0, at);
    }
    return modulePath;
}

}

bool register_bundle_of_address(const char* identifier, const void* address)
{
    Dl_info info;
    struct link_map* map = 0;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map) {
        return false;
    }
    // The program itself has an empty name in the link map; dli_fname then
    // holds whatever it was started as, which need not be a usable path.
    if (!map->l_name || !*map->l_name) {
        return register_bundle(identifier, "/proc/self/exe");
    }
    return register_bundle(identifier, bundle_of_module(map->l_name).c_str());
}

void unregister_bundle(const char* identifier)
{
    if (!identifier) {
        return;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    r.m_paths.erase(identifier);
}

char* copy_bundle_path(const char* identifier)
{
    if (!identifier) {
        return 0;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    std::map<std::string, std::string>::const_iterator it = r.m_paths.find(identifier);
    if (it == r.m_paths.end()) {
        return 0;
    }
    return strdup(it->second.c_str());
}

BundleRegistrar::BundleRegistrar(const char* identifier)
    : m_registered(register_bundle_of_address(identifier, this))
{
}

}
