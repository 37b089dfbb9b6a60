#ifndef UI_INITIALIZE_H
#define UI_INITIALIZE_H

// FreeType's library handle, without FreeType's headers.
typedef struct FT_LibraryRec_* FT_Library;

namespace ui {

class EventDispatcher;
class FontCache;
class MenuSelectionManager;
class RepaintManager;
class UiManager;

// Start and stop the toolkit, counted: the first Initialize() makes the
// process-wide singletons, the matching last Release() destroys them.
void Initialize();
void Release();

// The singletons; null outside Initialize()/Release().
EventDispatcher* GetEventDispatcher();
MenuSelectionManager* GetMenuSelectionManager();
RepaintManager* GetRepaintManager();
UiManager* GetUiManager();

// The private pair behind them, and the font code's access to its cache
// (null outside Initialize()/Release()).
void InitializePrivate();
void ReleasePrivate();
FontCache* GetFontCache();
FT_Library GetFreeTypeLibrary();

}

#endif
