#ifndef AU_COMPONENTBASE_H
#define AU_COMPONENTBASE_H

#include "au/AudioUnit.h"

// What every component instance is to the dispatcher: the instance and the
// description the host opened it with, and the hooks around its making and
// deleting.
class ComponentBase {
public:
    explicit ComponentBase(ComponentInstance instance);
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;
    virtual ~ComponentBase();

    // Runs after construction, before the instance is stored.
    virtual void PostConstructor();
    // Runs before the instance is deleted on close.
    virtual void PreDestructor();
    virtual SInt32 Version();

    ComponentInstance GetComponentInstance() const { return mComponentInstance; }
    const ComponentDescription& GetComponentDescription() const { return mDescription; }

private:
    ComponentInstance mComponentInstance;
    ComponentDescription mDescription;
};

#endif
