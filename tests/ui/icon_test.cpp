/*
 * Tests that an ImageIcon takes its size from its image, paints it with a single unscaled
 * drawImage at the given position, keeps the image alive until the icon itself is released, and
 * stops the process when built without an image.
 */
#include "support/blankimage.h"
#include "support/recordinggraphics.h"

#include "ui/imageicon.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvtest::BlankImage;
using qorvtest::RecordingGraphics;

TEST(ImageIcon, IsItsImageAtItsOwnSizeDrawnUnscaled)
{
    const util::Ref<BlankImage> image = util::adopt(new BlankImage(16, 8));
    const util::Ref<ui::Icon> icon = util::adopt<ui::Icon>(new ui::ImageIcon(image.get()));
    EXPECT_EQ(16, icon->getWidth());
    EXPECT_EQ(8, icon->getHeight());
    RecordingGraphics g(RecordingGraphics::EVERY_CALL);
    icon->paint(g, 3, -4);
    EXPECT_EQ(std::vector<std::string>({"drawImage3[16x8] 3,-4"}), g.calls);
}

TEST(ImageIcon, HoldsItsImageForItsWholeLife)
{
    bool deleted = false;
    util::Ref<BlankImage> image = util::adopt(new BlankImage(2, 2, &deleted));
    util::Ref<ui::ImageIcon> icon = util::adopt(new ui::ImageIcon(image.get()));
    // Both the test's Ref and the icon count once, so resetting the test's Ref alone leaves the
    // image alive.
    EXPECT_EQ(2, image->getRefCount());
    image.reset();
    EXPECT_FALSE(deleted);
    // Releasing the icon drops the last reference, which deletes the image and sets the flag.
    icon.reset();
    EXPECT_TRUE(deleted);
}

TEST(ImageIconDeathTest, NeedsAnImage)
{
    EXPECT_DEATH(ui::ImageIcon(nullptr), "\\(0 != image\\), function ImageIcon");
}

}
