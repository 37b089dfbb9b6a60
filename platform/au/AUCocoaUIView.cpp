#include "au/AUCocoaUIView.h"

// Out of line, so that the protocol's type information lies in this library
// and a host finds the protocol in a plug-in's objects.
AUCocoaUIBase::~AUCocoaUIBase()
{
}
