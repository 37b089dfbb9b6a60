/*
 * Resolves dotted name paths against a root component, which the search holds a counted reference
 * to. The path is split at the separator; the first name must equal the root's name, and each
 * later name picks the first matching child of the component reached so far.
 */
#include "ui/componentsearch.h"

#include "ui/container.h"
#include "util/string.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace ui {

const char ComponentSearch::NAMESPACE_SEPARATOR = '.';

namespace {

// The first child of a container with the given name; null when the
// component is no container or no child has that name.
Component* findChild(const Component* component, const char* name)
{
    const Container* container = dynamic_cast<const Container*>(component);
    if (0 == container) {
        return 0;
    }
    const unsigned int count = container->getComponentCount();
    for (unsigned int iComponent = 0; iComponent < count; ++iComponent) {
        Component* child = container->getComponent(iComponent);
        // Children are scanned from index 0, so among children that share a name, the one with the
        // lowest index is found.
        if (0 == strcmp(child->getName(), name)) {
            return child;
        }
    }
    return 0;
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
    // A root without a name can never match, so any path gives null.
    if (0 == path || 0 == m_root || 0 == m_root->getName()) {
        return 0;
    }
    std::vector<char*> names;
    // The pieces are released with free below, whether or not the search matched.
    util::explode(path, NAMESPACE_SEPARATOR, names);
    Component* result = 0;
    if (!names.empty() && 0 == strcmp(names[0], m_root->getName())) {
        result = m_root;
        // The walk stops at the first name that finds no child, leaving result null.
        for (std::size_t iName = 1; iName < names.size() && 0 != result; ++iName) {
            result = findChild(result, names[iName]);
        }
    }
    for (char* name : names) {
        free(name);
    }
    return result;
}

}
