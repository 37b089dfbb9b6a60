/*
 * Keeps one process-wide map from class name to the class and the canonical path of the module
 * holding it, under one mutex. The first class of a name wins; ClassRegistrar unregisters in its
 * destructor only a class it did register.
 */
#include "objc/runtime.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

struct _Entry {
    Class cls;
    std::string modulePath;
};

std::mutex& registry_mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, _Entry>& registry()
{
    // Allocated and never freed, so registrars destroyed as the process ends still find it.
    static std::map<std::string, _Entry>* classes = new std::map<std::string, _Entry>();
    return *classes;
}

// dladdr finds the loaded object holding the address, here the class's own structure, so the
// module that defines it; realpath's failure falls back to the name dladdr gives.
std::string module_of(const void* address)
{
    Dl_info info;
    if (0 == dladdr(address, &info) || 0 == info.dli_fname) {
        return std::string();
    }
    char* canonical = realpath(info.dli_fname, 0);
    const std::string path = canonical ? canonical : info.dli_fname;
    free(canonical);
    return path;
}

}

bool objc_registerClass(Class cls)
{
    if (0 == cls || 0 == cls->name || 0 == cls->alloc) {
        return false;
    }
    // Found before locking, so dladdr runs outside the registry's lock.
    const std::string modulePath = module_of(cls);
    const std::lock_guard<std::mutex> lock(registry_mutex());
    if (!registry().emplace(cls->name, _Entry{cls, modulePath}).second) {
        fprintf(stderr, "objc: Class %s is implemented in two modules (%s and %s); the second is not used.\n",
                cls->name, registry()[cls->name].modulePath.c_str(), modulePath.c_str());
        fflush(stderr);
        return false;
    }
    return true;
}

void objc_unregisterClass(Class cls)
{
    if (0 == cls || 0 == cls->name) {
        return;
    }
    const std::lock_guard<std::mutex> lock(registry_mutex());
    const auto found = registry().find(cls->name);
    // Only the registered object itself is removed; another class of the same name leaves the
    // entry.
    if (registry().end() != found && cls == found->second.cls) {
        registry().erase(found);
    }
}

Class objc_getClass(const char* name)
{
    if (0 == name) {
        return 0;
    }
    const std::lock_guard<std::mutex> lock(registry_mutex());
    const auto found = registry().find(name);
    return registry().end() == found ? 0 : found->second.cls;
}

char* objc_copyClassModulePath(Class cls)
{
    if (0 == cls || 0 == cls->name) {
        return 0;
    }
    const std::lock_guard<std::mutex> lock(registry_mutex());
    const auto found = registry().find(cls->name);
    if (registry().end() == found || cls != found->second.cls) {
        return 0;
    }
    return strdup(found->second.modulePath.c_str());
}

namespace platform {

ClassRegistrar::ClassRegistrar(Class cls)
    : m_class(cls)
    , m_registered(objc_registerClass(cls))
{
}

ClassRegistrar::~ClassRegistrar()
{
    if (m_registered) {
        objc_unregisterClass(m_class);
    }
}

}
