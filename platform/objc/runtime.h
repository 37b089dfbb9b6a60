#ifndef PLATFORM_OBJC_RUNTIME_H
#define PLATFORM_OBJC_RUNTIME_H

#include "runloop/NSObject.h"

// The Objective-C runtime's classes by name, as far as a host needs them to
// make a plug-in's Cocoa view factory: a loaded module registers its classes
// (see ClassRegistrar), and a host finds one by name, makes an instance with
// the class's alloc and initialises it with the instance's init. One registry
// per process; any thread.

// A class: its name, and +alloc, which makes an instance (retain count 1) for
// init to initialise.
struct objc_class {
    const char* name;
    NSObject* (*alloc)();
};
typedef const objc_class* Class;

// Makes the class known by its name and notes the module that defines it.
// A name that is taken is refused, with a warning.
bool objc_registerClass(Class cls);
// Forgets the class; one that is not registered is ignored.
void objc_unregisterClass(Class cls);
// The class of that name, or null.
Class objc_getClass(const char* name);
// The canonical path of the module (library or program) that defines the
// class, as a new heap string released with free; null for a class that is
// not registered.
char* objc_copyClassModulePath(Class cls);

namespace platform {

// Registers a class while the module that holds this object is loaded.
// Define one as a static object beside the class:
//     static platform::ClassRegistrar s_class(&MyClass::CLASS);
class ClassRegistrar {
public:
    explicit ClassRegistrar(Class cls);
    ~ClassRegistrar();
    ClassRegistrar(const ClassRegistrar&) = delete;
    ClassRegistrar& operator=(const ClassRegistrar&) = delete;
    bool isRegistered() const { return m_registered; }

private:
    Class m_class;
    bool m_registered;
};

}

#endif
