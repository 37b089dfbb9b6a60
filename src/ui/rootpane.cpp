#include "ui/rootpane.h"

namespace ui {

RootPane::RootPane()
    : Container(0)
{
}

RootPane::~RootPane()
{
}

}
