/*
 * Tests the bundle registry, which maps an identifier to a canonical path. A module can register
 * its own file, or the bundle folder around it, when it is loaded, and the program sees the same
 * entry. Lookups return malloc'd strings that take() frees and turns into text. Expected paths go
 * through realpath too, so symlinks and trailing slashes don't affect the comparison.
 */
#include "bundle/bundle.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace {

// Turns a malloc'd result into a std::string and frees it. A null pointer becomes "<null>", so a
// failed lookup can be checked with EXPECT_EQ against that text.
std::string take(char* heap)
{
    std::string result = heap ? heap : "<null>";
    free(heap);
    return result;
}

std::string canonical(const char* path)
{
    // With a null buffer realpath allocates its result, which take frees. A path that doesn't
    // exist gives null, and so "<null>".
    char* real = realpath(path, 0);
    return take(real);
}

TEST(Bundle, LoadedModuleRegistersItsOwnFile)
{
    // The module registers itself through a static registrar while it loads. RTLD_LOCAL keeps its
    // symbols private, so its lookup function has to be reached through dlsym.
    void* module = dlopen(QORV_REGISTRAR_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, module) << dlerror();
    typedef char* (*Lookup)(const char*);
    Lookup lookup = reinterpret_cast<Lookup>(dlsym(module, "registrar_module_bundle_path"));
    ASSERT_NE(nullptr, lookup);
    EXPECT_EQ(canonical(QORV_REGISTRAR_MODULE), take(lookup("com.example.test.module")));
    // An identifier that no one registered gives null.
    EXPECT_EQ("<null>", take(lookup("com.example.test.other")));
    // The module and the program share one registry.
    EXPECT_EQ(canonical(QORV_REGISTRAR_MODULE), take(platform::copy_bundle_path("com.example.test.module")));
    dlclose(module);
}

TEST(Bundle, ModuleInsideABundleRegistersTheBundle)
{
    void* module = dlopen(QORV_REGISTRAR_BUNDLE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, module) << dlerror();
    typedef char* (*Lookup)(const char*);
    Lookup lookup = reinterpret_cast<Lookup>(dlsym(module, "registrar_module_bundle_path"));
    ASSERT_NE(nullptr, lookup);
    // This module sits inside a bundle layout, so the registered path is the bundle folder, not
    // the module file.
    EXPECT_EQ(canonical(QORV_REGISTRAR_BUNDLE), take(lookup("com.example.test.module")));
    EXPECT_EQ(canonical(QORV_REGISTRAR_BUNDLE), take(platform::copy_bundle_path("com.example.test.module")));
    dlclose(module);
}

TEST(Bundle, RegisterLookUpForget)
{
    // The identifier must start unregistered and end that way, so the test can run again in the
    // same process.
    EXPECT_EQ(nullptr, platform::copy_bundle_path("com.example.a"));
    ASSERT_TRUE(platform::register_bundle("com.example.a", "/tmp/"));
    // The stored path is canonical: "/tmp/" comes back as realpath("/tmp"), without the slash.
    EXPECT_EQ(canonical("/tmp"), take(platform::copy_bundle_path("com.example.a")));
    ASSERT_TRUE(platform::register_bundle("com.example.a", "/"));
    EXPECT_EQ("/", take(platform::copy_bundle_path("com.example.a"))) << "registering again replaces";
    platform::unregister_bundle("com.example.a");
    EXPECT_EQ(nullptr, platform::copy_bundle_path("com.example.a"));
    // Forgetting an identifier that is already gone must be harmless.
    platform::unregister_bundle("com.example.a");
}

TEST(Bundle, RefusesWhatCannotBeABundle)
{
    // A path that doesn't exist is refused, and so are an empty or null identifier and a null
    // path.
    EXPECT_FALSE(platform::register_bundle("com.example.b", "/nonexistent/x.so"));
    EXPECT_FALSE(platform::register_bundle("", "/tmp"));
    EXPECT_FALSE(platform::register_bundle(0, "/tmp"));
    EXPECT_FALSE(platform::register_bundle("com.example.b", 0));
    // Address 0 lies in no loaded module.
    EXPECT_FALSE(platform::register_bundle_of_address("com.example.b", 0));
    // Refused registrations leave no entry behind.
    EXPECT_EQ(nullptr, platform::copy_bundle_path("com.example.b"));
    EXPECT_EQ(nullptr, platform::copy_bundle_path(0));
}

}
