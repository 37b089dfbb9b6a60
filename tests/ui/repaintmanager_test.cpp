// The repaint manager's contract checks; its painting is tested on real
// panels in windows (tests/gl).
#include "ui/repaintmanager.h"

#include <gtest/gtest.h>

namespace {

using RepaintManagerDeathTest = ::testing::Test;

// The ticks exchange frame buffers, which only asynchronous painting has.
TEST_F(RepaintManagerDeathTest, ContractViolations)
{
    ui::RepaintManager manager;
    EXPECT_DEATH(manager.addInvalidComponent(0), "\\(0 != component\\), function addInvalidComponent");
    EXPECT_DEATH(manager.update(), "\\(m_asyncPainting\\), function swapUpdateBuffers");
    EXPECT_DEATH(manager.repaint(), "\\(m_asyncPainting\\), function swapRepaintBuffers");
}

}
