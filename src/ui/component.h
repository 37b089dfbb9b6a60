/*
 * Declares the base of every element in the toolkit: a counted object with bounds, colours, a
 * font, a border, a name, focus-traversal keys and five listener lists. Sizing, hit testing and
 * painting can be handed to a shared ComponentUi delegate installed with setUi. Containers set the
 * parent link through the protected static setParent. The validity flag with invalidate, validate,
 * revalidate and layout form one protocol, and paint with paintComponent, paintBorder and
 * paintChildren form another. Events reach the protected process handlers, and the event mask set
 * through enableEvents and disableEvents records which kinds the component handles itself.
 */
#ifndef UI_COMPONENT_H
#define UI_COMPONENT_H

#include "ui/color.h"
#include "ui/dimension.h"
#include "ui/event.h"
#include "ui/font.h"
#include "ui/insets.h"
#include "ui/keystroke.h"
#include "ui/listeners.h"
#include "ui/point.h"
#include "ui/rectangle.h"
#include "util/listenerlist.h"
#include "util/refcount.h"

namespace ui {

class Border;
class ComponentUi;
class Container;
class Graphics;
class RootPane;

// Which kinds of events a component processes itself (processEvent).
enum EventMask {
    // Each value is a single bit, so several can be ORed into the one mask that enableEvents and
    // disableEvents take.
    EVENT_MASK_FOCUS = 0x10,
    EVENT_MASK_KEY = 0x20,
    EVENT_MASK_MOUSE = 0x40,
    EVENT_MASK_MOUSE_WHEEL = 0x80
};

// Base of every visible element: bounds in the parent's coordinates, look,
// listener registries, and the validation, repaint, paint and event-routing
// protocols that the rest of the toolkit relies on.
class Component : public util::RefCount {
public:
    explicit Component(Container* parent);
    ~Component() override;

    virtual void addComponentListener(ComponentListener* listener);
    virtual void addKeyListener(KeyListener* listener);
    virtual void addMouseListener(MouseListener* listener);
    virtual void addMouseMotionListener(MouseMotionListener* listener);
    virtual void addMouseWheelListener(MouseWheelListener* listener);
    // Undoes setPreferredSize; Container::getPreferredSize asks its layout manager again only
    // while no preferred size is overridden.
    virtual void clearPreferredSize();
    // Container hit tests pass points in the parent's coordinates, the same space as getBounds.
    virtual bool contains(const Point& point) const;
    virtual float getAlignmentX() const;
    virtual float getAlignmentY() const;
    virtual Color getBackgroundColor() const;
    virtual Border* getBorder() const;
    virtual Rectangle getBounds() const;
    virtual KeyStroke getFocusTraversalKey(FocusTraversalDirection direction) const;
    virtual Font getFont() const;
    virtual Color getForegroundColor() const;
    virtual Graphics* getGraphics() const;
    virtual Graphics* getGraphics();
    virtual int getHeight() const;
    virtual Insets getInsets() const;
    virtual Point getLocation() const;
    virtual Dimension getMaximumSize() const;
    virtual Dimension getMinimumSize() const;
    virtual const char* getName() const;
    virtual Container* getParent() const;
    virtual Dimension getPreferredSize() const;
    virtual const RootPane* getRootPane() const;
    virtual RootPane* getRootPane();
    virtual Dimension getSize() const;
    virtual int getWidth() const;
    virtual int getX() const;
    virtual int getY() const;
    virtual bool hasFocus() const;
    virtual void invalidate();
    virtual bool isDisplayable() const;
    virtual bool isEnabled() const;
    virtual bool isFocusable() const;
    virtual bool isValid() const;
    virtual bool isVisible() const;
    // Container::paintChildren calls this with the origin moved to the component's top-left corner
    // and the clip cut to its bounds, so drawing starts at (0, 0).
    virtual void paint(Graphics& g);
    virtual void removeComponentListener(const ComponentListener* listener);
    virtual void removeKeyListener(const KeyListener* listener);
    virtual void removeMouseListener(const MouseListener* listener);
    virtual void removeMouseMotionListener(const MouseMotionListener* listener);
    virtual void removeMouseWheelListener(const MouseWheelListener* listener);
    virtual void repaint();
    // Container::add, remove, removeAll and setComponentZOrder call this after changing the child
    // list.
    virtual void revalidate();
    virtual void scrollRectToVisible(const Rectangle& rect);
    virtual void setBackgroundColor(const Color& color);
    virtual void setBorder(Border* border);
    // Bounds are in the parent's coordinates; Container::remove reads them to mark the area a
    // departing child leaves as dirty.
    virtual void setBounds(const Rectangle& bounds);
    virtual void setEnabled(bool enabled);
    virtual void setFocusable(bool focusable);
    virtual void setFocusTraversalKey(FocusTraversalDirection direction, const KeyStroke& keyStroke);
    virtual void setFont(const Font& font);
    virtual void setForegroundColor(const Color& color);
    virtual void setLocation(const Point& location);
    virtual void setName(const char* name);
    virtual void setPreferredSize(const Dimension& size);
    virtual void setSize(const Dimension& size);
    virtual void setUi(ComponentUi* ui);
    virtual void setVisible(bool visible);
    virtual void updateUi();
    // Container::validate runs this on each child before its own, but only while it is
    // displayable.
    virtual void validate();

    void setBounds(int x, int y, int width, int height);
    void setLocation(int x, int y);
    void setSize(int width, int height);
    void setPreferredSize(int width, int height);
    bool contains(int x, int y) const;

    // Index-based reads of the listener lists; index must be below the matching count.
    KeyListener* getKeyListener(unsigned int index) const;
    unsigned int getKeyListenerCount() const;
    MouseListener* getMouseListener(unsigned int index) const;
    unsigned int getMouseListenerCount() const;
    MouseMotionListener* getMouseMotionListener(unsigned int index) const;
    unsigned int getMouseMotionListenerCount() const;
    MouseWheelListener* getMouseWheelListener(unsigned int index) const;
    unsigned int getMouseWheelListenerCount() const;

protected:
    virtual ComponentUi* getUi() const;
    // Container overrides this to run its layout manager over its children.
    virtual void layout();
    virtual void paintBorder(Graphics& g);
    // Container overrides this to paint its children from the last index to the first, so index 0
    // ends up on top.
    virtual void paintChildren(Graphics& g);
    virtual void paintComponent(Graphics& g);
    virtual void processEvent(Event& e);
    virtual void processFocusEvent(FocusEvent& e);
    virtual void processKeyEvent(KeyEvent& e);
    virtual void processMouseEvent(MouseEvent& e);
    virtual void processMouseMotionEvent(MouseEvent& e);
    virtual void processMouseWheelEvent(MouseWheelEvent& e);

    // The only writer of the parent link; containers call it when they adopt
    // or let go of a child.
    static void setParent(Container* parent, Component* child);

    // Takes EventMask bits, which are ORed into or cleared from m_eventMask.
    void enableEvents(unsigned int mask);
    void disableEvents(unsigned int mask);
    // Container::getPreferredSize uses this to choose between the stored size and its layout
    // manager's answer.
    bool isPreferredSizeOverriden() const;

private:
    // These deliver events straight to the protected handlers.
    friend class EventDispatcher;
    friend class KeyboardFocusManager;

    util::ListenerList<ComponentListener> m_componentListeners;
    util::ListenerList<KeyListener> m_keyListeners;
    util::ListenerList<MouseListener> m_mouseListeners;
    util::ListenerList<MouseMotionListener> m_mouseMotionListeners;
    util::ListenerList<MouseWheelListener> m_mouseWheelListeners;
    Border* m_border;
    Container* m_parent;
    ComponentUi* m_ui;
    char* m_name;
    float m_alignmentX;
    float m_alignmentY;
    // One key stroke per traversal direction, indexed by FocusTraversalDirection.
    KeyStroke m_focusTraversalKeys[FOCUS_TRAVERSAL_DIRECTION__count];
    Color m_backgroundColor;
    Color m_foregroundColor;
    Font m_font;
    // Position and size in the parent container's coordinates.
    Rectangle m_bounds;
    Dimension m_preferredSize;
    // OR of EventMask bits naming the event kinds this component processes itself.
    unsigned int m_eventMask;
    bool m_enabled;
    bool m_focusable;
    // Set while a preferred size given by the caller overrides the computed one.
    bool m_preferredSizeOverridden;
    bool m_valid;
    bool m_visible;
};

}

#endif
