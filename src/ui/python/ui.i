// The UI toolkit for scripts. A class joins the module with the %include of
// its header below (bases before the classes derived from them) and the
// #include of it in uiheaders.h; members that are not for scripts are
// ignored right above.
%module(package="qorv", moduleimport="import _ui", directors="1") ui

%{
#include "util/python/argumentcheck.h"
#include "util/python/scripterror.h"
#include "util/python/utilchecks.h"
#include "util/python/varlinks.h"
#include "ui/python/scripttimers.h"
#include "ui/python/uichecks.h"

#include "ui/python/uiheaders.h"

#include <cstdlib>
#include <cstring>
%}

%import "util/python/util.i"

// The interfaces scripts implement.
%feature("director") ui::ActionListener;
%feature("director") ui::AdjustmentListener;
%feature("director") ui::ChangeListener;
%feature("director") ui::MenuDragMouseListener;
%feature("director") ui::MenuKeyListener;
%feature("director") ui::MouseListener;
%feature("director") ui::TimerTask;

// A script that runs its own task's operation directly gets the task's
// failure back as an exception; see util::DirectorPropagation.
%exception ui::TimerTask::run {
  {
    util::DirectorPropagation qorv_marked(static_cast<const ui::TimerTask*>(arg1));
    try {
      $action
    }
    QORV_CALL_EXCEPTIONS
  }
}
%feature("director:except") ui::TimerTask::run {
  if ($error != NULL) {
    util::director_error();
    if (util::DirectorPropagation::isMarked(static_cast<const ui::TimerTask*>(this))) {
      throw util::DirectorMethodError();
    }
  }
}

// Every timer and hand-off takes a task (a script argument that would break
// a contract is refused before the call, see below).
QORV_CHECK(ui::TimerTask *task, util::check_not_null($1))

// A script's task never runs on the display-refresh thread: the timer gets
// a native task that hands each refresh to the main run loop. The class is
// declared here, not read from its header, so that its rows are these.
namespace ui {
%nodefaultctor VideoTimer;
class VideoTimer {
public:
  %extend {
    static ui::VideoTimer* create(ui::TimerTask* task) {
      if (dynamic_cast<Swig::Director*>(task)) {
        return ui::create_forwarded_video_timer(task);
      }
      return ui::VideoTimer::create(task);
    }
    void cancel() {
      ui::cancel_video_timer($self);
    }
    ~VideoTimer() {
      ui::delete_video_timer($self);
    }
  }
};
}

// Strings and objects handed to the caller.
%newobject ui::Clipboard::getText;
%newobject ui::TextComponent::getSelectedText;

// The read-only variables of cvar: the value arrays (const already), and
// these constants, which C++ writes as class constants.
%ignore ui::Dimension::MAX_WIDTH;
%ignore ui::Dimension::MAX_HEIGHT;
%ignore ui::ComponentSearch::NAMESPACE_SEPARATOR;
%immutable;
%inline %{
namespace ui {
const double Dimension_MAX_WIDTH = ui::Dimension::MAX_WIDTH;
const double Dimension_MAX_HEIGHT = ui::Dimension::MAX_HEIGHT;
const char ComponentSearch_NAMESPACE_SEPARATOR = ui::ComponentSearch::NAMESPACE_SEPARATOR;
}
%}
%mutable;

// The event ids are plain integer constants for scripts, as enumerators
// are, not variables of cvar.
%ignore ui::ACTION_EVENT__first;
%ignore ui::ACTION_EVENT__last;
%ignore ui::ADJUSTMENT_EVENT__first;
%ignore ui::ADJUSTMENT_EVENT__last;
%ignore ui::CHANGE_EVENT__first;
%ignore ui::CHANGE_EVENT__last;
%ignore ui::COMPONENT_EVENT__first;
%ignore ui::COMPONENT_EVENT__last;
%ignore ui::FOCUS_EVENT__first;
%ignore ui::FOCUS_EVENT__last;
%ignore ui::KEY_EVENT__first;
%ignore ui::KEY_EVENT__last;
%ignore ui::MOUSE_EVENT__first;
%ignore ui::MOUSE_EVENT__last;
%ignore ui::ACTION_EVENT;
%ignore ui::CHANGE_EVENT;
%constant unsigned int ACTION_EVENT__first = ui::ACTION_EVENT__first;
%constant unsigned int ACTION_EVENT__last = ui::ACTION_EVENT__last;
%constant unsigned int ADJUSTMENT_EVENT__first = ui::ADJUSTMENT_EVENT__first;
%constant unsigned int ADJUSTMENT_EVENT__last = ui::ADJUSTMENT_EVENT__last;
%constant unsigned int CHANGE_EVENT__first = ui::CHANGE_EVENT__first;
%constant unsigned int CHANGE_EVENT__last = ui::CHANGE_EVENT__last;
%constant unsigned int COMPONENT_EVENT__first = ui::COMPONENT_EVENT__first;
%constant unsigned int COMPONENT_EVENT__last = ui::COMPONENT_EVENT__last;
%constant unsigned int FOCUS_EVENT__first = ui::FOCUS_EVENT__first;
%constant unsigned int FOCUS_EVENT__last = ui::FOCUS_EVENT__last;
%constant unsigned int KEY_EVENT__first = ui::KEY_EVENT__first;
%constant unsigned int KEY_EVENT__last = ui::KEY_EVENT__last;
%constant unsigned int MOUSE_EVENT__first = ui::MOUSE_EVENT__first;
%constant unsigned int MOUSE_EVENT__last = ui::MOUSE_EVENT__last;
%constant unsigned int ACTION_EVENT = ui::ACTION_EVENT;
%constant unsigned int CHANGE_EVENT = ui::CHANGE_EVENT;

// Scripts get every enumerator, but not this value array.
%ignore ui::UI_TYPE;

// Classes that scripts receive from native code but never make.
%define QORV_NO_CONSTRUCTOR(CLASS)
%nodefaultctor ui::CLASS;
%ignore ui::CLASS::CLASS;
%enddef
QORV_NO_CONSTRUCTOR(ComponentListener)
QORV_NO_CONSTRUCTOR(Adjustable)
QORV_NO_CONSTRUCTOR(PaintPattern)
QORV_NO_CONSTRUCTOR(ColorModel)
QORV_NO_CONSTRUCTOR(ColorSpace)
QORV_NO_CONSTRUCTOR(ImageListener)
QORV_NO_CONSTRUCTOR(Image)
QORV_NO_CONSTRUCTOR(ImageProducer)
QORV_NO_CONSTRUCTOR(Border)
QORV_NO_CONSTRUCTOR(GlyphVector)
QORV_NO_CONSTRUCTOR(Component)
QORV_NO_CONSTRUCTOR(Event)
QORV_NO_CONSTRUCTOR(InputEvent)
QORV_NO_CONSTRUCTOR(AbstractButton)
QORV_NO_CONSTRUCTOR(MenuElement)
QORV_NO_CONSTRUCTOR(TextComponent)
QORV_NO_CONSTRUCTOR(ComponentUi)
QORV_NO_CONSTRUCTOR(Container)
QORV_NO_CONSTRUCTOR(RootPaneContainer)
QORV_NO_CONSTRUCTOR(NativePanel)
QORV_NO_CONSTRUCTOR(LayoutManager)
QORV_NO_CONSTRUCTOR(Graphics)
QORV_NO_CONSTRUCTOR(Icon)
QORV_NO_CONSTRUCTOR(ImageConsumer)
QORV_NO_CONSTRUCTOR(ImageReader)
QORV_NO_CONSTRUCTOR(MouseMotionListener)
QORV_NO_CONSTRUCTOR(MouseWheelListener)
QORV_NO_CONSTRUCTOR(TileListener)
QORV_NO_CONSTRUCTOR(Timer)

// A popup menu implements both of its menu element's getComponent
// overloads, which SWIG does not see past the container's own.
%feature("notabstract") ui::PopupMenu;

// A key event's own character and the character of a key code share one
// row, which SWIG's proxy makes a static method only: this one serves an
// event (event.getKeyChar()) and the class (KeyEvent.getKeyChar(code, 0)).
%extend ui::KeyEvent {
%pythoncode %{
    def getKeyChar(*args):
        return _ui.KeyEvent_getKeyChar(*args)
%}
}

// A key stroke's fields are read through its getters.
%ignore ui::KeyStroke::m_keyCode;
%ignore ui::KeyStroke::m_keyChar;
%ignore ui::KeyStroke::m_modifiers;

// Not for scripts: classes the module does not expose, and members that
// only the toolkit's own code may call.
%ignore ui::KeyListener;
%ignore ui::NativeHandle;
%ignore ui::NativePeer;
%ignore ui::TabbedPaneMetrics;
%ignore ui::TabbedPane::_TabData;
%ignore ui::PopupMenuListener;
%ignore ui::PopupMenuEvent;
%ignore ui::InitializePrivate;
%ignore ui::ReleasePrivate;
%ignore ui::GetFontCache;
%ignore ui::GetFreeTypeLibrary;
%ignore ui::NativePanel::getPresentedFrameNo;
%ignore ui::NativePanel::setPresentedFrameNo;
%ignore *::operator=;
// The layouts', the managers' and the repaint manager's own helpers, and
// the listener operations through which the widgets hear their own parts.
%ignore ui::BorderLayout::setSize;
%ignore ui::FlowLayout::getLine;
%ignore ui::EventDispatcher::getComponentAt;
%ignore ui::EventDispatcher::getLocalPoint;
%ignore ui::EventDispatcher::removeReferences;
%ignore ui::KeyboardFocusManager::getFocusTraversal;
%ignore ui::KeyboardFocusManager::getNextFocusComponent;
%ignore ui::KeyboardFocusManager::getPreviousFocusComponent;
%ignore ui::KeyboardFocusManager::removeReferences;
%ignore ui::UiManager::createUi;
%ignore ui::UiManager::getUiType;
%ignore ui::MenuSelectionManager::defaultManager;
%ignore ui::RepaintManager::update;
%ignore ui::RepaintManager::repaint;
%ignore ui::RepaintManager::getDirtyRegionUnions;
%ignore ui::RepaintManager::pruneDirtyRegions;
%ignore ui::RepaintManager::prunePanels;
%ignore ui::ScrollBar::stateChanged;
%ignore ui::ScrollPane::adjustmentValueChanged;
%ignore ui::ScrollPane::stateChanged;
// The widgets' own notifications and the dial's angle helpers.
%ignore ui::AbstractButton::notifyActionEvent;
%ignore ui::AbstractButton::notifyChangeEvent;
%ignore ui::Adjustable::notifyAdjustmentEvent;
%ignore ui::Dial::getAngle;
%ignore ui::Dial::getDeltaAngle;
%ignore ui::Dial::notifyActionEvent;
%ignore ui::Dial::notifyChangeEvent;
%ignore ui::Dial::updateIcons;
%ignore ui::TextField::notifyActionEvent;
%rename(__eq__) operator==;
%rename(__ne__) operator!=;

// Script arguments that would break a contract of the toolkit, refused
// before the call (uichecks.h). A key that means other things elsewhere is
// scoped to the headers it serves, below; these hold for every row, those
// of subclasses included, and in the modules that import this one.

// What containers take, give up and reorder. A tabbed pane's add without
// constraints is the two-parameter one, with its default inside.
%feature("compactdefaultargs") ui::TabbedPane::add(ui::Component*, const void*);
QORV_CHECK(%arg((ui::Component *component, unsigned int index, void const *constraints)),
           ui::check_insert(*arg1, $1, $2, $3))
QORV_CHECK(%arg((ui::Component *component, void const *constraints)), ui::check_append(*arg1, $1, $2))
QORV_CHECK(%arg((ui::Component *component, unsigned int index)), ui::check_insert(*arg1, $1, $2, 0))
QORV_CHECK(%arg((ui::Component *component, unsigned int index, char const *title)),
           ui::check_insert(*arg1, $1, $2, 0))
QORV_CHECK(%arg((ui::Component *component, char const *title)), ui::check_append(*arg1, $1, 0))
QORV_CHECK(ui::MenuItem *item, ui::check_append(*arg1, $1, 0))
QORV_CHECK(ui::Component *component, ui::check_component(*arg1, $1))
QORV_CHECK(ui::Component const &component, ui::check_component(*arg1, *$1))
QORV_CHECK(ui::Component &component, ui::check_component(*arg1, *$1))
QORV_CHECK(%arg((ui::Component const &component, unsigned int index)), ui::check_z_order(*arg1, *$1, $2))
QORV_CHECK(%arg((ui::Component &component, void const *constraints)), ui::check_constraints(*arg1, $2, 1))
QORV_CHECK(unsigned int index, ui::check_index_of(*arg1, $1))
QORV_CHECK(unsigned int componentNo, ui::check_component_number(*arg1, $1))
// A popup menu's getComponent is the container's; its getSubElement, with
// the same key, answers null beyond the last element.
QORV_CHECK_CALL(ui::Container::getComponent(unsigned int) const,
                ui::check_index_of(static_cast<const ui::Container&>(*arg1), arg2), 2, "unsigned int")
QORV_CHECK_CALL(ui::Component::getKeyListener, ui::check_key_listener_index(*arg1, arg2), 2, "unsigned int")
QORV_CHECK_CALL(ui::Component::getMouseListener, ui::check_mouse_listener_index(*arg1, arg2), 2, "unsigned int")
QORV_CHECK_CALL(ui::Component::getMouseMotionListener, ui::check_mouse_motion_listener_index(*arg1, arg2), 2,
                "unsigned int")
QORV_CHECK_CALL(ui::Component::getMouseWheelListener, ui::check_mouse_wheel_listener_index(*arg1, arg2), 2,
                "unsigned int")

// The panes of a root pane, and the parts and views of scroll panes and
// viewports, by the slot each operation fills.
QORV_CHECK(ui::Container *pane, ui::check_content_pane(*arg1, $1))
QORV_CHECK(ui::Component *pane, ui::check_glass_pane(*arg1, $1))
QORV_CHECK(ui::LayeredPane *pane, ui::check_layered_pane(*arg1, $1))
QORV_CHECK(%arg((ui::ScrollPaneCorner corner, ui::Component *component)), ui::check_corner(*arg1, &$1, $2))
QORV_CHECK_CALL(ui::ScrollPane::setViewport, ui::check_part(*arg1, arg1->getViewport(), arg2), 2, "ui::Viewport *")
QORV_CHECK_CALL(ui::ScrollPane::setColumnHeader, ui::check_part(*arg1, arg1->getColumnHeader(), arg2), 2,
                "ui::Viewport *")
QORV_CHECK_CALL(ui::ScrollPane::setRowHeader, ui::check_part(*arg1, arg1->getRowHeader(), arg2), 2, "ui::Viewport *")
QORV_CHECK_CALL(ui::ScrollPane::setHorizontalScrollBar, ui::check_part(*arg1, arg1->getHorizontalScrollBar(), arg2),
                2, "ui::ScrollBar *")
QORV_CHECK_CALL(ui::ScrollPane::setVerticalScrollBar, ui::check_part(*arg1, arg1->getVerticalScrollBar(), arg2), 2,
                "ui::ScrollBar *")
QORV_CHECK_CALL(ui::ScrollPane::setViewportView, ui::check_view(*arg1, arg1->getViewport(), arg2), 2,
                "ui::Component *")
QORV_CHECK_CALL(ui::ScrollPane::setColumnHeaderView, ui::check_view(*arg1, arg1->getColumnHeader(), arg2), 2,
                "ui::Component *")
QORV_CHECK_CALL(ui::ScrollPane::setRowHeaderView, ui::check_view(*arg1, arg1->getRowHeader(), arg2), 2,
                "ui::Component *")
QORV_CHECK_CALL(ui::Viewport::setView, ui::check_view(*arg1, arg2), 2, "ui::Component *")
// The constructors that take a view take it as their first argument, with
// their defaults inside.
%feature("compactdefaultargs") ui::ScrollPane::ScrollPane;
%feature("compactdefaultargs") ui::Viewport::Viewport;
QORV_CHECK_CALL(ui::ScrollPane::ScrollPane, ui::check_new_view(arg1), 1, "ui::Component *")
QORV_CHECK_CALL(ui::Viewport::Viewport, ui::check_new_view(arg1), 1, "ui::Component *")

// Delegates, borders and layouts for the components and containers they
// serve.
QORV_CHECK(ui::ComponentUi *ui, ui::check_delegate(*arg1, $1))
QORV_CHECK(ui::Border *border, ui::check_border(*arg1, $1))
QORV_CHECK(ui::LayoutManager *layout, ui::check_layout(*arg1, $1))
QORV_CHECK(ui::Container const &container, ui::check_container(*arg1, *$1))
QORV_CHECK(ui::Container &container, ui::check_container(*arg1, *$1))

// Image consumers, and the queries of registries, which take any listener:
// their parameters have names of their own, which the removal checks do not
// match.
QORV_CHECK(ui::ImageConsumer *consumer, ui::check_new_consumer(*arg1, $1))
QORV_CHECK(ui::ImageConsumer const *consumer, ui::check_removal(*arg1, $1))
QORV_CHECK(ui::ImageConsumer const *candidate, util::check_not_null($1))
%ignore ui::ImageProducer::isConsumer;
%rename(isConsumer) ui::ImageProducer::queryConsumer;
%extend ui::ImageProducer {
  bool queryConsumer(const ui::ImageConsumer* candidate) const {
    return $self->isConsumer(candidate);
  }
}
%ignore ui::Image::isImageListener;
%rename(isImageListener) ui::Image::queryImageListener;
%extend ui::Image {
  bool queryImageListener(const ui::ImageListener* candidate) const {
    return $self->isImageListener(candidate);
  }
}
%ignore ui::TextField::isActionListener;
%rename(isActionListener) ui::TextField::queryActionListener;
%extend ui::TextField {
  bool queryActionListener(const ui::ActionListener* candidate) const {
    return $self->isActionListener(candidate);
  }
}
// What the checks ask, not for scripts.
%ignore ui::AbstractButton::isActionListener;
%ignore ui::AbstractButton::isChangeListener;
%ignore ui::ButtonModel::isChangeListener;
%ignore ui::Dial::isActionListener;
%ignore ui::Dial::isChangeListener;
%ignore ui::DialModel::isChangeListener;
%ignore ui::Adjustable::isAdjustmentListener;
%ignore ui::Viewport::isChangeListener;
%ignore ui::MenuSelectionManager::isChangeListener;
%ignore ui::MenuItem::isMenuKeyListener;
%ignore ui::MenuItem::isMenuDragMouseListener;
%ignore ui::TabbedPane::isChangeListener;
%ignore ui::UiManager::findUiType;

// Numbered things.
QORV_CHECK(unsigned int tickNo, ui::check_tick(*arg1, $1))
QORV_CHECK(int tabNo, ui::check_tab(*arg1, $1))
QORV_CHECK(%arg((ui::TabbedPane const &pane, int tabNo)), ui::check_tab(*$1, $2).forArgument(1))
QORV_CHECK(unsigned int glyphNo, ui::check_glyph(*arg1, $1))
QORV_CHECK(int nColumns, util::check_not_negative($1))
QORV_CHECK(int charNo, util::check_not_negative($1))
QORV_CHECK(%arg((char const *family, int style, int size)),
           util::first_refusal(util::check_not_null($1, 0), util::check_not_negative($3, 2)))

// Colour: pixels and buffers given, components of the model, colour spaces
// and storages a model can be made of.
QORV_CHECK(%arg((void const *pixel, unsigned int componentNo)), ui::check_pixel_component(*arg1, $1, $2))
QORV_CHECK_CALL(ui::ColorModel::getRgb, ui::check_rgb_component(arg3), 3, "unsigned int")
QORV_CHECK(void const *pixel, util::check_not_null($1))
QORV_CHECK(void *pixel, util::check_not_null($1))
QORV_CHECK(float const *components, util::check_not_null($1))
QORV_CHECK(float *components, util::check_not_null($1))
QORV_CHECK(float const *rgba, util::check_not_null($1))
QORV_CHECK(float *rgba, util::check_not_null($1))
QORV_CHECK(float const *rgb, util::check_not_null($1))
QORV_CHECK(float *rgb, util::check_not_null($1))
QORV_CHECK(%arg((float const *xyz, float *components)), ui::check_ciexyz(*arg1, $1, $2))
QORV_CHECK(%arg((float const *components, float *xyz)), ui::check_ciexyz(*arg1, $1, $2))
QORV_CHECK(%arg((ui::ColorSpace *colorSpace, ui::ColorModelStorage storage, bool hasAlpha)),
           ui::check_component_model($1, &$2))
%feature("compactdefaultargs") ui::PackedRgbColorModel::PackedRgbColorModel;
QORV_CHECK(%arg((ui::ColorSpace *colorSpace, ui::ColorModelStorage storage, unsigned int redMask,
                 unsigned int greenMask, unsigned int blueMask, unsigned int alphaMask, bool hasAlpha)),
           ui::check_packed_model($1, &$2, $3, $4, $5, $6, $7))
QORV_CHECK(%arg((ui::Rectangle const &bounds, ui::ColorModel *colorModel)), ui::check_raster(*$1, $2))

// Events the toolkit builds and dispatches.
QORV_CHECK(%arg((unsigned int id, double when, unsigned int modifiers, int keyCode, char keyChar)),
           ui::check_key_event($1, $4, $5))
QORV_CHECK(%arg((unsigned int eventType, double when, unsigned int modifiers, int keyCode, char keyChar)),
           ui::check_key_event_type($1))
QORV_CHECK(%arg((unsigned int id, double when, unsigned int modifiers, ui::Point const &point,
                 unsigned int clickCount)),
           ui::check_mouse_event_type($1))

// Drawing.
QORV_CHECK(%arg((int startAngle, int arcAngle)), ui::check_arc($1, $2))
QORV_CHECK(%arg((int width, int height, int arcWidth, int arcHeight)), ui::check_round_rect($1, $2, $3, $4))
QORV_CHECK(%arg((ui::Image *image, int x, int y)), util::check_not_null($1))
QORV_CHECK(%arg((ui::Image *image, int x, int y, int width, int height)), ui::check_image($1, $4, $5))
QORV_CHECK(%arg((ui::Image *image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2, int sy2)),
           ui::check_image($1, $2, $3, $4, $5, $6, $7, $8, $9))
QORV_CHECK(%arg((int const *xPoints, int const *yPoints, unsigned int nPoints)), ui::check_points($1, $2, $3))
QORV_CHECK(ui::Graphics const *g, util::check_not_null($1))
QORV_CHECK(FILE *file, util::check_not_null($1))

// Menus and the toolkit's start count.
QORV_CHECK(unsigned int *pathIndex, util::check_not_null($1))
QORV_CHECK_CALL(ui::Release, ui::check_started(), 0, "")

%include "ui/enumerations.h"
%include "ui/point.h"
%include "ui/dimension.h"
%include "ui/rectangle.h"
%include "ui/insets.h"
%include "ui/event.h"
%include "ui/listeners.h"
%include "ui/keystroke.h"
%include "ui/paintpattern.h"
%include "ui/color.h"
%include "ui/gradient.h"
%include "ui/linemetrics.h"
%include "ui/font.h"
%include "ui/glyphmetrics.h"
%include "ui/glyphvector.h"
%include "ui/graphicsstate.h"
%include "ui/graphics.h"
%include "ui/colorspace.h"
%include "ui/linearrgbcolorspace.h"
%include "ui/colormodel.h"
%include "ui/packedrgbcolormodel.h"
%include "ui/componentrgbcolormodel.h"
// A raster's pixels and rows.
QORV_CHECK(%arg((int x, int y)), ui::check_pixel(*arg1, $1, $2))
QORV_CHECK(int y, ui::check_row(*arg1, $1))
%include "ui/raster.h"
%clear (int x, int y);
%clear int y;
%include "ui/imageconsumer.h"
%include "ui/imagelistener.h"
%include "ui/tilelistener.h"
%include "ui/imageproducer.h"
%include "ui/image.h"
QORV_CHECK(ui::BufferedImage *image, util::check_not_null($1))
%include "ui/bufferedimageproducer.h"
%clear ui::BufferedImage *image;
// An image's size, pixels and tiles; setData places a raster anywhere.
QORV_CHECK(%arg((int width, int height)),
           util::first_refusal(util::check_not_negative($1, 0), util::check_not_negative($2, 1)))
QORV_CHECK(%arg((int x, int y)), ui::check_pixel(*arg1, $1, $2))
%typemap(check) (ui::Raster const &raster, int x, int y) "";
QORV_CHECK(%arg((int tileX, int tileY)), ui::check_tile(*arg1, $1, $2))
QORV_CHECK_CALL(ui::BufferedImage::releaseWritableTile, ui::check_writable_tile(*arg1, arg2, arg3), 2,
                %arg("int", "int"))
%include "ui/bufferedimage.h"
%clear (int width, int height);
%clear (int x, int y);
%clear (ui::Raster const &raster, int x, int y);
%clear (int tileX, int tileY);
%include "ui/imagereader.h"
%include "ui/icon.h"
QORV_CHECK(ui::Image *image, util::check_not_null($1))
%include "ui/imageicon.h"
%clear ui::Image *image;
%include "ui/border.h"
%include "ui/emptyborder.h"
%include "ui/buttonborder.h"
%include "ui/layoutmanager.h"
%include "ui/absolutelayout.h"
// Gaps and alignments of the layouts.
QORV_CHECK(int gap, util::check_not_negative($1))
QORV_CHECK(double alignment,
           0.0 <= $1 && $1 <= 1.0 ? util::Refusal() : util::Refusal::badValue("alignment outside 0 to 1"))
%include "ui/borderlayout.h"
%include "ui/boxlayout.h"
%include "ui/flowlayout.h"
%clear int gap;
%clear double alignment;
%include "ui/componentui.h"
QORV_CHECK(char const *name, util::check_not_null($1))
%include "ui/component.h"
%clear char const *name;
%include "ui/container.h"
%include "ui/componentsearch.h"
%include "ui/label.h"
%include "ui/labelui.h"
%include "ui/buttonmodel.h"
%include "ui/abstractbutton.h"
%include "ui/button.h"
%include "ui/togglebutton.h"
%include "ui/checkbox.h"
%include "ui/buttonlabel.h"
%include "ui/buttonui.h"
%include "ui/checkboxui.h"
%include "ui/dialmodel.h"
%include "ui/dial.h"
%include "ui/dialui.h"
%include "ui/textcomponent.h"
%include "ui/textfield.h"
%include "ui/textfieldui.h"
%include "ui/adjustable.h"
%include "ui/scrollbar.h"
%include "ui/viewport.h"
%include "ui/viewportui.h"
%include "ui/scrollpane.h"
%include "ui/scrollpaneui.h"
%include "ui/menuelement.h"
%include "ui/menuselectionmanager.h"
%include "ui/menuitem.h"
%include "ui/menuitemui.h"
%include "ui/popupmenu.h"
%include "ui/tabbedpane.h"
%include "ui/tabbedpaneui.h"
%include "ui/panel.h"
%include "ui/panelui.h"
%include "ui/rootlayout.h"
%include "ui/rootpanecontainer.h"
%include "ui/rootpane.h"
%include "ui/nativepeer.h"
%include "ui/nativepanel.h"
%include "ui/keyboardfocusmanager.h"
%include "ui/eventdispatcher.h"
%include "ui/repaintmanager.h"
%include "ui/uimanager.h"
%include "ui/initialize.h"
%include "ui/timertask.h"
%include "ui/timer.h"
%include "ui/lock.h"
%include "ui/clipboard.h"
%include "ui/filedialog.h"
QORV_CHECK(int keyCode, ui::check_key_code($1))
%include "ui/keystate.h"
%clear int keyCode;

// Downcasts of the component proxies that scripts get back from searches,
// events and containers: the object as the named class, or None.
%define QORV_CAST(CLASS)
%inline %{
namespace ui {
CLASS* castTo ## CLASS(Component* object) {
  return dynamic_cast<CLASS*>(object);
}
}
%}
%enddef
QORV_CAST(AbstractButton)
QORV_CAST(Button)
QORV_CAST(CheckBox)
QORV_CAST(Container)
QORV_CAST(Dial)
QORV_CAST(Label)
QORV_CAST(MenuItem)
QORV_CAST(Panel)
QORV_CAST(PopupMenu)
QORV_CAST(ScrollPane)
QORV_CAST(TabbedPane)
QORV_CAST(TextField)
QORV_CAST(ToggleButton)
