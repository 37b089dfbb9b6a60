#ifndef UI_PYTHON_UICHECKS_H
#define UI_PYTHON_UICHECKS_H

// The checks of script arguments for the toolkit's classes
// (util/python/argumentcheck.h), which ui.i's typemaps call: each is named
// after what the argument is for and overloaded per class, and looks at the
// object's real class where subclasses keep other contracts (a viewport's
// add replaces its view, a root pane's takes nothing). The modules that
// import _ui include this too: their rows take the toolkit's enumerations,
// components and delegates.

#include "ui/abstractbutton.h"
#include "ui/enumerations.h"
#include "ui/dial.h"
#include "util/python/argumentcheck.h"

namespace ui {

class Adjustable;
class AdjustmentListener;
class Border;
class BufferedImage;
class ButtonModel;
class ColorModel;
class ColorSpace;
class Component;
class ComponentListener;
class ComponentUi;
class Container;
class DialModel;
class GlyphVector;
class Image;
class ImageConsumer;
class ImageListener;
class ImageProducer;
class KeyboardFocusManager;
class KeyListener;
class LayeredPane;
class LayoutManager;
class MenuDragMouseListener;
class MenuElement;
class MenuItem;
class MenuKeyListener;
class MenuSelectionManager;
class MouseListener;
class MouseMotionListener;
class MouseWheelListener;
class PopupMenu;
class PopupMenuListener;
class Raster;
class Rectangle;
class RepaintManager;
class RootPane;
class RootPaneContainer;
class ScrollPane;
class TabbedPane;
class TextField;
class TileListener;
class UiManager;
class Viewport;

using util::Refusal;

// Enumerations: their own enumerators only, and of some only those the
// operation serves (a colour space type that is made, a peer type that is
// a view).
Refusal check_enumerator(const AbstractButton::_IconName* value);
Refusal check_enumerator(const AdjustmentType* value);
Refusal check_enumerator(const Axis* value);
Refusal check_enumerator(const BlendFactor* value);
Refusal check_enumerator(const BorderLayoutLocation* value);
Refusal check_enumerator(const BufferedImageType* value);
Refusal check_enumerator(const ColorModelStorage* value);
Refusal check_enumerator(const ColorSpaceType* value);
Refusal check_enumerator(const Dial::_IconName* value);
Refusal check_enumerator(const FileDialogMode* value);
Refusal check_enumerator(const FocusTraversalDirection* value);
Refusal check_enumerator(const HorizontalAlignment* value);
Refusal check_enumerator(const ImageStatus* value);
Refusal check_enumerator(const ImageUpdateType* value);
Refusal check_enumerator(const NativePeerType* value);
Refusal check_enumerator(const Orientation* value);
Refusal check_enumerator(const ScrollBarPolicy* value);
Refusal check_enumerator(const ScrollDirection* value);
Refusal check_enumerator(const ScrollPaneCorner* value);
Refusal check_enumerator(const ScrollType* value);
Refusal check_enumerator(const TabLayout* value);
Refusal check_enumerator(const TabPlacement* value);
Refusal check_enumerator(const UiType* value);
Refusal check_enumerator(const VerticalAlignment* value);

// Listeners to unregister: given, and registered. Listeners of the kinds
// that scripts can neither make nor be handed (component, popup-menu and
// tile listeners) can only be None.
Refusal check_removal(const Component& component, const ComponentListener* listener);
Refusal check_removal(const Component& component, const KeyListener* listener);
Refusal check_removal(const Component& component, const MouseListener* listener);
Refusal check_removal(const Component& component, const MouseMotionListener* listener);
Refusal check_removal(const Component& component, const MouseWheelListener* listener);
Refusal check_removal(const AbstractButton& button, const ActionListener* listener);
Refusal check_removal(const AbstractButton& button, const ChangeListener* listener);
Refusal check_removal(const ButtonModel& model, const ChangeListener* listener);
Refusal check_removal(const Dial& dial, const ActionListener* listener);
Refusal check_removal(const Dial& dial, const ChangeListener* listener);
Refusal check_removal(const DialModel& model, const ChangeListener* listener);
Refusal check_removal(const TextField& field, const ActionListener* listener);
Refusal check_removal(const Adjustable& adjustable, const AdjustmentListener* listener);
Refusal check_removal(const Viewport& viewport, const ChangeListener* listener);
Refusal check_removal(const MenuSelectionManager& manager, const ChangeListener* listener);
Refusal check_removal(const MenuItem& item, const MenuKeyListener* listener);
Refusal check_removal(const MenuItem& item, const MenuDragMouseListener* listener);
Refusal check_removal(const TabbedPane& pane, const ChangeListener* listener);
Refusal check_removal(const PopupMenu& popup, const PopupMenuListener* listener);
Refusal check_removal(const Image& image, const ImageListener* listener);
Refusal check_removal(const BufferedImage& image, const TileListener* listener);

// Image consumers: one to add must be given and new, one to remove given
// and registered.
Refusal check_new_consumer(const ImageProducer& producer, const ImageConsumer* consumer);
Refusal check_removal(const ImageProducer& producer, const ImageConsumer* consumer);

// A component added to a container (add, insert; the pattern's component,
// index and constraints): given (a scroll pane ignores None, and so does a
// viewport without a view), in no container yet, neither the container nor
// one of its ancestors, at an index up to the child count where the
// container uses it, and with constraints that its layout can read. A root
// pane takes nothing.
Refusal check_insert(const Container& container, const Component* component, unsigned int index,
                     const void* constraints);
// The same, appended (component, constraints).
Refusal check_append(const Container& container, const Component* component, const void* constraints);

// The constraints a layout reads: a border layout's location, a scroll
// pane layout's, or None; `argument` places them in the typemap's pattern.
Refusal check_constraints(const LayoutManager& layout, const void* constraints, unsigned int argument = 0);

// A component an operation names (remove, the z order): a child of the
// container; for the focus manager one that can hold the focus (or None),
// for the repaint manager any but None.
Refusal check_component(const Container& container, const Component* component);
Refusal check_component(const KeyboardFocusManager& manager, const Component* component);
Refusal check_component(const RepaintManager& manager, const Component* component);
// The same given by reference, for containers, delegates (a component of
// the delegate's kind), borders (likewise), the UI manager (a component of
// a class it has a delegate for), and the rest, which take any.
Refusal check_component(const Container& container, const Component& component);
Refusal check_component(const ComponentUi& ui, const Component& component);
Refusal check_component(const Border& border, const Component& component);
Refusal check_component(const UiManager& manager, const Component& component);
Refusal check_component(const LayoutManager& layout, const Component& component);
Refusal check_component(const MenuSelectionManager& manager, const Component& component);
Refusal check_component(const RepaintManager& manager, const Component& component);
// KeyboardFocusManager::isFocusable: static, so its component is its first
// argument too.
Refusal check_component(const Component& first, const Component& component);

// A child moved in the z order (component, index): a child, at an index
// below the child count.
Refusal check_z_order(const Container& container, const Component& component, unsigned int index);

// An index the object counts (a child, a registered listener, a consumer);
// the four listener registries of a component are checked per row.
Refusal check_index_of(const Container& container, unsigned int index);
Refusal check_index_of(const Image& image, unsigned int index);
Refusal check_index_of(const ImageProducer& producer, unsigned int index);
Refusal check_index_of(const Component& component, unsigned int index);
Refusal check_index_of(const MenuElement& element, unsigned int index);
Refusal check_index_of(const MenuItem& item, unsigned int index);
Refusal check_index_of(const PopupMenu& popup, unsigned int index);
// Component::getKeyListener and its three siblings.
Refusal check_key_listener_index(const Component& component, unsigned int index);
Refusal check_mouse_listener_index(const Component& component, unsigned int index);
Refusal check_mouse_motion_listener_index(const Component& component, unsigned int index);
Refusal check_mouse_wheel_listener_index(const Component& component, unsigned int index);

// A numbered component: of a colour model, a colour space, or a container
// (remove).
Refusal check_component_number(const ColorModel& model, unsigned int componentNo);
Refusal check_component_number(const ColorSpace& space, unsigned int componentNo);
Refusal check_component_number(const Container& container, unsigned int componentNo);
// A pixel's component (pixel, componentNo): a pixel given, and a component
// of the model; one of its red, green and blue for getRgb.
Refusal check_pixel_component(const ColorModel& model, const void* pixel, unsigned int componentNo);
Refusal check_rgb_component(unsigned int componentNo);
// Conversions to and from CIE XYZ, which no colour space makes.
Refusal check_ciexyz(const ColorSpace& space, const float* from, const float* to);

// A delegate, border or layout installed: None, or one for the component
// or container.
Refusal check_delegate(const Component& component, const ComponentUi* ui);
Refusal check_border(const Component& component, const Border* border);
Refusal check_layout(const Container& container, const LayoutManager* layout);
// A container a layout lays out: one of the layout's kind.
Refusal check_container(const LayoutManager& layout, const Container& container);

// The panes of a root pane (content, glass, layered), given directly or
// through a native panel: given, the present one or in no container yet,
// and neither the root pane nor one of its ancestors.
Refusal check_content_pane(RootPane& rootPane, const Container* pane);
Refusal check_content_pane(RootPaneContainer& container, const Container* pane);
Refusal check_glass_pane(RootPane& rootPane, const Component* pane);
Refusal check_glass_pane(RootPaneContainer& container, const Component* pane);
Refusal check_layered_pane(RootPane& rootPane, const LayeredPane* pane);
Refusal check_layered_pane(RootPaneContainer& container, const LayeredPane* pane);

// A part of a container kept in a slot (a scroll pane's viewports, bars and
// corners): None, the part in the slot now, or a component in no container
// that is neither the container nor one of its ancestors.
Refusal check_part(const Container& container, const Component* slot, const Component* part);
// A scroll pane's corner (corner, component), likewise.
Refusal check_corner(const ScrollPane& pane, const ScrollPaneCorner* corner, const Component* component);
// A view: of a viewport, or of one of a scroll pane's viewports (null when
// there is none yet, so that the pane makes one), or of a new viewport or
// scroll pane.
Refusal check_view(const Viewport& viewport, const Component* view);
Refusal check_view(const ScrollPane& pane, const Viewport* slot, const Component* view);
Refusal check_new_view(const Component* view);

// Ticks, tabs and glyphs by number.
Refusal check_tick(const Dial& dial, unsigned int tickNo);
Refusal check_tick(const DialModel& model, unsigned int tickNo);
Refusal check_tab(const TabbedPane& pane, int tabNo);
Refusal check_glyph(const GlyphVector& glyphs, unsigned int glyphNo);

// Pixels, rows and tiles (x, y or tileX, tileY) of rasters and images; a
// tile released must have been taken for writing.
Refusal check_pixel(const Raster& raster, int x, int y);
Refusal check_row(const Raster& raster, int y);
Refusal check_pixel(const BufferedImage& image, int x, int y);
Refusal check_tile(const BufferedImage& image, int tileX, int tileY);
Refusal check_writable_tile(const BufferedImage& image, int tileX, int tileY);
// A new raster (bounds, colorModel): a model, and a size it can hold.
Refusal check_raster(const Rectangle& bounds, const ColorModel* model);

// Colour models made by scripts: an RGB colour space, a storage the model
// keeps its pixels in, and (packed) masks that fit the storage.
Refusal check_component_model(const ColorSpace* space, const ColorModelStorage* storage);
Refusal check_packed_model(const ColorSpace* space, const ColorModelStorage* storage, unsigned int redMask,
                           unsigned int greenMask, unsigned int blueMask, unsigned int alphaMask, bool hasAlpha);

// Events: a key event (id, when, modifiers, keyCode, keyChar) is pressed,
// released or typed, a typed one with a character, the others with a key
// code; a key event dispatched has one of those ids; a mouse event
// dispatched is a mouse event's, the wheel's excepted.
Refusal check_key_event(unsigned int id, int keyCode, char keyChar);
Refusal check_key_event_type(unsigned int eventType);
Refusal check_mouse_event_type(unsigned int id);

// Graphics operations (the patterns' parameters): arc angles, round
// rectangles whose arcs fit, images given with sizes and corners in order,
// and points given where there are points to draw.
Refusal check_arc(int startAngle, int arcAngle);
Refusal check_round_rect(int width, int height, int arcWidth, int arcHeight);
Refusal check_image(const Image* image, int width, int height);
Refusal check_image(const Image* image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2, int sy2);
Refusal check_points(const int* xPoints, const int* yPoints, unsigned int nPoints);

// A key code of the key state's table.
Refusal check_key_code(int keyCode);

// The toolkit must have been started for ui::Release.
Refusal check_started();

// A look delegate of a class outside the toolkit (the level meter's): its
// module registers a test of which components it serves, true when the
// test knows the delegate. Main thread only, like every check.
typedef bool (*DelegateTest)(const ComponentUi& ui, const Component& component, bool* serves);
void add_delegate_test(DelegateTest test);

}

#endif
