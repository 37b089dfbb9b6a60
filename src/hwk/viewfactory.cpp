/*
 * Defines the abstract view factory's empty constructor and destructor; the reference count comes
 * from the base class.
 */
#include "hwk/viewfactory.h"

namespace hwk {

ViewFactory::ViewFactory()
{
}

ViewFactory::~ViewFactory()
{
}

}
