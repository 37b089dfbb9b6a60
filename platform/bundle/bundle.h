#ifndef PLATFORM_BUNDLE_BUNDLE_H
#define PLATFORM_BUNDLE_BUNDLE_H

// Loaded bundles by identifier. A plug-in here is a shared library; the
// library file is its bundle, and the folder that holds it is where its data
// lives. A library registers itself when it is loaded (see BundleRegistrar);
// tests register folders of their own.

namespace platform {

// Registers (or re-registers) the bundle at bundlePath under identifier. The
// path is made absolute and canonical; false when it does not exist or either
// argument is null or empty.
bool register_bundle(const char* identifier, const char* bundlePath);

// Registers the module (shared library or program) that holds address, as
// dladdr finds it; false when no loaded module holds the address. A module
// that lies in <bundle>/Contents/MacOS/ registers <bundle>, as a bundle's
// executable does.
bool register_bundle_of_address(const char* identifier, const void* address);

// Forgets the identifier; an unknown identifier is ignored.
void unregister_bundle(const char* identifier);

// The bundle's absolute path as a new heap string (released with free), or
// null when no bundle has this identifier.
char* copy_bundle_path(const char* identifier);

// Registers the module it lives in when it is constructed. Define one as a
// static object in the plug-in library:
//     static platform::BundleRegistrar s_bundle("com.example.plugin");
// so that loading the library registers it.
class BundleRegistrar {
public:
    explicit BundleRegistrar(const char* identifier);
    BundleRegistrar(const BundleRegistrar&) = delete;
    BundleRegistrar& operator=(const BundleRegistrar&) = delete;
    bool isRegistered() const { return m_registered; }

private:
    bool m_registered;
};

}

#endif
