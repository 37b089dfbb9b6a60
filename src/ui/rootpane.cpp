/*
 * Builds and keeps the root pane's three panes, each held by a counted reference besides the
 * container's own. The constructor puts the glass pane at index 0 and the layered pane at index 1
 * through Container::add directly, because RootPane::add refuses every call, and puts the content
 * pane into the layered pane on the content layer. Each setter takes the new pane's reference,
 * takes the previous pane out of the tree and releases it last; remove clears the stored pointer
 * when the removed child is a stored pane.
 */
#include "ui/rootpane.h"

#include "ui/borderlayout.h"
#include "ui/layeredpane.h"
#include "ui/panel.h"
#include "ui/rootlayout.h"
#include "util/assert.h"
#include "util/ref.h"

namespace ui {

namespace {

// Kept in a variable so that its address can be passed as the layered pane's add constraint.
const int CONTENT_LAYER = LayeredPane::FRAME_CONTENT_LAYER;

// Drops the root pane's reference to the pane when the child is that pane.
template <typename T>
void forget(const Component* child, T*& pane)
{
    // The null check keeps a null child, from an index past the end, from matching a pane that was
    // already forgotten.
    if (0 != pane && child == pane) {
        util::release(pane, __FILE__);
        pane = 0;
    }
}

}

RootPane::RootPane()
    : Container(0)
    , m_contentPane(new Panel())
    , m_glassPane(new Panel())
    , m_layeredPane(new LayeredPane())
{
    setLayout(util::adopt(new RootLayout()).get());
    m_glassPane->setName("glass");
    m_layeredPane->setName("layers");
    m_contentPane->setName("content");
    m_glassPane->setBorder(0);
    m_layeredPane->setBorder(0);
    m_contentPane->setBorder(0);
    m_glassPane->setVisible(false);
    Container::add(m_glassPane, 0, 0);
    Container::add(m_layeredPane, 1, 0);
    m_contentPane->setLayout(util::adopt(new BorderLayout()).get());
    m_layeredPane->add(m_contentPane, 0, &CONTENT_LAYER);
}

RootPane::~RootPane()
{
    // The members are cleared before any release, so a getter called while a pane is released
    // answers null.
    Component* panes[] = {m_contentPane, m_glassPane, m_layeredPane};
    m_contentPane = 0;
    m_glassPane = 0;
    m_layeredPane = 0;
    for (Component* pane : panes) {
        if (0 != pane) {
            util::release(pane, __FILE__);
        }
    }
}

void RootPane::add(Component*, unsigned int, const void*)
{
    UTIL_ASSERT(0);
}

void RootPane::remove(unsigned int index)
{
    // The container's reference keeps the pane alive until its removal.
    const Component* child = index < getComponentCount() ? getComponent(index) : 0;
    forget(child, m_contentPane);
    forget(child, m_glassPane);
    forget(child, m_layeredPane);
    Container::remove(index);
}

Container* RootPane::getContentPane() const
{
    return m_contentPane;
}

Component* RootPane::getGlassPane() const
{
    return m_glassPane;
}

LayeredPane* RootPane::getLayeredPane() const
{
    return m_layeredPane;
}

void RootPane::setContentPane(Container* pane)
{
    UTIL_ASSERT(0 != pane);
    if (pane == m_contentPane) {
        return;
    }
    // previous takes over the old member's reference, so the old pane is released only when the
    // function returns, after it has left the layered pane.
    const util::Ref<Container> previous = util::adopt(m_contentPane);
    m_contentPane = pane;
    util::retain(m_contentPane, __FILE__);
    // The previous pane is removed only while it still sits in the current layered pane; one moved
    // elsewhere stays where it is.
    if (0 != previous && 0 != m_layeredPane && m_layeredPane == previous->getParent()) {
        m_layeredPane->remove(previous.get());
    }
    if (0 != m_layeredPane) {
        m_layeredPane->add(m_contentPane, 0, &CONTENT_LAYER);
    }
}

void RootPane::setGlassPane(Component* pane)
{
    UTIL_ASSERT(0 != pane);
    if (pane == m_glassPane) {
        return;
    }
    const util::Ref<Component> previous = util::adopt(m_glassPane);
    m_glassPane = pane;
    util::retain(m_glassPane, __FILE__);
    if (0 != previous && this == previous->getParent()) {
        // Container removal goes by index, so the old glass pane's position is looked up first.
        Container::remove(getComponentZOrder(*previous));
    }
    // The new glass pane always goes in front at index 0, even when the previous one was no longer
    // a child.
    Container::add(m_glassPane, 0, 0);
}

void RootPane::setLayeredPane(LayeredPane* pane)
{
    UTIL_ASSERT(0 != pane);
    if (pane == m_layeredPane) {
        return;
    }
    const util::Ref<LayeredPane> previous = util::adopt(m_layeredPane);
    m_layeredPane = pane;
    util::retain(m_layeredPane, __FILE__);
    // The new pane goes where the previous one was: behind the glass pane.
    unsigned int index = getComponentCount();
    if (0 != previous) {
        if (0 != m_contentPane && previous.get() == m_contentPane->getParent()) {
            // The content pane leaves the old layered pane first so that it can be added to the
            // new one below.
            previous->remove(m_contentPane);
        }
        if (this == previous->getParent()) {
            index = getComponentZOrder(*previous);
            Container::remove(index);
        }
    }
    Container::add(m_layeredPane, index, 0);
    if (0 != m_contentPane) {
        m_layeredPane->add(m_contentPane, 0, &CONTENT_LAYER);
    }
}

}
