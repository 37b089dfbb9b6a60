#include "ui/initialize.h"

#include "ui/fontcache.h"
#include "util/assert.h"

namespace ui {

namespace {

// Main thread only, like everything that starts and stops the toolkit.
int refCount = 0;
FontCache* fontCache = 0;

}

void Initialize()
{
    UTIL_ASSERT(refCount >= 0);
    if (0 == refCount) {
        InitializePrivate();
    }
    ++refCount;
}

void Release()
{
    UTIL_ASSERT(refCount > 0);
    --refCount;
    if (0 == refCount) {
        ReleasePrivate();
    }
}

void InitializePrivate() { fontCache = new FontCache(); }

void ReleasePrivate()
{
    delete fontCache;
    fontCache = 0;
}

FontCache* GetFontCache() { return fontCache; }

}
