/*
 * Holds one selected index, starting at -1, and tells its change listeners once for each real
 * change; setting the same index again is silent.
 */
#include "ui/singleselectionmodel.h"

#include "util/ref.h"

namespace ui {

SingleSelectionModel::SingleSelectionModel()
    : m_selectedIndex(-1)
{
}

SingleSelectionModel::~SingleSelectionModel()
{
}

int SingleSelectionModel::getSelectedIndex() const
{
    return m_selectedIndex;
}

bool SingleSelectionModel::isSelected() const
{
    // Any negative index counts as no selection, not only -1.
    return m_selectedIndex >= 0;
}

void SingleSelectionModel::setSelectedIndex(int index)
{
    if (index == m_selectedIndex) {
        return;
    }
    m_selectedIndex = index;
    notifyChangeEvent();
}

void SingleSelectionModel::clearSelection()
{
    // Goes through setSelectedIndex, so clearing an empty selection sends no event.
    setSelectedIndex(-1);
}

void SingleSelectionModel::addChangeListener(ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void SingleSelectionModel::removeChangeListener(const ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

void SingleSelectionModel::notifyChangeEvent()
{
    const util::Ref<SingleSelectionModel> self = util::retained(this);
    ChangeEvent event(this);
    m_changeListeners.notify(&ChangeListener::stateChanged, event);
}

}
