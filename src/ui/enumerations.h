/*
 * Fixes the numeric values that scripts and the toolkit share for event ids, alignment and layout,
 * painting, images, colour models and scrolling. Each enumeration is paired with an extern array
 * of its values.
 */
#ifndef UI_ENUMERATIONS_H
#define UI_ENUMERATIONS_H

// The toolkit's enumerations. Values follow the alphabetical order of the
// enumerator names unless the order means something (bit flags, event ids,
// mouse buttons, scroll pane corners); every enumeration has a value array
// named after it in upper case whose length is its __count (declared here
// without it; the definition checks it). Scripts see all of them, so the
// numbers must not change.

namespace ui {

// Event ids: unique across the event classes, one consecutive range per
// class in the alphabetical order of the class names.
const unsigned int ACTION_EVENT__first = 1;
const unsigned int ACTION_EVENT__last = 1;
// A class with one id has first equal to last. ACTION_EVENT and CHANGE_EVENT name that id
// directly, while the adjustment event's lone id lives in AdjustmentEventType.
const unsigned int ACTION_EVENT = 1;
const unsigned int ADJUSTMENT_EVENT__first = 2;
const unsigned int ADJUSTMENT_EVENT__last = 2;
const unsigned int CHANGE_EVENT__first = 3;
const unsigned int CHANGE_EVENT__last = 3;
const unsigned int CHANGE_EVENT = 3;
// Each range holds last - first + 1 ids and matches its enumeration's __count: components 7 - 4 +
// 1 = 4, focus 2, keys 3, mice 20 - 13 + 1 = 8.
const unsigned int COMPONENT_EVENT__first = 4;
const unsigned int COMPONENT_EVENT__last = 7;
const unsigned int FOCUS_EVENT__first = 8;
const unsigned int FOCUS_EVENT__last = 9;
const unsigned int KEY_EVENT__first = 10;
const unsigned int KEY_EVENT__last = 12;
const unsigned int MOUSE_EVENT__first = 13;
// Ranges run back to back from 1 with no gaps, so adding an id inside one class would renumber
// every later class.
const unsigned int MOUSE_EVENT__last = 20;

enum AdjustmentEventType {
    // Event-type enumerators carry the event ids themselves, not indexes from 0, so __count (here
    // 1) is smaller than the values and cannot bound them.
    ADJUSTMENT_EVENT_TYPE_VALUE_CHANGED = 2,
    ADJUSTMENT_EVENT_TYPE__count = 1
};
extern const AdjustmentEventType ADJUSTMENT_EVENT_TYPE[];

enum ComponentEventType {
    COMPONENT_EVENT_TYPE_HIDDEN = 4,
    COMPONENT_EVENT_TYPE_MOVED = 5,
    COMPONENT_EVENT_TYPE_RESIZED = 6,
    COMPONENT_EVENT_TYPE_SHOWN = 7,
    COMPONENT_EVENT_TYPE__count = 4
};
extern const ComponentEventType COMPONENT_EVENT_TYPE[];

enum FocusEventType {
    FOCUS_EVENT_TYPE_GAINED = 8,
    FOCUS_EVENT_TYPE_LOST = 9,
    FOCUS_EVENT_TYPE__count = 2
};
extern const FocusEventType FOCUS_EVENT_TYPE[];

enum KeyEventType {
    KEY_EVENT_TYPE_PRESSED = 10,
    KEY_EVENT_TYPE_RELEASED = 11,
    KEY_EVENT_TYPE_TYPED = 12,
    KEY_EVENT_TYPE__count = 3
};
extern const KeyEventType KEY_EVENT_TYPE[];

enum MouseEventType {
    // Alphabetical within the range, so CLICKED is 13 and WHEEL is 20; the value array has 8
    // entries.
    MOUSE_EVENT_TYPE_CLICKED = 13,
    MOUSE_EVENT_TYPE_DRAGGED = 14,
    MOUSE_EVENT_TYPE_ENTERED = 15,
    MOUSE_EVENT_TYPE_EXITED = 16,
    MOUSE_EVENT_TYPE_MOVED = 17,
    MOUSE_EVENT_TYPE_PRESSED = 18,
    MOUSE_EVENT_TYPE_RELEASED = 19,
    MOUSE_EVENT_TYPE_WHEEL = 20,
    MOUSE_EVENT_TYPE__count = 8
};
extern const MouseEventType MOUSE_EVENT_TYPE[];

enum Alignment {
    // Alphabetical, so BOTTOM is 0. The horizontal and vertical enumerations below number their
    // names afresh, so values do not carry across: CENTER is 1 here, 0 horizontally and 1
    // vertically.
    ALIGN_BOTTOM = 0,
    ALIGN_CENTER = 1,
    ALIGN_LEFT = 2,
    ALIGN_RIGHT = 3,
    ALIGN_TOP = 4,
    ALIGN__count = 5
};
extern const Alignment ALIGNMENT[];

enum HorizontalAlignment {
    ALIGN_HORIZONTAL_CENTER = 0,
    ALIGN_HORIZONTAL_LEFT = 1,
    ALIGN_HORIZONTAL_RIGHT = 2,
    ALIGN_HORIZONTAL__count = 3
};
extern const HorizontalAlignment HORIZONTAL_ALIGNMENT[];

enum VerticalAlignment {
    ALIGN_VERTICAL_BOTTOM = 0,
    ALIGN_VERTICAL_CENTER = 1,
    ALIGN_VERTICAL_TOP = 2,
    ALIGN_VERTICAL__count = 3
};
extern const VerticalAlignment VERTICAL_ALIGNMENT[];

enum Axis {
    // AXIS_X and AXIS_Y are 0 and 1, as are ORIENT_HORIZONTAL and ORIENT_VERTICAL below.
    AXIS_X = 0,
    AXIS_Y = 1,
    AXIS__count = 2
};
extern const Axis AXIS[];

enum Orientation {
    ORIENT_HORIZONTAL = 0,
    ORIENT_VERTICAL = 1,
    ORIENT__count = 2
};
extern const Orientation ORIENTATION[];

enum BorderLayoutLocation {
    // Alphabetical, so CENTER is 0 and the compass points follow as east, north, south and west.
    BORDER_LAYOUT_LOCATION_CENTER = 0,
    BORDER_LAYOUT_LOCATION_EAST = 1,
    BORDER_LAYOUT_LOCATION_NORTH = 2,
    BORDER_LAYOUT_LOCATION_SOUTH = 3,
    BORDER_LAYOUT_LOCATION_WEST = 4,
    BORDER_LAYOUT_LOCATION__count = 5
};
extern const BorderLayoutLocation BORDER_LAYOUT_LOCATION[];

enum UiType {
    UI_TYPE_BUTTON = 0,
    UI_TYPE_CHECK_BOX = 1,
    UI_TYPE_DIAL = 2,
    UI_TYPE_LABEL = 3,
    UI_TYPE_MENU_ITEM = 4,
    UI_TYPE_NATIVE_PANEL = 5,
    // Alphabetical, so NONE is 6, between NATIVE_PANEL and PANEL; a UI type of zero is a button,
    // not the absence of a UI.
    UI_TYPE_NONE = 6,
    UI_TYPE_PANEL = 7,
    UI_TYPE_POPUP_MENU = 8,
    UI_TYPE_SCROLL_BAR = 9,
    UI_TYPE_SCROLL_PANE = 10,
    UI_TYPE_SEPARATOR = 11,
    UI_TYPE_TABBED_PANE = 12,
    UI_TYPE_TEXT_FIELD = 13,
    UI_TYPE_VIEWPORT = 14,
    UI_TYPE__count = 15
};
extern const UiType UI_TYPE[];

enum FocusTraversalDirection {
    // BACKWARD is 0 only by the alphabet.
    FOCUS_TRAVERSAL_DIRECTION_BACKWARD = 0,
    FOCUS_TRAVERSAL_DIRECTION_FORWARD = 1,
    FOCUS_TRAVERSAL_DIRECTION__count = 2
};
extern const FocusTraversalDirection FOCUS_TRAVERSAL_DIRECTION[];

// Bit flags, combined in an unsigned int; __count is the number of flags.
enum EventModifier {
    // One bit each, 1 << 0 through 1 << 6; ALT | SHIFT is 65, and all seven together make 127.
    EVENT_MODIFIER_ALT = 1,
    EVENT_MODIFIER_BUTTON1 = 2,
    EVENT_MODIFIER_BUTTON2 = 4,
    EVENT_MODIFIER_BUTTON3 = 8,
    EVENT_MODIFIER_CONTROL = 16,
    EVENT_MODIFIER_META = 32,
    EVENT_MODIFIER_SHIFT = 64,
    EVENT_MODIFIER__count = 7
};
extern const EventModifier EVENT_MODIFIER[];

enum MouseButton {
    // Numbered buttons carry their own number, with 0 for no button. Button n's modifier bit above
    // is 1 << n: MOUSE_BUTTON3 is 3 and EVENT_MODIFIER_BUTTON3 is 8.
    MOUSE_BUTTON_NONE = 0,
    MOUSE_BUTTON1 = 1,
    MOUSE_BUTTON2 = 2,
    MOUSE_BUTTON3 = 3,
    MOUSE_BUTTON__count = 4
};
extern const MouseButton MOUSE_BUTTON[];

enum ScrollType {
    SCROLL_TYPE_BLOCK = 0,
    SCROLL_TYPE_WHEEL = 1,
    SCROLL_TYPE__count = 2
};
extern const ScrollType SCROLL_TYPE[];

enum AdjustmentType {
    // Alphabetical, so decrements and increments are not paired by value: BLOCK_DECREMENT is 0,
    // BLOCK_INCREMENT 1, TRACK 2, and the unit pair 3 and 4.
    ADJUSTMENT_TYPE_BLOCK_DECREMENT = 0,
    ADJUSTMENT_TYPE_BLOCK_INCREMENT = 1,
    ADJUSTMENT_TYPE_TRACK = 2,
    ADJUSTMENT_TYPE_UNIT_DECREMENT = 3,
    ADJUSTMENT_TYPE_UNIT_INCREMENT = 4,
    ADJUSTMENT_TYPE__count = 5
};
extern const AdjustmentType ADJUSTMENT_TYPE[];

enum NativePeerType {
    NATIVE_PEER_TYPE_HIVIEW = 0,
    NATIVE_PEER_TYPE_HWND = 1,
    NATIVE_PEER_TYPE_NSVIEW = 2,
    NATIVE_PEER_TYPE__count = 3
};
extern const NativePeerType NATIVE_PEER_TYPE[];

// Bit flags, combined in an int; __count is the number of flags.
enum FontStyle {
    // PLAIN is the empty set, not a bit. __count 4 counts it, so three bits are in use and
    // combined styles run from 0 to 7, with bold and italic together being 3.
    FONT_STYLE_PLAIN = 0,
    FONT_STYLE_BOLD = 1,
    FONT_STYLE_ITALIC = 2,
    FONT_STYLE_UNDERLINE = 4,
    FONT_STYLE__count = 4
};
extern const FontStyle FONT_STYLE[];

enum BlendFactor {
    // Alphabetical, so ONE is 0 and ZERO is 3: a value's number says nothing about the factor it
    // names.
    BLEND_FACTOR_ONE = 0,
    BLEND_FACTOR_ONE_MINUS_SRC_ALPHA = 1,
    BLEND_FACTOR_SRC_ALPHA = 2,
    BLEND_FACTOR_ZERO = 3,
    BLEND_FACTOR__count = 4
};
extern const BlendFactor BLEND_FACTOR[];

enum FileDialogMode {
    FILE_DIALOG_OPEN = 0,
    FILE_DIALOG_SAVE = 1,
    FILE_DIALOG__count = 2
};
extern const FileDialogMode FILE_DIALOG_MODE[];

enum ColorModelStorage {
    // Alphabetical, so the signed kinds come first and the unsigned ones, which sort under
    // UNSIGNED_, take 4 to 6.
    COLOR_MODEL_STORAGE_BYTE = 0,
    COLOR_MODEL_STORAGE_FLOAT = 1,
    COLOR_MODEL_STORAGE_INT = 2,
    COLOR_MODEL_STORAGE_SHORT = 3,
    COLOR_MODEL_STORAGE_UNSIGNED_BYTE = 4,
    COLOR_MODEL_STORAGE_UNSIGNED_INT = 5,
    COLOR_MODEL_STORAGE_UNSIGNED_SHORT = 6,
    COLOR_MODEL_STORAGE__count = 7
};
extern const ColorModelStorage COLOR_MODEL_STORAGE[];
// Size of each storage unit in bytes.
extern const int COLOR_MODEL_STORAGE_SIZE[];

enum ColorSpaceType {
    COLOR_SPACE_TYPE_CIEXYZ = 0,
    COLOR_SPACE_TYPE_GRAY = 1,
    COLOR_SPACE_TYPE_LINEAR_RGB = 2,
    COLOR_SPACE_TYPE_PYCC = 3,
    COLOR_SPACE_TYPE_SRGB = 4,
    COLOR_SPACE_TYPE__count = 5
};
extern const ColorSpaceType COLOR_SPACE_TYPE[];

enum ColorSpaceGroup {
    COLOR_SPACE_GROUP_CMY = 0,
    COLOR_SPACE_GROUP_CMYK = 1,
    // GENERICn is n for n from 2 to 15, which is numeric order, not text order (in text order
    // GENERIC10 would come before GENERIC2). The named groups resume the alphabet at GRAY 16,
    // while CMY and CMYK keep 0 and 1.
    COLOR_SPACE_GROUP_GENERIC2 = 2,
    COLOR_SPACE_GROUP_GENERIC3 = 3,
    COLOR_SPACE_GROUP_GENERIC4 = 4,
    COLOR_SPACE_GROUP_GENERIC5 = 5,
    COLOR_SPACE_GROUP_GENERIC6 = 6,
    COLOR_SPACE_GROUP_GENERIC7 = 7,
    COLOR_SPACE_GROUP_GENERIC8 = 8,
    COLOR_SPACE_GROUP_GENERIC9 = 9,
    COLOR_SPACE_GROUP_GENERIC10 = 10,
    COLOR_SPACE_GROUP_GENERIC11 = 11,
    COLOR_SPACE_GROUP_GENERIC12 = 12,
    COLOR_SPACE_GROUP_GENERIC13 = 13,
    COLOR_SPACE_GROUP_GENERIC14 = 14,
    COLOR_SPACE_GROUP_GENERIC15 = 15,
    COLOR_SPACE_GROUP_GRAY = 16,
    COLOR_SPACE_GROUP_HLS = 17,
    COLOR_SPACE_GROUP_HSV = 18,
    COLOR_SPACE_GROUP_LAB = 19,
    COLOR_SPACE_GROUP_LUV = 20,
    COLOR_SPACE_GROUP_RGB = 21,
    COLOR_SPACE_GROUP_XYZ = 22,
    COLOR_SPACE_GROUP_YCBCR = 23,
    COLOR_SPACE_GROUP_YXY = 24,
    COLOR_SPACE_GROUP__count = 25
};
extern const ColorSpaceGroup COLOR_SPACE_GROUP[];

enum ImageUpdateType {
    IMAGE_UPDATE_TYPE_DIMENSIONS = 0,
    IMAGE_UPDATE_TYPE_PIXELS = 1,
    IMAGE_UPDATE_TYPE__count = 2
};
extern const ImageUpdateType IMAGE_UPDATE_TYPE[];

enum BufferedImageType {
    BUFFERED_IMAGE_TYPE_INT_RGB = 0,
    BUFFERED_IMAGE_TYPE_INT_RGBA = 1,
    BUFFERED_IMAGE_TYPE__count = 2
};
extern const BufferedImageType BUFFERED_IMAGE_TYPE[];

enum ImageHint {
    IMAGE_HINT_RANDOM = 0,
    IMAGE_HINT_SCANLINES = 1,
    IMAGE_HINT_SINGLE_PASS = 2,
    IMAGE_HINT_TOPDOWNLEFTRIGHT = 3,
    IMAGE_HINT__count = 4
};
extern const ImageHint IMAGE_HINT[];

enum ImageStatus {
    // Alphabetical; DONE at 1 sits between the two failure states.
    IMAGE_STATUS_ABORTED = 0,
    IMAGE_STATUS_DONE = 1,
    IMAGE_STATUS_ERROR = 2,
    IMAGE_STATUS__count = 3
};
extern const ImageStatus IMAGE_STATUS[];

enum ScrollDirection {
    // DOWN is 0 only by the alphabet.
    SCROLL_DIRECTION_DOWN = 0,
    SCROLL_DIRECTION_UP = 1,
    SCROLL_DIRECTION__count = 2
};
extern const ScrollDirection SCROLL_DIRECTION[];

enum ScrollBarPolicy {
    SCROLL_BAR_POLICY_ALWAYS = 0,
    SCROLL_BAR_POLICY_AS_NEEDED = 1,
    SCROLL_BAR_POLICY_NEVER = 2,
    SCROLL_BAR_POLICY__count = 3
};
extern const ScrollBarPolicy SCROLL_BAR_POLICY[];

// Clockwise from the top left.
enum ScrollPaneCorner {
    // Clockwise numbering puts opposite corners two apart, so corner c faces (c + 2) % 4: TOP_LEFT
    // 0 faces BOTTOM_RIGHT 2, and TOP_RIGHT 1 faces BOTTOM_LEFT 3.
    SCROLL_PANE_CORNER_TOP_LEFT = 0,
    SCROLL_PANE_CORNER_TOP_RIGHT = 1,
    SCROLL_PANE_CORNER_BOTTOM_RIGHT = 2,
    SCROLL_PANE_CORNER_BOTTOM_LEFT = 3,
    SCROLL_PANE_CORNER__count = 4
};
extern const ScrollPaneCorner SCROLL_PANE_CORNER[];

enum TabLayout {
    TAB_LAYOUT_SCROLL = 0,
    TAB_LAYOUT_WRAP = 1,
    TAB_LAYOUT__count = 2
};
extern const TabLayout TAB_LAYOUT[];

enum TabPlacement {
    // Alphabetical, so BOTTOM is 0 and TOP is 3.
    TAB_PLACEMENT_BOTTOM = 0,
    TAB_PLACEMENT_LEFT = 1,
    TAB_PLACEMENT_RIGHT = 2,
    TAB_PLACEMENT_TOP = 3,
    TAB_PLACEMENT__count = 4
};
extern const TabPlacement TAB_PLACEMENT[];

}

#endif
