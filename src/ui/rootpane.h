#ifndef UI_ROOTPANE_H
#define UI_ROOTPANE_H

#include "ui/container.h"

namespace ui {

class LayeredPane;

// The fixed upper structure of a native panel's tree: a layered pane that
// stacks the content pane (at the bottom, FRAME_CONTENT_LAYER) under popup
// menus, and an invisible glass pane in front of everything. The root pane
// holds a counted reference to each pane it stores; its only children are
// the glass pane (index 0) and the layered pane (index 1), so adding to it
// is a contract violation: components go into the content pane.
//
// Replacing a pane takes the previous one out of the tree and puts the new
// one in its place.
class RootPane : public Container {
public:
    RootPane();
    ~RootPane() override;

    void add(Component* component, unsigned int index, const void* constraints) override;
    // Removing a stored pane forgets it: its getter then answers null.
    void remove(unsigned int index) override;
    using Container::add;
    using Container::remove;

    Container* getContentPane() const;
    Component* getGlassPane() const;
    LayeredPane* getLayeredPane() const;
    void setContentPane(Container* pane);
    void setGlassPane(Component* pane);
    void setLayeredPane(LayeredPane* pane);

private:
    Container* m_contentPane;
    Component* m_glassPane;
    LayeredPane* m_layeredPane;
};

}

#endif
