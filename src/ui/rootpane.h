#ifndef UI_ROOTPANE_H
#define UI_ROOTPANE_H

#include "ui/container.h"

namespace ui {

// The fixed upper structure of a native panel's tree. For now an empty
// container: its panes come with the widgets.
class RootPane : public Container {
public:
    RootPane();
    ~RootPane() override;
};

}

#endif
