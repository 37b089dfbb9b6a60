#ifndef UI_CONTAINER_H
#define UI_CONTAINER_H

#include "ui/component.h"

#include <vector>

namespace ui {

class LayoutManager;

// A component with children and a layout manager. The child list is the
// z-order: index 0 is on top, painted last and hit first. The container
// holds one counted reference to each child and to its layout manager.
class Container : public Component {
public:
    explicit Container(Container* parent);
    ~Container() override;

    Dimension getMaximumSize() const override;
    Dimension getMinimumSize() const override;
    Dimension getPreferredSize() const override;
    void validate() override;

    virtual void add(Component* component, unsigned int index, const void* constraints);
    virtual const Component* findComponentAt(int x, int y) const;
    virtual Component* findComponentAt(int x, int y);
    virtual const Component* findComponentAt(const Point& point) const;
    virtual Component* findComponentAt(const Point& point);
    virtual Component* getComponent(unsigned int index) const;
    virtual Component* getComponentAt(int x, int y) const;
    virtual Component* getComponentAt(const Point& point) const;
    virtual unsigned int getComponentCount() const;
    virtual LayoutManager* getLayout() const;
    virtual void remove(unsigned int index);
    virtual void setLayout(LayoutManager* layout);

    // Appends: add(component, getComponentCount(), constraints).
    void add(Component* component, const void* constraints);
    void remove(Component* component);
    void removeAll();
    unsigned int getComponentZOrder(const Component& component) const;
    void setComponentZOrder(const Component& component, unsigned int index);

protected:
    void layout() override;
    void paintChildren(Graphics& g) override;

private:
    std::vector<Component*> m_components;
    LayoutManager* m_layout;
};

}

#endif
