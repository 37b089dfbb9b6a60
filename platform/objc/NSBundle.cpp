/*
 * Keeps one NSBundle per canonical folder for the process, and loads its executable on demand:
 * load reads CFBundleExecutable from Contents/Info.plist, refuses special files and names leading
 * out of Contents/MacOS, and dlopens the result. classNamed keeps a registry class only when its
 * recorded module is that executable.
 */
#include "objc/NSBundle.h"

#include <dlfcn.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

// load reports each refusal here, flushed at once, and itself only returns false.
void warn(const std::string& message)
{
    fprintf(stderr, "NSBundle: %s\n", message.c_str());
    fflush(stderr);
}

bool is_named(const xmlNode* node, const char* name)
{
    return XML_ELEMENT_NODE == node->type && xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

const xmlNode* next_element(const xmlNode* node)
{
    while (node && XML_ELEMENT_NODE != node->type) {
        node = node->next;
    }
    return node;
}

// The text of the string that follows the key in the property list's
// top-level dictionary; empty when there is none.
std::string read_info_string(const std::string& plist, const char* key)
{
    const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
        xmlReadFile(plist.c_str(), 0, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING), xmlFreeDoc);
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : 0;
    // The dictionary must be the first element inside the plist root.
    const xmlNode* dict = root && is_named(root, "plist") ? next_element(root->children) : 0;
    if (!dict || !is_named(dict, "dict")) {
        return std::string();
    }
    // Walks the dictionary as key and value pairs: with A then x, then CFBundleExecutable then
    // Foo, the first pair is passed over and Foo is returned. A matching key whose value is no
    // string gives empty; a last key without a value ends the walk.
    for (const xmlNode* node = next_element(dict->children); node; node = next_element(node->next)) {
        const xmlNode* value = next_element(node->next);
        if (!value) {
            break;
        }
        if (is_named(node, "key")) {
            const std::unique_ptr<xmlChar, void (*)(void*)> name(xmlNodeGetContent(node), xmlFree);
            if (name && 0 == strcmp(key, reinterpret_cast<const char*>(name.get()))) {
                if (!is_named(value, "string")) {
                    return std::string();
                }
                const std::unique_ptr<xmlChar, void (*)(void*)> text(xmlNodeGetContent(value), xmlFree);
                return text ? reinterpret_cast<const char*>(text.get()) : std::string();
            }
        }
        // With the loop's step this moves past the value, so a value is never read as a key.
        node = value;
    }
    return std::string();
}

// Something other than a regular file (a missing file is not).
bool is_special_file(const std::string& path)
{
    struct stat info;
    return 0 == stat(path.c_str(), &info) && !S_ISREG(info.st_mode);
}

std::mutex& bundles_mutex()
{
    static std::mutex mutex;
    return mutex;
}

}

NSBundle* NSBundle::bundleWithPath(const char* path)
{
    if (0 == path) {
        return 0;
    }
    // realpath resolves links and dot segments, so two spellings of one folder give one bundle; a
    // missing path gives null and no bundle.
    char* canonical = realpath(path, 0);
    struct stat info;
    const bool isFolder = canonical && 0 == stat(canonical, &info) && S_ISDIR(info.st_mode);
    const std::string folder = canonical ? canonical : "";
    free(canonical);
    if (!isFolder) {
        return 0;
    }
    const std::lock_guard<std::mutex> lock(bundles_mutex());
    // Kept for the process, as the bundles are.
    static std::map<std::string, NSBundle*>* bundles = new std::map<std::string, NSBundle*>();
    // operator[] adds a null entry for a new folder, filled while the lock is held, so one folder
    // never gets two bundles.
    NSBundle*& bundle = (*bundles)[folder];
    if (!bundle) {
        bundle = new NSBundle(folder);
    }
    return bundle;
}

NSBundle::NSBundle(const std::string& path)
    : m_path(path)
    , m_handle(0)
{
}

NSBundle::~NSBundle()
{
}

bool NSBundle::load()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // m_mutex is held through the whole load, so a concurrent caller waits and then returns true
    // here.
    if (m_handle) {
        return true;
    }
    const std::string plist = m_path + "/Contents/Info.plist";
    // Reading or loading a FIFO would wait for a writer, and a device is no
    // file of the bundle's: both must be regular files.
    if (is_special_file(plist)) {
        warn(plist + " is not a regular file.");
        return false;
    }
    const std::string name = read_info_string(plist, "CFBundleExecutable");
    if (name.empty()) {
        warn("no executable named in " + plist + ".");
        return false;
    }
    // The name comes from the bundle's own file: it may not lead elsewhere.
    if (std::string::npos != name.find('/') || "." == name || ".." == name) {
        warn("refused the executable name '" + name + "' of " + plist + ".");
        return false;
    }
    const std::string executable = m_path + "/Contents/MacOS/" + name;
    if (is_special_file(executable)) {
        warn(executable + " is not a regular file.");
        return false;
    }
    // RTLD_NOW resolves every symbol now, so a missing one fails here with dlerror's text.
    void* handle = dlopen(executable.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        warn("failed to load " + executable + " (" + (error ? error : "unknown error") + ").");
        return false;
    }
    // Canonical because the runtime records each class's module through realpath as well;
    // classNamed compares the two strings.
    char* canonical = realpath(executable.c_str(), 0);
    m_executable = canonical ? canonical : executable;
    free(canonical);
    // Never closed: classes and objects of the bundle may live until the end.
    m_handle = handle;
    return true;
}

bool NSBundle::isLoaded() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return 0 != m_handle;
}

Class NSBundle::classNamed(const char* name)
{
    if (!load()) {
        return 0;
    }
    std::string executable;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        executable = m_executable;
    }
    Class cls = objc_getClass(name);
    // An unknown name gives a null class and a null path, so null is returned.
    char* module = objc_copyClassModulePath(cls);
    const bool ours = module && executable == module;
    free(module);
    return ours ? cls : 0;
}
