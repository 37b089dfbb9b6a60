/*
 * Declares the interface of objects that own a root pane, giving get and set access to its
 * content, glass and layered panes; forward declarations keep component headers out.
 */
#ifndef UI_ROOTPANECONTAINER_H
#define UI_ROOTPANECONTAINER_H

namespace ui {

class Component;
class Container;
class LayeredPane;
class RootPane;

// Whatever holds a root pane and answers for its panes.
class RootPaneContainer {
public:
    virtual ~RootPaneContainer() {}

    virtual Container* getContentPane() const = 0;
    virtual Component* getGlassPane() const = 0;
    virtual LayeredPane* getLayeredPane() const = 0;
    virtual RootPane* getRootPane() = 0;
    virtual void setContentPane(Container* pane) = 0;
    virtual void setGlassPane(Component* pane) = 0;
    virtual void setLayeredPane(LayeredPane* pane) = 0;
};

}

#endif
