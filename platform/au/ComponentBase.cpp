/*
 * Keeps a component instance with its description; the hooks do nothing and Version gives 0.
 */
#include "au/ComponentBase.h"

#include <cstring>

ComponentBase::ComponentBase(ComponentInstance instance)
    : mComponentInstance(instance)
{
    memset(&mDescription, 0, sizeof mDescription);
    // Zeroed first, so the description holds zeros if the lookup writes nothing into it.
    GetComponentInstanceDescription(instance, &mDescription);
}

ComponentBase::~ComponentBase() {}

void ComponentBase::PostConstructor() {}

void ComponentBase::PreDestructor() {}

SInt32 ComponentBase::Version()
{
    return 0;
}
