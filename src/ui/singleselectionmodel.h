#ifndef UI_SINGLESELECTIONMODEL_H
#define UI_SINGLESELECTIONMODEL_H

#include "ui/listeners.h"
#include "util/listenerlist.h"
#include "util/refcount.h"

namespace ui {

// One selected index, -1 for none, shared by the tabbed pane and the popup
// menu (and by scripts). Any index is stored as given: the model does not
// know how many items its owner has. Every real change is one change event.
// Main thread only.
class SingleSelectionModel : public util::RefCount {
public:
    SingleSelectionModel();
    ~SingleSelectionModel() override;

    int getSelectedIndex() const;
    bool isSelected() const;
    void setSelectedIndex(int index);
    void clearSelection();

    void addChangeListener(ChangeListener* listener);
    void removeChangeListener(const ChangeListener* listener);
    // The model stays alive until every listener has been told, even when
    // one of them drops the last reference to it.
    void notifyChangeEvent();

private:
    util::ListenerList<ChangeListener> m_changeListeners;
    int m_selectedIndex;
};

}

#endif
