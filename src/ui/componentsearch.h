#ifndef UI_COMPONENTSEARCH_H
#define UI_COMPONENTSEARCH_H

namespace ui {

class Component;

// Finds a component below a root by a dotted path of names, the root's own
// name first ("root.panel.button"). Holds a counted reference to the root.
class ComponentSearch {
public:
    static const char NAMESPACE_SEPARATOR;

    explicit ComponentSearch(Component* root);
    ~ComponentSearch();
    ComponentSearch(const ComponentSearch&) = delete;
    ComponentSearch& operator=(const ComponentSearch&) = delete;

    Component* getRootComponent() const;

    // The component at path, or null when any name along it does not match.
    Component* findComponent(const char* path) const;

private:
    Component* m_root;
};

}

#endif
