// The UI toolkit for scripts. A class joins the module with the %include of
// its header below (bases before the classes derived from them) and the
// #include of it in uiheaders.h; members that are not for scripts are
// ignored right above.
%module(package="qorv", moduleimport="import _ui", directors="1") ui

%{
#include "util/python/scripterror.h"
#include "util/python/varlinks.h"
#include "ui/python/scripttimers.h"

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
%include "ui/raster.h"
%include "ui/imageconsumer.h"
%include "ui/imagelistener.h"
%include "ui/tilelistener.h"
%include "ui/imageproducer.h"
%include "ui/image.h"
%include "ui/bufferedimageproducer.h"
%include "ui/bufferedimage.h"
%include "ui/imagereader.h"
%include "ui/icon.h"
%include "ui/imageicon.h"
%include "ui/border.h"
%include "ui/emptyborder.h"
%include "ui/buttonborder.h"
%include "ui/layoutmanager.h"
%include "ui/absolutelayout.h"
%include "ui/borderlayout.h"
%include "ui/boxlayout.h"
%include "ui/flowlayout.h"
%include "ui/componentui.h"
%include "ui/component.h"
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
%include "ui/keystate.h"

// Downcasts of the component proxies that scripts get back from searches,
// events and containers: the object as the named class, or None.
%define QORV_CAST(CLASS)
%inline %{
namespace ui {
CLASS* castTo ## CLASS(Component* component) {
  return dynamic_cast<CLASS*>(component);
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
