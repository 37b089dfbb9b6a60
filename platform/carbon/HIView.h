#ifndef PLATFORM_CARBON_HIVIEW_H
#define PLATFORM_CARBON_HIVIEW_H

// Carbon's view handle, a Core Foundation object. No HIView exists on this
// platform: the type is here so that code written for both kinds of native
// view compiles.
typedef struct OpaqueControlRef* HIViewRef;

#endif
