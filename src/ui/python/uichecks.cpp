// The checks of script arguments for the toolkit's classes (uichecks.h).
//
// Sections: enumerations; listeners; containers and their parts; delegates,
// borders and layouts; numbered things; images and colour; events and
// drawing.
#include "ui/python/uichecks.h"

#include "ui/bufferedimage.h"
#include "ui/buttonborder.h"
#include "ui/buttonmodel.h"
#include "ui/buttonui.h"
#include "ui/checkboxui.h"
#include "ui/colormodel.h"
#include "ui/colorspace.h"
#include "ui/container.h"
#include "ui/dialmodel.h"
#include "ui/dialui.h"
#include "ui/glyphvector.h"
#include "ui/event.h"
#include "ui/image.h"
#include "ui/imageproducer.h"
#include "ui/initialize.h"
#include "ui/keyboardfocusmanager.h"
#include "ui/label.h"
#include "ui/labelui.h"
#include "ui/layeredpane.h"
#include "ui/linearrgbcolorspace.h"
#include "ui/menuitem.h"
#include "ui/menuitemui.h"
#include "ui/menuselectionmanager.h"
#include "ui/panel.h"
#include "ui/panelui.h"
#include "ui/popupmenu.h"
#include "ui/raster.h"
#include "ui/rectangle.h"
#include "ui/repaintmanager.h"
#include "ui/borderlayout.h"
#include "ui/rootlayout.h"
#include "ui/rootpane.h"
#include "ui/rootpanecontainer.h"
#include "ui/scrollbar.h"
#include "ui/scrollbarui.h"
#include "ui/scrollpane.h"
#include "ui/scrollpanelayout.h"
#include "ui/separator.h"
#include "ui/separatorui.h"
#include "ui/tabbedpane.h"
#include "ui/tabbedpanelayout.h"
#include "ui/tabbedpaneui.h"
#include "ui/textfield.h"
#include "ui/textfieldui.h"
#include "ui/uimanager.h"
#include "ui/viewport.h"
#include "ui/viewportlayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ui {

namespace {

// Refusal reasons used by more than one check below, so every check that refuses for the same
// cause gives the same text.
const char NO_ENUMERATOR[] = "no such enumerator";
const char IN_CONTAINER[] = "component already in a container";
const char CONTAINS_CONTAINER[] = "component contains the container";
const char NOT_A_CHILD[] = "component not a child of the container";
const char NOT_REGISTERED[] = "listener not registered";

// Accepts an enumerator whose value lies from 0 to count - 1 and refuses any other value as a bad
// value. For example, with a count of 3 the values 0, 1 and 2 pass, while -1 and 3 are refused.
// util::enumerator_value gives a long long, and the comparison is made in that type.
template <typename E>
Refusal below(const E* value, long long count)
{
    const long long number = util::enumerator_value(value);
    return 0 <= number && number < count ? Refusal() : Refusal::badValue(NO_ENUMERATOR);
}

// Shared by the removal checks. A null listener is refused as a null reference before isRegistered
// is looked at, so a null is never reported as unregistered.
Refusal registered(const void* listener, bool isRegistered)
{
    if (0 == listener) {
        return Refusal::nullReference();
    }
    return isRegistered ? Refusal() : Refusal::badValue(NOT_REGISTERED);
}

// The listener is registered at one of a registry's indices.
template <typename Listener>
bool listed(const Listener* listener, unsigned int count, Listener* (Component::*at)(unsigned int) const,
            const Component& component)
{
    // Scans the registry by index through the member getter, comparing pointers only. The first
    // match ends the scan, and a count of 0 gives false at once.
    for (unsigned int index = 0; index < count; ++index) {
        if ((component.*at)(index) == listener) {
            return true;
        }
    }
    return false;
}

// True when the component is the container or one of its ancestors: adding
// it there would make the tree a cycle.
bool contains(const Component& component, const Component& container)
{
    // Walks up from the container through getParent until a null parent. Example: panel A holds
    // panel B; adding A to B starts at B, moves to its parent A and finds A, so the cycle is
    // caught. The container itself is the first step, so adding a container to itself is refused
    // too.
    for (const Component* ancestor = &container; 0 != ancestor; ancestor = ancestor->getParent()) {
        if (ancestor == &component) {
            return true;
        }
    }
    return false;
}

// A component that a container is to adopt: neither the container (where
// it ends up, or an ancestor of that) nor one of its ancestors, and in no
// container yet.
Refusal adoptable(const Component& component, const Container& target, unsigned int argument)
{
    // The cycle is tested before the parent. A component that is an ancestor of the target and
    // also sits in a container is therefore reported as the cycle.
    if (contains(component, target)) {
        return Refusal::badValue(CONTAINS_CONTAINER, argument);
    }
    // A component with any parent is refused, even when that parent is the target itself, so
    // moving a component needs its removal first.
    if (0 != component.getParent()) {
        return Refusal::badValue(IN_CONTAINER, argument);
    }
    return Refusal();
}

// Shared by check_insert and check_append. The component is argument 0, the index is argument 1
// (insert only), and the constraints take constraintsArgument. The order of the tests below
// decides which cases skip the index and constraints tests.
Refusal insertion(const Container& container, const Component* component, bool append, unsigned int index,
                  const void* constraints, unsigned int constraintsArgument)
{
    // A root pane refuses every component, null included, before anything else is looked at.
    if (0 != dynamic_cast<const RootPane*>(&container)) {
        return Refusal::badValue("container takes no components", 0);
    }
    const ScrollPane* scrollPane = dynamic_cast<const ScrollPane*>(&container);
    const Viewport* viewport = dynamic_cast<const Viewport*>(&container);
    if (0 == component) {
        // A scroll pane ignores it; a viewport without a view keeps none.
        if (0 != scrollPane || (0 != viewport && 0 == viewport->getView())) {
            return Refusal();
        }
        // Any other container refuses a null component, as argument 0.
        return Refusal::nullReference(0);
    }
    // A viewport given its own view again does nothing.
    if (0 != viewport && component == viewport->getView()) {
        return Refusal();
    }
    // This is the only place the tree is checked, so the early returns above accept without the
    // cycle or parent test.
    const Refusal refusal = adoptable(*component, container, 0);
    if (refusal) {
        return refusal;
    }
    // A scroll pane makes any other component its view; a viewport puts its
    // view first, and a layered pane places by layer, whatever the index.
    if (0 != scrollPane) {
        // The scroll pane returns before the index and constraints tests, so neither one applies
        // to it.
        return Refusal();
    }
    // An index equal to the component count passes and places the component last; one past it is
    // refused as argument 1. Appends, viewports and layered panes skip this test.
    if (!append && 0 == viewport && 0 == dynamic_cast<const LayeredPane*>(&container) &&
        index > container.getComponentCount()) {
        return Refusal::outOfRange(1);
    }
    // A tabbed pane hands its layout no constraints.
    if (0 != dynamic_cast<const TabbedPane*>(&container) || 0 == container.getLayout()) {
        return Refusal();
    }
    // Only a container that has a layout and is not a tabbed pane gets its constraints checked
    // against that layout.
    return check_constraints(*container.getLayout(), constraints, constraintsArgument);
}

// The number a constraint holds, read as its layout reads it.
int constraint_value(const void* constraints)
{
    // memcpy reads the first sizeof(int) bytes whatever the pointer's alignment. The pointer must
    // reach at least that many bytes.
    int value = 0;
    std::memcpy(&value, constraints, sizeof value);
    return value;
}

// A function-local static, built on first use, so a test added during static start-up still finds
// the vector constructed. add_delegate_test fills it.
std::vector<DelegateTest>& delegate_tests()
{
    static std::vector<DelegateTest> tests;
    return tests;
}

bool serves(const ComponentUi& ui, const Component& component)
{
    // The built-in delegates are matched first. Each one serves only its own component class, and
    // the three button-like delegates accept any AbstractButton.
    if (0 != dynamic_cast<const ButtonUi*>(&ui) || 0 != dynamic_cast<const CheckBoxUi*>(&ui) ||
        0 != dynamic_cast<const MenuItemUi*>(&ui)) {
        return 0 != dynamic_cast<const AbstractButton*>(&component);
    }
    if (0 != dynamic_cast<const DialUi*>(&ui)) {
        return 0 != dynamic_cast<const Dial*>(&component);
    }
    if (0 != dynamic_cast<const LabelUi*>(&ui)) {
        return 0 != dynamic_cast<const Label*>(&component);
    }
    if (0 != dynamic_cast<const PanelUi*>(&ui)) {
        return 0 != dynamic_cast<const Panel*>(&component);
    }
    if (0 != dynamic_cast<const TextFieldUi*>(&ui)) {
        return 0 != dynamic_cast<const TextField*>(&component);
    }
    if (0 != dynamic_cast<const TabbedPaneUi*>(&ui)) {
        return 0 != dynamic_cast<const TabbedPane*>(&component);
    }
    if (0 != dynamic_cast<const ScrollBarUi*>(&ui)) {
        return 0 != dynamic_cast<const ScrollBar*>(&component);
    }
    if (0 != dynamic_cast<const SeparatorUi*>(&ui)) {
        return 0 != dynamic_cast<const Separator*>(&component);
    }
    // Any other delegate goes to the registered tests, in the order they were added. The first
    // test that returns true decides, with the result it wrote; that result starts as true. When
    // no test decides, the delegate is accepted.
    for (DelegateTest test : delegate_tests()) {
        bool result = true;
        if (test(ui, component, &result)) {
            return result;
        }
    }
    return true;
}

bool lays_out(const LayoutManager& layout, const Container& container)
{
    // Four layouts serve only their own container kind; any other layout is accepted for any
    // container.
    if (0 != dynamic_cast<const RootLayout*>(&layout)) {
        return 0 != dynamic_cast<const RootPane*>(&container);
    }
    if (0 != dynamic_cast<const ScrollPaneLayout*>(&layout)) {
        return 0 != dynamic_cast<const ScrollPane*>(&container);
    }
    if (0 != dynamic_cast<const TabbedPaneLayout*>(&layout)) {
        return 0 != dynamic_cast<const TabbedPane*>(&container);
    }
    if (0 != dynamic_cast<const ViewportLayout*>(&layout)) {
        return 0 != dynamic_cast<const Viewport*>(&container);
    }
    return true;
}

// A root pane's pane: given, the one in the slot now, or adoptable by the
// root pane (into the layered pane, for the content pane, which lies below
// the root pane).
Refusal root_pane_part(const RootPane& rootPane, const Component* current, const Component* pane)
{
    // Null is refused here, unlike in check_part, which accepts it.
    if (0 == pane) {
        return Refusal::nullReference();
    }
    // The pane already in the slot passes without the adoption test, which refuses any component
    // that has a parent.
    return pane == current ? Refusal() : adoptable(*pane, rootPane, 0);
}

unsigned int bit_count(unsigned int mask)
{
    unsigned int count = 0;
    // Each pass clears the lowest set bit (mask & (mask - 1)), so the loop runs once per set bit.
    // 0xB0 takes three passes and gives 3.
    for (; 0 != mask; mask &= mask - 1) {
        ++count;
    }
    return count;
}

}

// Enumerations -----------------------------------------------------------------

Refusal check_enumerator(const AbstractButton::_IconName* value)
{
    // Like every check here that calls below, this passes the enumeration's __count, so values
    // from 0 to one below that count are accepted.
    return below(value, AbstractButton::_ICON__count);
}

Refusal check_enumerator(const AdjustmentType* value)
{
    return below(value, ADJUSTMENT_TYPE__count);
}

Refusal check_enumerator(const Axis* value)
{
    return below(value, AXIS__count);
}

Refusal check_enumerator(const BlendFactor* value)
{
    return below(value, BLEND_FACTOR__count);
}

Refusal check_enumerator(const BorderLayoutLocation* value)
{
    return below(value, BORDER_LAYOUT_LOCATION__count);
}

Refusal check_enumerator(const BufferedImageType* value)
{
    return below(value, BUFFERED_IMAGE_TYPE__count);
}

Refusal check_enumerator(const ColorModelStorage* value)
{
    return below(value, COLOR_MODEL_STORAGE__count);
}

// Tests for one value, not a range, so every other value is refused.
Refusal check_enumerator(const ColorSpaceType* value)
{
    // The only colour space there is.
    return COLOR_SPACE_TYPE_LINEAR_RGB == util::enumerator_value(value) ? Refusal() : Refusal::badValue(NO_ENUMERATOR);
}

Refusal check_enumerator(const Dial::_IconName* value)
{
    return below(value, Dial::_ICON__count);
}

Refusal check_enumerator(const FileDialogMode* value)
{
    return below(value, FILE_DIALOG__count);
}

Refusal check_enumerator(const FocusTraversalDirection* value)
{
    return below(value, FOCUS_TRAVERSAL_DIRECTION__count);
}

Refusal check_enumerator(const HorizontalAlignment* value)
{
    return below(value, ALIGN_HORIZONTAL__count);
}

Refusal check_enumerator(const ImageStatus* value)
{
    return below(value, IMAGE_STATUS__count);
}

Refusal check_enumerator(const ImageUpdateType* value)
{
    return below(value, IMAGE_UPDATE_TYPE__count);
}

Refusal check_enumerator(const NativePeerType* value)
{
    // Two values are accepted, each tested on its own; any value between them or around them is
    // refused.
    const long long number = util::enumerator_value(value);
    return NATIVE_PEER_TYPE_HIVIEW == number || NATIVE_PEER_TYPE_NSVIEW == number ? Refusal()
                                                                                  : Refusal::badValue(NO_ENUMERATOR);
}

Refusal check_enumerator(const Orientation* value)
{
    return below(value, ORIENT__count);
}

Refusal check_enumerator(const ScrollBarPolicy* value)
{
    return below(value, SCROLL_BAR_POLICY__count);
}

Refusal check_enumerator(const ScrollDirection* value)
{
    return below(value, SCROLL_DIRECTION__count);
}

Refusal check_enumerator(const ScrollPaneCorner* value)
{
    return below(value, SCROLL_PANE_CORNER__count);
}

Refusal check_enumerator(const ScrollType* value)
{
    return below(value, SCROLL_TYPE__count);
}

Refusal check_enumerator(const TabLayout* value)
{
    return below(value, TAB_LAYOUT__count);
}

Refusal check_enumerator(const TabPlacement* value)
{
    return below(value, TAB_PLACEMENT__count);
}

// UI_TYPE_NONE is refused first. Any other value then goes through the range test, so it must also
// be below UI_TYPE__count.
Refusal check_enumerator(const UiType* value)
{
    // The UI manager makes a delegate for every type but none.
    return UI_TYPE_NONE != util::enumerator_value(value) ? below(value, UI_TYPE__count)
                                                        : Refusal::badValue(NO_ENUMERATOR);
}

Refusal check_enumerator(const VerticalAlignment* value)
{
    return below(value, ALIGN_VERTICAL__count);
}

// Listeners --------------------------------------------------------------------

Refusal check_removal(const Component&, const ComponentListener* listener)
{
    // Component listeners are checked only for null, so removing one that was never registered
    // passes.
    return util::check_not_null(listener);
}

Refusal check_removal(const Component& component, const KeyListener* listener)
{
    // Key listeners are looked up by scanning the component's registry by index through listed.
    return registered(listener, listed(listener, component.getKeyListenerCount(), &Component::getKeyListener,
                                       component));
}

Refusal check_removal(const Component& component, const MouseListener* listener)
{
    // Mouse, motion and wheel listeners are found the same way, each in its own registry.
    return registered(listener, listed(listener, component.getMouseListenerCount(),
                                       &Component::getMouseListener, component));
}

Refusal check_removal(const Component& component, const MouseMotionListener* listener)
{
    return registered(listener, listed(listener, component.getMouseMotionListenerCount(),
                                       &Component::getMouseMotionListener, component));
}

Refusal check_removal(const Component& component, const MouseWheelListener* listener)
{
    return registered(listener, listed(listener, component.getMouseWheelListenerCount(),
                                       &Component::getMouseWheelListener, component));
}

Refusal check_removal(const AbstractButton& button, const ActionListener* listener)
{
    // The button answers membership itself; the removal is refused when the listener is not among
    // its action listeners.
    return registered(listener, button.isActionListener(listener));
}

Refusal check_removal(const AbstractButton& button, const ChangeListener* listener)
{
    return registered(listener, button.isChangeListener(listener));
}

Refusal check_removal(const ButtonModel& model, const ChangeListener* listener)
{
    return registered(listener, model.isChangeListener(listener));
}

Refusal check_removal(const Dial& dial, const ActionListener* listener)
{
    return registered(listener, dial.isActionListener(listener));
}

Refusal check_removal(const Dial& dial, const ChangeListener* listener)
{
    return registered(listener, dial.isChangeListener(listener));
}

Refusal check_removal(const DialModel& model, const ChangeListener* listener)
{
    return registered(listener, model.isChangeListener(listener));
}

Refusal check_removal(const TextField& field, const ActionListener* listener)
{
    return registered(listener, field.isActionListener(listener));
}

Refusal check_removal(const Adjustable& adjustable, const AdjustmentListener* listener)
{
    return registered(listener, adjustable.isAdjustmentListener(listener));
}

Refusal check_removal(const Viewport& viewport, const ChangeListener* listener)
{
    return registered(listener, viewport.isChangeListener(listener));
}

Refusal check_removal(const MenuSelectionManager& manager, const ChangeListener* listener)
{
    return registered(listener, manager.isChangeListener(listener));
}

Refusal check_removal(const MenuItem& item, const MenuKeyListener* listener)
{
    return registered(listener, item.isMenuKeyListener(listener));
}

Refusal check_removal(const MenuItem& item, const MenuDragMouseListener* listener)
{
    return registered(listener, item.isMenuDragMouseListener(listener));
}

Refusal check_removal(const TabbedPane& pane, const ChangeListener* listener)
{
    return registered(listener, pane.isChangeListener(listener));
}

Refusal check_removal(const PopupMenu&, const PopupMenuListener* listener)
{
    // Popup menu listeners, like tile listeners below, are checked only for null.
    return util::check_not_null(listener);
}

Refusal check_removal(const Image& image, const ImageListener* listener)
{
    return registered(listener, image.isImageListener(listener));
}

Refusal check_removal(const BufferedImage&, const TileListener* listener)
{
    return util::check_not_null(listener);
}

// The reverse of the consumer removal check below: a consumer already registered is refused and a
// new one accepted. Null is refused in both.
Refusal check_new_consumer(const ImageProducer& producer, const ImageConsumer* consumer)
{
    if (0 == consumer) {
        return Refusal::nullReference();
    }
    return producer.isConsumer(consumer) ? Refusal::badValue("consumer already registered") : Refusal();
}

Refusal check_removal(const ImageProducer& producer, const ImageConsumer* consumer)
{
    if (0 == consumer) {
        return Refusal::nullReference();
    }
    return producer.isConsumer(consumer) ? Refusal() : Refusal::badValue("consumer not registered");
}

// Containers and their parts -----------------------------------------------------

Refusal check_insert(const Container& container, const Component* component, unsigned int index,
                     const void* constraints)
{
    // The argument numbers for an insert are component 0, index 1 and constraints 2.
    return insertion(container, component, false, index, constraints, 2);
}

Refusal check_append(const Container& container, const Component* component, const void* constraints)
{
    // An append has no index, so the 0 given here is never tested, and the constraints are
    // argument 1.
    return insertion(container, component, true, 0, constraints, 1);
}

Refusal check_constraints(const LayoutManager& layout, const void* constraints, unsigned int argument)
{
    // Null constraints pass for every layout.
    if (0 == constraints) {
        return Refusal();
    }
    int count = 0;
    // Only border and scroll-pane layouts read a location from the constraints; other layouts
    // accept any constraints without reading them.
    if (0 != dynamic_cast<const BorderLayout*>(&layout)) {
        count = BORDER_LAYOUT_LOCATION__count;
    } else if (0 != dynamic_cast<const ScrollPaneLayout*>(&layout)) {
        count = SCROLL_PANE_LAYOUT_LOCATION__count;
    } else {
        return Refusal();
    }
    const int location = constraint_value(constraints);
    // The location must lie from 0 to one below the layout's location count. A refusal carries the
    // caller's argument number.
    return 0 <= location && location < count ? Refusal()
                                             : Refusal::badValue("constraints no location of the layout", argument);
}

Refusal check_component(const Container& container, const Component* component)
{
    // Null is refused here, before the parent test of the reference overload.
    if (0 == component) {
        return Refusal::nullReference();
    }
    return check_component(container, *component);
}

Refusal check_component(const KeyboardFocusManager&, const Component* component)
{
    // Null passes. A non-null component must pass KeyboardFocusManager::isFocusable.
    if (0 == component || KeyboardFocusManager::isFocusable(*component)) {
        return Refusal();
    }
    return Refusal::badValue("component not focusable");
}

Refusal check_component(const RepaintManager&, const Component* component)
{
    return util::check_not_null(component);
}

Refusal check_component(const Container& container, const Component& component)
{
    // Only a direct child passes. A component deeper in the tree has another parent and is
    // refused.
    return &container == component.getParent() ? Refusal() : Refusal::badValue(NOT_A_CHILD);
}

Refusal check_component(const ComponentUi& ui, const Component& component)
{
    return serves(ui, component) ? Refusal() : Refusal::badValue("component of another kind than the delegate's");
}

Refusal check_component(const Border& border, const Component& component)
{
    // Only a ButtonBorder is restricted, to AbstractButton components; any other border suits any
    // component.
    return 0 == dynamic_cast<const ButtonBorder*>(&border) || 0 != dynamic_cast<const AbstractButton*>(&component)
               ? Refusal()
               : Refusal::badValue("component of another kind than the border's");
}

Refusal check_component(const UiManager&, const Component& component)
{
    // Refused when the UI manager finds no UI type for the component, because it then has no
    // delegate to make.
    return UI_TYPE_NONE != UiManager::findUiType(component) ? Refusal()
                                                             : Refusal::badValue("component without a delegate");
}

// This overload and the next three accept every component.
Refusal check_component(const LayoutManager&, const Component&)
{
    return Refusal();
}

Refusal check_component(const MenuSelectionManager&, const Component&)
{
    return Refusal();
}

Refusal check_component(const RepaintManager&, const Component&)
{
    return Refusal();
}

Refusal check_component(const Component&, const Component&)
{
    return Refusal();
}

Refusal check_z_order(const Container& container, const Component& component, unsigned int index)
{
    // The child test comes first, so a component from elsewhere is refused as not a child even
    // when its index is also out of range. The index is argument 1 and must be below the component
    // count.
    const Refusal refusal = check_component(container, component);
    if (refusal) {
        return refusal;
    }
    return util::check_index(index, container.getComponentCount(), 1);
}

Refusal check_index_of(const Container& container, unsigned int index)
{
    return util::check_index(index, container.getComponentCount());
}

Refusal check_index_of(const Image& image, unsigned int index)
{
    return util::check_index(index, image.getImageListenerCount());
}

Refusal check_index_of(const ImageProducer& producer, unsigned int index)
{
    return util::check_index(index, producer.getConsumerCount());
}

// Any index passes for a plain component.
Refusal check_index_of(const Component&, unsigned int)
{
    return Refusal();
}

Refusal check_index_of(const MenuElement&, unsigned int)
{
    // A sub-element beyond the last is null.
    return Refusal();
}

Refusal check_index_of(const MenuItem&, unsigned int)
{
    return Refusal();
}

Refusal check_index_of(const PopupMenu&, unsigned int)
{
    // getSubElement answers null beyond its last element; getComponent, the
    // container's, is checked per row.
    return Refusal();
}

// Listener indices are bounded by each registry's own count, so an empty registry refuses every
// index.
Refusal check_key_listener_index(const Component& component, unsigned int index)
{
    return util::check_index(index, component.getKeyListenerCount());
}

Refusal check_mouse_listener_index(const Component& component, unsigned int index)
{
    return util::check_index(index, component.getMouseListenerCount());
}

Refusal check_mouse_motion_listener_index(const Component& component, unsigned int index)
{
    return util::check_index(index, component.getMouseMotionListenerCount());
}

Refusal check_mouse_wheel_listener_index(const Component& component, unsigned int index)
{
    return util::check_index(index, component.getMouseWheelListenerCount());
}

Refusal check_content_pane(RootPane& rootPane, const Container* pane)
{
    // The content pane goes through the same root-pane rule as the glass and layered panes below.
    return root_pane_part(rootPane, rootPane.getContentPane(), pane);
}

Refusal check_content_pane(RootPaneContainer& container, const Container* pane)
{
    // A container without a root pane accepts any pane, null included; the same holds for the
    // glass and layered panes below.
    RootPane* rootPane = container.getRootPane();
    return 0 != rootPane ? check_content_pane(*rootPane, pane) : Refusal();
}

Refusal check_glass_pane(RootPane& rootPane, const Component* pane)
{
    return root_pane_part(rootPane, rootPane.getGlassPane(), pane);
}

Refusal check_glass_pane(RootPaneContainer& container, const Component* pane)
{
    RootPane* rootPane = container.getRootPane();
    return 0 != rootPane ? check_glass_pane(*rootPane, pane) : Refusal();
}

Refusal check_layered_pane(RootPane& rootPane, const LayeredPane* pane)
{
    return root_pane_part(rootPane, rootPane.getLayeredPane(), pane);
}

Refusal check_layered_pane(RootPaneContainer& container, const LayeredPane* pane)
{
    RootPane* rootPane = container.getRootPane();
    return 0 != rootPane ? check_layered_pane(*rootPane, pane) : Refusal();
}

Refusal check_part(const Container& container, const Component* slot, const Component* part)
{
    // Null and the part already in the slot pass. Anything else must be adoptable by the container
    // and is numbered argument 0.
    if (0 == part || part == slot) {
        return Refusal();
    }
    return adoptable(*part, container, 0);
}

Refusal check_corner(const ScrollPane& pane, const ScrollPaneCorner* corner, const Component* component)
{
    // The corner is checked first, so getCorner is only asked about a valid enumerator.
    const Refusal refusal = check_enumerator(corner);
    if (refusal) {
        return refusal;
    }
    const Refusal partRefusal = check_part(pane, pane.getCorner(*corner), component);
    // A part refusal keeps its reason but is renumbered to argument 1, the component.
    return partRefusal ? Refusal::badValue(partRefusal.getReason(), 1) : Refusal();
}

Refusal check_view(const Viewport& viewport, const Component* view)
{
    return check_part(viewport, viewport.getView(), view);
}

Refusal check_view(const ScrollPane& pane, const Viewport* slot, const Component* view)
{
    // Without a viewport the pane makes one for the view.
    return 0 != slot ? check_view(*slot, view) : check_part(pane, 0, view);
}

Refusal check_new_view(const Component* view)
{
    // Only a component already in a container is refused; null passes.
    return 0 != view && 0 != view->getParent() ? Refusal::badValue(IN_CONTAINER) : Refusal();
}

// Delegates, borders and layouts -------------------------------------------------

Refusal check_delegate(const Component& component, const ComponentUi* ui)
{
    // A null delegate passes, as does a null border or layout in the next two checks. A non-null
    // one is checked against the component or container.
    return 0 == ui ? Refusal() : check_component(*ui, component);
}

Refusal check_border(const Component& component, const Border* border)
{
    return 0 == border ? Refusal() : check_component(*border, component);
}

Refusal check_layout(const Container& container, const LayoutManager* layout)
{
    return 0 == layout ? Refusal() : check_container(*layout, container);
}

Refusal check_container(const LayoutManager& layout, const Container& container)
{
    return lays_out(layout, container) ? Refusal() : Refusal::badValue("container of another kind than the layout's");
}

void add_delegate_test(DelegateTest test)
{
    // Adding the same test again is ignored, so each test runs at most once per delegate check, in
    // the order it was first added.
    std::vector<DelegateTest>& tests = delegate_tests();
    if (std::find(tests.begin(), tests.end(), test) == tests.end()) {
        tests.push_back(test);
    }
}

// Numbered things ------------------------------------------------------------

Refusal check_component_number(const ColorModel& model, unsigned int componentNo)
{
    // Component numbers count from 0 and must stay below the model's component count.
    return util::check_index(componentNo, model.getComponentCount());
}

Refusal check_component_number(const ColorSpace& space, unsigned int componentNo)
{
    return util::check_index(componentNo, space.getComponentCount());
}

Refusal check_component_number(const Container& container, unsigned int componentNo)
{
    return util::check_index(componentNo, container.getComponentCount());
}

Refusal check_pixel_component(const ColorModel& model, const void* pixel, unsigned int componentNo)
{
    // The pixel is argument 0 and the component number is argument 1.
    if (0 == pixel) {
        return Refusal::nullReference(0);
    }
    return util::check_index(componentNo, model.getComponentCount(), 1);
}

Refusal check_rgb_component(unsigned int componentNo)
{
    // RGB components are numbered 0 to 2.
    return util::check_index(componentNo, 3);
}

Refusal check_ciexyz(const ColorSpace& space, const float* from, const float* to)
{
    // Linear RGB spaces are refused before the pointers are looked at, so null pointers with such
    // a space report the conversion, not the null. Otherwise from is argument 0 and to is argument
    // 1.
    if (0 != dynamic_cast<const LinearRgbColorSpace*>(&space)) {
        return Refusal::badValue("conversion not supported");
    }
    return util::first_refusal(util::check_not_null(from, 0), util::check_not_null(to, 1));
}

Refusal check_tick(const Dial& dial, unsigned int tickNo)
{
    return util::check_index(tickNo, dial.getTickCount());
}

Refusal check_tick(const DialModel& model, unsigned int tickNo)
{
    return util::check_index(tickNo, model.getTickCount());
}

Refusal check_tab(const TabbedPane& pane, int tabNo)
{
    // The tab number is signed, so negative numbers are refused along with those at or beyond
    // getTabCount.
    return 0 <= tabNo && tabNo < pane.getTabCount() ? Refusal() : Refusal::outOfRange();
}

Refusal check_glyph(const GlyphVector& glyphs, unsigned int glyphNo)
{
    return util::check_index(glyphNo, glyphs.getGlyphCount());
}

// Images and colour ----------------------------------------------------------

Refusal check_pixel(const Raster& raster, int x, int y)
{
    // x must be below both the bounds' width and the raster's own width, so the smaller of the two
    // is its limit.
    const Rectangle& bounds = raster.getBounds();
    if (!(0 <= x && x < bounds.width && x < raster.getWidth())) {
        return Refusal::outOfRange(0);
    }
    // A refusal from check_row carries no argument number, so it is given argument 1, the y.
    return check_row(raster, y) ? Refusal::outOfRange(1) : Refusal();
}

Refusal check_row(const Raster& raster, int y)
{
    const Rectangle& bounds = raster.getBounds();
    // y is limited the same way, by the smaller of the bounds' height and the raster's height.
    return 0 <= y && y < bounds.height && y < raster.getHeight() ? Refusal() : Refusal::outOfRange();
}

Refusal check_pixel(const BufferedImage& image, int x, int y)
{
    // Only the image's own size limits a pixel here.
    if (!(0 <= x && x < image.getWidth())) {
        return Refusal::outOfRange(0);
    }
    return 0 <= y && y < image.getHeight() ? Refusal() : Refusal::outOfRange(1);
}

Refusal check_tile(const BufferedImage& image, int tileX, int tileY)
{
    // Tile coordinates count tiles, not pixels, and each must be below the image's tile count on
    // its axis.
    if (!(0 <= tileX && tileX < image.getTileCountX())) {
        return Refusal::outOfRange(0);
    }
    return 0 <= tileY && tileY < image.getTileCountY() ? Refusal() : Refusal::outOfRange(1);
}

Refusal check_writable_tile(const BufferedImage& image, int tileX, int tileY)
{
    // The range test runs first, so isTileWritable is only asked about a tile that exists.
    const Refusal refusal = check_tile(image, tileX, tileY);
    if (refusal) {
        return refusal;
    }
    return image.isTileWritable(tileX, tileY) ? Refusal() : Refusal::badValue("tile not taken for writing");
}

Refusal check_raster(const Rectangle& bounds, const ColorModel* model)
{
    // Negative sizes are refused first, with the bounds as argument 0.
    if (!(bounds.width >= 0) || !(bounds.height >= 0)) {
        return Refusal::badValue("negative size", 0);
    }
    // What the raster's memory can hold: whole pixel counts that are ints,
    // and a byte count that a size_t holds.
    const double INT_LIMIT = 2147483648.0;
    // Each side must be below 2^31, the first value an int cannot hold.
    if (!(bounds.width < INT_LIMIT && bounds.height < INT_LIMIT)) {
        return Refusal::badValue("size too large", 0);
    }
    // The model is argument 1; it is needed for the bytes per pixel.
    if (0 == model) {
        return Refusal::nullReference(1);
    }
    std::size_t bytes = 0;
    // The product width × height × pixel size is formed in size_t, with an overflow test at each
    // step, and any overflow is refused as too large. Example: 100000 by 100000 pixels of 4 bytes
    // makes 40,000,000,000 bytes, which a 64-bit size_t holds, so the check goes on to the
    // allocation.
    if (__builtin_mul_overflow(static_cast<std::size_t>(bounds.getWidth()),
                               static_cast<std::size_t>(bounds.getHeight()), &bytes) ||
        __builtin_mul_overflow(bytes, static_cast<std::size_t>(model->getPixelSizeInBytes()), &bytes)) {
        return Refusal::badValue("size too large", 0);
    }
    // A native caller whose raster cannot get its memory stops at the
    // raster's assertion; a script gets a MemoryError instead. The memory is
    // asked for as the raster asks and given back at once: a size the
    // process cannot map fails here without touching a page.
    void* memory = std::calloc(bytes > 0 ? bytes : 1, 1);
    // A byte count of zero asks for 1 byte instead, because calloc may answer null for 0. A null
    // result here therefore always means the memory could not be had.
    if (0 == memory) {
        return Refusal::noMemory(0);
    }
    // The probe memory is freed at once; nothing is kept for the raster.
    std::free(memory);
    return Refusal();
}

Refusal check_component_model(const ColorSpace* space, const ColorModelStorage* storage)
{
    if (0 == space) {
        return Refusal::nullReference(0);
    }
    // Only spaces in the RGB group are accepted, tested before the storage.
    if (COLOR_SPACE_GROUP_RGB != space->getGroup()) {
        return Refusal::badValue("colour space not RGB", 0);
    }
    const Refusal refusal = check_enumerator(storage);
    // An enumerator refusal keeps its reason but is renumbered to argument 1.
    return refusal ? Refusal::badValue(refusal.getReason(), 1) : Refusal();
}

Refusal check_packed_model(const ColorSpace* space, const ColorModelStorage* storage, unsigned int redMask,
                           unsigned int greenMask, unsigned int blueMask, unsigned int alphaMask, bool hasAlpha)
{
    if (0 == space) {
        return Refusal::nullReference(0);
    }
    if (COLOR_SPACE_GROUP_RGB != space->getGroup()) {
        return Refusal::badValue("colour space not RGB", 0);
    }
    const long long number = util::enumerator_value(storage);
    // Only the three unsigned integer storages are packed. Any other value is refused as argument
    // 1 before it is used to index COLOR_MODEL_STORAGE_SIZE.
    if (COLOR_MODEL_STORAGE_UNSIGNED_BYTE != number && COLOR_MODEL_STORAGE_UNSIGNED_SHORT != number &&
        COLOR_MODEL_STORAGE_UNSIGNED_INT != number) {
        return Refusal::badValue("storage not packed", 1);
    }
    // The set bits of the masks are added up, counting the alpha mask only when hasAlpha is set.
    // Example: with 2-byte storage the limit is 16 bits. Masks of 5, 6 and 5 bits pass, and a
    // 1-bit alpha mask on top makes 17, which is refused as argument 2.
    const unsigned int bits = bit_count(redMask) + bit_count(greenMask) + bit_count(blueMask) +
                              (hasAlpha ? bit_count(alphaMask) : 0);
    if (bits > static_cast<unsigned int>(8 * COLOR_MODEL_STORAGE_SIZE[number])) {
        return Refusal::badValue("masks wider than the storage", 2);
    }
    return Refusal();
}

// Events and drawing ---------------------------------------------------------

Refusal check_key_event(unsigned int id, int keyCode, char keyChar)
{
    // The event type is checked first, so the key code and the character are tested only for a
    // known type.
    const Refusal refusal = check_key_event_type(id);
    if (refusal) {
        return refusal;
    }
    // A typed key needs a non-zero character (argument 4). Pressed and released events need a
    // defined key code (argument 3), and their character is not looked at.
    if (KEY_EVENT_TYPE_TYPED == id) {
        return 0 != keyChar ? Refusal() : Refusal::badValue("typed key without a character", 4);
    }
    return UI_KEY_CODE_UNDEFINED != keyCode ? Refusal() : Refusal::badValue("key event without a key code", 3);
}

Refusal check_key_event_type(unsigned int eventType)
{
    // Exactly three ids are accepted: pressed, released and typed.
    return KEY_EVENT_TYPE_PRESSED == eventType || KEY_EVENT_TYPE_RELEASED == eventType ||
                   KEY_EVENT_TYPE_TYPED == eventType
               ? Refusal()
               : Refusal::badValue("no key event id");
}

Refusal check_mouse_event_type(unsigned int id)
{
    // Any id in the mouse event range passes except the wheel event, which is refused like an id
    // outside the range.
    return MOUSE_EVENT__first <= id && id <= MOUSE_EVENT__last && MOUSE_EVENT_TYPE_WHEEL != id
               ? Refusal()
               : Refusal::badValue("no mouse event id");
}

Refusal check_arc(int startAngle, int arcAngle)
{
    // The start must be 0 to 359 and the arc 0 to 360, so a full circle is allowed but a start of
    // 360 is not.
    if (!(0 <= startAngle && startAngle < 360)) {
        return Refusal::badValue("angle out of range", 0);
    }
    return 0 <= arcAngle && arcAngle <= 360 ? Refusal() : Refusal::badValue("angle out of range", 1);
}

// Example: a width of 10 accepts an arc width up to 5, and 6 is refused as argument 2. An arcWidth
// of 2^30 doubles to 2^31, which would overflow an int but is compared correctly in 64 bits.
Refusal check_round_rect(int width, int height, int arcWidth, int arcHeight)
{
    // The arcs of both ends fit: 2 * arc <= size, in 64 bits.
    if (!(2LL * arcWidth <= width)) {
        return Refusal::badValue("arc wider than the rectangle", 2);
    }
    return 2LL * arcHeight <= height ? Refusal() : Refusal::badValue("arc taller than the rectangle", 3);
}

Refusal check_image(const Image* image, int width, int height)
{
    if (0 == image) {
        return Refusal::nullReference(0);
    }
    // The width is argument 3 and the height argument 4. Zero passes; only negative values are
    // refused.
    if (width < 0) {
        return Refusal::badValue("negative value", 3);
    }
    return height < 0 ? Refusal::badValue("negative value", 4) : Refusal();
}

Refusal check_image(const Image* image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2, int sy2)
{
    if (0 == image) {
        return Refusal::nullReference(0);
    }
    const char* const reversed = "corners in reverse order";
    // Equal corners pass; only reversed ones are refused. The destination is numbered 3 and 4 and
    // the source 7 and 8, one per axis, and the first reversed axis found is reported.
    if (dx2 < dx1) {
        return Refusal::badValue(reversed, 3);
    }
    if (dy2 < dy1) {
        return Refusal::badValue(reversed, 4);
    }
    if (sx2 < sx1) {
        return Refusal::badValue(reversed, 7);
    }
    return sy2 < sy1 ? Refusal::badValue(reversed, 8) : Refusal();
}

Refusal check_points(const int* xPoints, const int* yPoints, unsigned int nPoints)
{
    // With no points the arrays are never read, so null arrays pass. Otherwise xPoints is argument
    // 0 and yPoints is argument 1.
    if (0 == nPoints) {
        return Refusal();
    }
    return util::first_refusal(util::check_not_null(xPoints, 0), util::check_not_null(yPoints, 1));
}

Refusal check_key_code(int keyCode)
{
    // Key codes from 0 to 127 pass.
    return 0 <= keyCode && keyCode < 128 ? Refusal() : Refusal::outOfRange();
}

// The toolkit counts as started whenever GetEventDispatcher answers non-null.
Refusal check_started()
{
    // The singletons live exactly while the start count is above 0.
    return 0 != GetEventDispatcher() ? Refusal() : Refusal::badValue("toolkit not started");
}

}
