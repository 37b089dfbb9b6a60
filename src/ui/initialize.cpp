/*
 * Counts how often the toolkit has been started and stopped, on the main thread. The first
 * Initialize() creates the FreeType library and the font cache through InitializePrivate(), and
 * then the four managers. The matching last Release() deletes the managers, and then
 * ReleasePrivate() tears down the cache and the library, in the reverse of the order they were
 * built. The getters return the file-scope pointers, which are null before the first Initialize()
 * and after the last Release().
 */
#include "ui/initialize.h"

#include "ui/eventdispatcher.h"
#include "ui/fontcache.h"
#include "ui/menuselectionmanager.h"
#include "ui/repaintmanager.h"
#include "ui/uimanager.h"
#include "util/assert.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace ui {

namespace {

// Main thread only, like everything that starts and stops the toolkit.
int refCount = 0;
FontCache* fontCache = 0;
FT_Library freeTypeLibrary = 0;
EventDispatcher* eventDispatcher = 0;
MenuSelectionManager* menuSelectionManager = 0;
RepaintManager* repaintManager = 0;
UiManager* uiManager = 0;

}

void Initialize()
{
    UTIL_ASSERT(refCount >= 0);
    // Only the first of several nested calls builds anything; later calls just raise the count.
    if (0 == refCount) {
        // The font cache and FreeType library come first, so they exist before the managers are
        // made and outlive them on release.
        InitializePrivate();
        eventDispatcher = new EventDispatcher();
        menuSelectionManager = new MenuSelectionManager();
        repaintManager = new RepaintManager();
        uiManager = new UiManager();
    }
    ++refCount;
}

void Release()
{
    UTIL_ASSERT(refCount > 0);
    --refCount;
    if (0 == refCount) {
        delete eventDispatcher;
        // Each pointer is zeroed so the getters return null after the last Release(), and a later
        // Initialize() builds fresh objects.
        eventDispatcher = 0;
        delete menuSelectionManager;
        menuSelectionManager = 0;
        delete repaintManager;
        repaintManager = 0;
        delete uiManager;
        uiManager = 0;
        // The private pair goes last, mirroring its place at the start of Initialize().
        ReleasePrivate();
    }
}

void InitializePrivate()
{
    const FT_Error error = FT_Init_FreeType(&freeTypeLibrary);
    UTIL_ASSERT(0 == error);
    fontCache = new FontCache();
}

void ReleasePrivate()
{
    // The cache releases its glyphs; the library then releases the faces.
    delete fontCache;
    fontCache = 0;
    FT_Done_FreeType(freeTypeLibrary);
    freeTypeLibrary = 0;
}

FontCache* GetFontCache() { return fontCache; }

FT_Library GetFreeTypeLibrary() { return freeTypeLibrary; }

EventDispatcher* GetEventDispatcher() { return eventDispatcher; }

MenuSelectionManager* GetMenuSelectionManager() { return menuSelectionManager; }

RepaintManager* GetRepaintManager() { return repaintManager; }

UiManager* GetUiManager() { return uiManager; }

}
