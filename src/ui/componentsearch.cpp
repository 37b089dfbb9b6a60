#include "ui/componentsearch.h"

#include "ui/container.h"

#include <cstring>
#include <string>
#include <vector>

namespace ui {

const char ComponentSearch::NAMESPACE_SEPARATOR = '.';

namespace {

// The path's names without the empty ones that doubled separators make.
std::vector<std::string> split(const char* path)
{
    std::vector<std::string> names;
    std::string name;
    for (const char* c = path; '\0' != *c; ++c) {
        if (ComponentSearch::NAMESPACE_SEPARATOR == *c) {
            if (!name.empty()) {
                names.push_back(name);
                name.clear();
            }
        } else {
            name.push_back(*c);
        }
    }
    if (!name.empty()) {
        names.push_back(name);
    }
    return names;
}

}

ComponentSearch::ComponentSearch(Component* root)
    : m_root(root)
{
    if (0 != m_root) {
        util::retain(m_root, __FILE__);
    }
}

ComponentSearch::~ComponentSearch()
{
    if (0 != m_root) {
        util::release(m_root, __FILE__);
    }
}

Component* ComponentSearch::getRootComponent() const
{
    return m_root;
}

Component* ComponentSearch::findComponent(const char* path) const
{
    if (0 == path || 0 == m_root || 0 == m_root->getName()) {
        return 0;
    }
    const std::vector<std::string> names = split(path);
    if (names.empty() || names[0] != m_root->getName()) {
        return 0;
    }
    Component* current = m_root;
    for (std::size_t iName = 1; iName < names.size(); ++iName) {
        const Container* container = dynamic_cast<const Container*>(current);
        if (0 == container) {
            return 0;
        }
        Component* next = 0;
        const unsigned int count = container->getComponentCount();
        for (unsigned int iComponent = 0; iComponent < count; ++iComponent) {
            Component* child = container->getComponent(iComponent);
            if (0 == strcmp(child->getName(), names[iName].c_str())) {
                next = child;
                break;
            }
        }
        if (0 == next) {
            return 0;
        }
        current = next;
    }
    return current;
}

}
