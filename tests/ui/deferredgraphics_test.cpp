/*
 * Checks the recorder that turns graphics calls into a packed byte list and plays them back on
 * another graphics object. Calls go into DeferredGraphics, which tracks state for its getters and
 * appends a command only when that state changes. run replays the list onto a RecordingGraphics
 * that writes one string per call, and replay gathers those strings for comparison. The at helper
 * reads raw values out of the list to pin down its byte layout. Other tests check that recorded
 * images stay alive until the list is reset or the recorder is destroyed.
 */
#include "ui/deferredgraphics.h"
#include "ui/gradient.h"
#include "ui/image.h"
#include "util/ref.h"

#include "support/blankimage.h"
#include "support/recordinggraphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using qorvtest::BlankImage;
using qorvtest::RecordingGraphics;
using ui::DeferredGraphics;

// Runs the recording into a fresh target on each call, so calling it twice also shows that run
// leaves the list as it was.
std::vector<std::string> replay(const DeferredGraphics& recorder)
{
    RecordingGraphics target(RecordingGraphics::EVERY_CALL);
    recorder.run(target);
    return target.calls;
}

// The bytes of the list from an offset, as values of the given types.
template <typename T>
T at(const DeferredGraphics& g, unsigned int offset)
{
    // Uses memcpy rather than a pointer cast, because commands are packed with no padding and a
    // value may start at an odd offset such as 21.
    T value;
    // Reports a failure when the value would reach past the recorded size.
    EXPECT_LE(offset + sizeof(T), g.getCommandsSize());
    memcpy(&value, g.getCommands() + offset, sizeof(T));
    return value;
}

// Every recorded call comes back in order, except setSize, which is left out.
TEST(DeferredGraphicsTest, ReplayReproducesTheCallsTwice)
{
    auto image = util::adopt(new BlankImage(32, 16));
    DeferredGraphics g;
    const int xs[] = {1, 2, 3};
    const int ys[] = {4, 5, 6};
    g.setClipEnabled(true);  // an odd length: what follows is unaligned
    g.drawArc(1, 2, 3, 4, 5, 6);
    g.drawImage(image.get(), 1, 2, 3, 4, 5, 6, 7, 8);
    g.drawLine(1, 2, 3, 4);
    g.drawOval(5, 6, 7, 8);
    g.drawPolygon(xs, ys, 3);
    g.drawPolyline(xs, ys, 2);
    g.drawRect(1, 1, 2, 2);
    g.drawRoundRect(1, 2, 30, 40, 5, 6);
    g.drawString("text", 7, 8);
    g.fillArc(6, 5, 4, 3, 2, 1);
    g.fillOval(8, 7, 6, 5);
    g.fillPolygon(xs, ys, 3);
    g.fillRect(9, 8, 7, 6);
    g.fillRoundRect(10, 20, 30, 40, 2, 3);
    g.flush();
    g.setBlendFactors(ui::BLEND_FACTOR_ONE, ui::BLEND_FACTOR_ZERO);
    g.setClipBounds(ui::Rectangle(1, 2, 3, 4));
    g.setColorMask(true, false, true, false);
    g.setColorModulateEnabled(true);
    g.setFont(ui::Font("Serif", ui::FONT_STYLE_BOLD, 20));
    g.setLineSmoothingEnabled(false);
    g.setLineWidth(2.5f);
    g.setOrigin(10, 20);
    // Comes back as a setPaintPattern whose two colours are both this one.
    g.setColor(ui::Color(0.25f, 0.5f, 0.75f, 1.0f));
    g.setPaintPattern(ui::Gradient(0, 0, ui::Color(1.0f, 0.0f, 0.0f, 1.0f), 10, 0,
                                   ui::Color(0.0f, 0.0f, 1.0f, 1.0f)));
    g.translate(-3, 4);
    g.setSize(100, 100);  // not recorded
    // An empty but non-null string is recorded, unlike the null string in
    // UnchangedStateRecordsNothing.
    g.drawString("", 0, 0);

    const std::vector<std::string> expected = {
        "setClipEnabled 1",
        "drawArc 1,2,3,4,5,6",
        "drawImage[32x16] 1,2,3,4,5,6,7,8",
        "drawLine 1,2,3,4",
        "drawOval 5,6,7,8",
        "drawPolygon 3 (1,4) (2,5) (3,6)",
        "drawPolyline 2 (1,4) (2,5)",
        "drawRect 1,1,2,2",
        "drawRoundRect 1,2,30,40,5,6",
        "drawString \"text\" 7,8",
        "fillArc 6,5,4,3,2,1",
        "fillOval 8,7,6,5",
        "fillPolygon 3 (1,4) (2,5) (3,6)",
        "fillRect 9,8,7,6",
        "fillRoundRect 10,20,30,40,2,3",
        "flush",
        "setBlendFactors 0,3",
        "setClipBounds 1,2,3,4",
        "setColorMask 1,0,1,0",
        "setColorModulateEnabled 1",
        "setFont Serif 1,20",
        "setLineSmoothingEnabled 0",
        "setLineWidth 2.5",
        "setOrigin 10,20",
        "setPaintPattern 0.25/0.5/0.75/1 0.25/0.5/0.75/1",
        "setPaintPattern 1/0/0/1 0/0/1/1",
        "translate -3,4",
        "drawString \"\" 0,0",
    };
    EXPECT_EQ(expected, replay(g));
    // A second run gives the same calls, so replaying neither consumes nor alters the list.
    EXPECT_EQ(expected, replay(g));
}

TEST(DeferredGraphicsTest, StateIsTrackedAndAnsweredByTheGetters)
{
    // Before any call, the getters give the defaults that UnchangedStateRecordsNothing sets again
    // without recording anything.
    DeferredGraphics g;
    EXPECT_EQ(ui::BLEND_FACTOR_SRC_ALPHA, g.getSourceBlendFactor());
    EXPECT_EQ(ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, g.getDestinationBlendFactor());
    EXPECT_TRUE(g.getColorMask()[0] && g.getColorMask()[1] && g.getColorMask()[2] && g.getColorMask()[3]);
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), g.getClipBounds());
    EXPECT_EQ(ui::Font("SansSerif", ui::FONT_STYLE_PLAIN, 12), g.getFont());
    EXPECT_EQ(0.0, g.getOrigin().x);
    EXPECT_EQ(0.0, g.getOrigin().y);
    EXPECT_EQ(1.0f, g.getLineWidth());
    EXPECT_FALSE(g.isClipEnabled());
    EXPECT_FALSE(g.isColorModulateEnabled());
    EXPECT_TRUE(g.isLineSmoothingEnabled());
    EXPECT_EQ(ui::Color(1.0f, 1.0f, 1.0f, 1.0f), g.getColor());

    g.setOrigin(5, 6);
    // translate adds to the origin, so (5, 6) moved by (2, -1) becomes (7, 5).
    g.translate(2, -1);
    EXPECT_EQ(7.0, g.getOrigin().x);
    EXPECT_EQ(5.0, g.getOrigin().y);
    g.setColorMask(false, true, false, true);
    EXPECT_FALSE(g.getColorMask()[0]);
    EXPECT_TRUE(g.getColorMask()[3]);
    g.setColor(ui::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(ui::Color(0.5f, 0.5f, 0.5f, 1.0f), g.getColor());
}

TEST(DeferredGraphicsTest, UnchangedStateRecordsNothing)
{
    DeferredGraphics g;
    // Each setter here repeats the value already held, so none of them appends anything.
    g.setBlendFactors(ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
    g.setClipBounds(0, 0, 0, 0);
    g.setClipEnabled(false);
    g.setColorMask(true, true, true, true);
    g.setColorModulateEnabled(false);
    g.setFont(ui::Font("SansSerif", ui::FONT_STYLE_PLAIN, 12));
    g.setLineSmoothingEnabled(true);
    g.setLineWidth(1.0f);
    g.setOrigin(0, 0);
    g.translate(0, 0);
    g.setSize(640, 480);
    // Calls with nothing to draw record nothing: null arrays with a zero count, and a null string.
    g.drawPolygon(0, 0, 0);
    g.drawPolyline(0, 0, 0);
    g.fillPolygon(0, 0, 0);
    g.drawString(0, 1, 2);
    g.getClipBounds();
    g.getFont();
    g.hitClip(0, 0, 1, 1);
    EXPECT_EQ(0u, g.getCommandsSize());
    EXPECT_TRUE(replay(g).empty());

    // The first setOrigin changes the origin and is recorded; the second repeats it and is not, so
    // one call replays.
    g.setOrigin(3, 4);
    g.setOrigin(3, 4);
    EXPECT_EQ(1u, replay(g).size());
}

TEST(DeferredGraphicsTest, PaintPatternIsRecordedEvenWhenUnchanged)
{
    DeferredGraphics g;
    g.setColor(ui::Color(1.0f, 1.0f, 1.0f, 1.0f));
    // One 4-byte code plus a pointer: white equals the default colour, yet the command is still
    // written.
    ASSERT_EQ(4u + sizeof(void*), g.getCommandsSize());
    EXPECT_EQ(24u, at<unsigned int>(g, 0));
    // The list points at the recorder's own clone, which getPaintPattern gives.
    EXPECT_EQ(&g.getPaintPattern(), at<const ui::PaintPattern*>(g, 4));
}

TEST(DeferredGraphicsTest, NaNLineWidthIsAlwaysRecorded)
{
    DeferredGraphics g;
    // NaN never equals itself, so the unchanged-value check cannot skip the second call and both
    // are recorded.
    g.setLineWidth(std::numeric_limits<float>::quiet_NaN());
    g.setLineWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(2u, replay(g).size());
}

TEST(DeferredGraphicsTest, CommandBytesArePackedWithoutPadding)
{
    DeferredGraphics g;
    // A 4-byte code, then x and y, then the characters with their terminating zero: 4 + 8 + 4 = 16
    // bytes.
    g.drawString("abc", 1, 2);
    ASSERT_EQ(4u + 8u + 4u, g.getCommandsSize());
    EXPECT_EQ(8u, at<unsigned int>(g, 0));
    EXPECT_EQ(1, at<int>(g, 4));
    EXPECT_EQ(2, at<int>(g, 8));
    EXPECT_EQ(0, memcmp("abc", g.getCommands() + 12, 4));

    // A flag takes one byte after its code, so this command ends at 21 and the next one starts
    // unaligned.
    g.setColorModulateEnabled(true);
    ASSERT_EQ(16u + 5u, g.getCommandsSize());
    EXPECT_EQ(19u, at<unsigned int>(g, 16));
    EXPECT_EQ(1, g.getCommands()[20]);

    // Starts at the odd offset 21.
    g.setFont(ui::Font("Mono", ui::FONT_STYLE_ITALIC | ui::FONT_STYLE_UNDERLINE, 9));
    // Code, then size 9 and style 6 as two ints, then "Mono" with its zero: 21 + 4 + 8 + 5 = 38.
    // The replay prints name, style and size, an order that differs from the bytes.
    ASSERT_EQ(21u + 4u + 8u + 5u, g.getCommandsSize());
    EXPECT_EQ(20u, at<unsigned int>(g, 21));
    EXPECT_EQ(9, at<int>(g, 25));
    EXPECT_EQ(6, at<int>(g, 29));
    EXPECT_EQ(0, memcmp("Mono", g.getCommands() + 33, 5));

    // One float after the code, running from 38 to 46.
    g.setLineWidth(0.75f);
    EXPECT_EQ(22u, at<unsigned int>(g, 38));
    EXPECT_EQ(0.75f, at<float>(g, 42));

    const int xs[] = {-1, 7};
    const int ys[] = {3, 9};
    // Code, point count, then all x values followed by all y values rather than pairs: 46 + 4 + 4
    // + 8 + 8 = 70.
    g.fillPolygon(xs, ys, 2);
    EXPECT_EQ(11u, at<unsigned int>(g, 46));
    EXPECT_EQ(2u, at<unsigned int>(g, 50));
    EXPECT_EQ(-1, at<int>(g, 54));
    EXPECT_EQ(7, at<int>(g, 58));
    EXPECT_EQ(3, at<int>(g, 62));
    EXPECT_EQ(9, at<int>(g, 66));
    EXPECT_EQ(70u, g.getCommandsSize());

    const std::vector<std::string> expected = {"drawString \"abc\" 1,2", "setColorModulateEnabled 1",
                                               "setFont Mono 6,9", "setLineWidth 0.75",
                                               "fillPolygon 2 (-1,3) (7,9)"};
    EXPECT_EQ(expected, replay(g));
}

TEST(DeferredGraphicsTest, ClipBoundsAreTrackedExactlyAndRecordedTruncated)
{
    DeferredGraphics g;
    // The bounds are kept as given, in doubles, but written as ints with the fraction dropped:
    // 1.7, 2.2, 3.9 and 4.5 become 1, 2, 3 and 4.
    g.setClipBounds(ui::Rectangle(1.7, 2.2, 3.9, 4.5));
    EXPECT_EQ(ui::Rectangle(1.7, 2.2, 3.9, 4.5), g.getClipBounds());
    ASSERT_EQ(20u, g.getCommandsSize());
    EXPECT_EQ(16u, at<unsigned int>(g, 0));
    EXPECT_EQ(1, at<int>(g, 4));
    EXPECT_EQ(2, at<int>(g, 8));
    EXPECT_EQ(3, at<int>(g, 12));
    EXPECT_EQ(4, at<int>(g, 16));
    // Equal in doubles only when exactly equal.
    g.setClipBounds(1, 2, 3, 4);
    // The stored 1.7, 2.2, 3.9, 4.5 differs from 1, 2, 3, 4 even though both write the same ints,
    // so a second command follows.
    EXPECT_EQ(2u, replay(g).size());
}

TEST(DeferredGraphicsTest, ClipRectWorksInDrawingCoordinates)
{
    DeferredGraphics g;
    g.setOrigin(10, 20);
    // clipRect adds the origin: (1, 2) at origin (10, 20) gives (11, 22).
    g.clipRect(1, 2, 30, 40);
    EXPECT_EQ(ui::Rectangle(11, 22, 30, 40), g.getClipBounds());
    // Clipping off: the rectangle replaces the bounds.
    g.clipRect(0, 0, 5, 5);
    EXPECT_EQ(ui::Rectangle(10, 20, 5, 5), g.getClipBounds());
    g.setClipBounds(0, 0, 100, 100);
    g.setClipEnabled(true);
    // With clipping on, (85, 75) plus the origin is (95, 95) at 20 x 10, which the 0..100 bounds
    // cut to 5 x 5.
    g.clipRect(85, 75, 20, 10);
    EXPECT_EQ(ui::Rectangle(95, 95, 5, 5), g.getClipBounds());
    // hitClip takes its rectangle without the origin: (99, 99, 5, 5) overlaps 95..100, while (0,
    // 0, 95, 95) only reaches the clip's edge and is not a hit.
    EXPECT_TRUE(g.hitClip(99, 99, 5, 5));
    EXPECT_FALSE(g.hitClip(0, 0, 95, 95));

    const std::vector<std::string> expected = {"setOrigin 10,20", "setClipBounds 11,22,30,40",
                                               "setClipBounds 10,20,5,5", "setClipBounds 0,0,100,100",
                                               "setClipEnabled 1", "setClipBounds 95,95,5,5"};
    EXPECT_EQ(expected, replay(g));
}

TEST(DeferredGraphicsTest, ShortDrawImageFormsBecomeTheFullForm)
{
    auto image = util::adopt(new BlankImage(40, 30));
    DeferredGraphics g;
    // A zero width or height draws nothing and records nothing.
    g.drawImage(image.get(), 5, 5, 0, 10);
    g.drawImage(image.get(), 5, 5, 20, 0);
    EXPECT_EQ(0u, g.getCommandsSize());
    // The four-int form becomes destination 5,5 to 25,15 and source 0,0 to 20,10, which is the
    // given width and height.
    g.drawImage(image.get(), 5, 5, 20, 10);
    // The two-int form uses the image's own 40 x 30: destination -1,2 to 39,32, and the whole
    // image as source.
    g.drawImage(image.get(), -1, 2);
    const std::vector<std::string> expected = {"drawImage[40x30] 5,5,25,15,0,0,20,10",
                                               "drawImage[40x30] -1,2,39,32,0,0,40,30"};
    EXPECT_EQ(expected, replay(g));
}

TEST(DeferredGraphicsTest, ImageReferencesStayBalanced)
{
    bool deleted = false;
    auto image = util::adopt(new BlankImage(8, 8, &deleted));
    auto other = util::adopt(new BlankImage(4, 4));
    {
        DeferredGraphics g;
        g.drawImage(image.get(), 0, 0);
        g.drawImage(image.get(), 1, 1);
        g.drawImage(other.get(), 0, 0);
        // The recorder holds one reference per image however many commands use it: two draws raise
        // the count from 1 to 2 only.
        EXPECT_EQ(2, image->getRefCount());
        EXPECT_EQ(2, other->getRefCount());
        // reset drops those references along with the bytes.
        g.reset();
        EXPECT_EQ(1, image->getRefCount());
        EXPECT_EQ(1, other->getRefCount());
        EXPECT_EQ(0u, g.getCommandsSize());

        // The recording keeps an image alive that its owner has let go of.
        g.drawImage(image.get(), 0, 0);
        image.reset();
        EXPECT_FALSE(deleted);
        EXPECT_EQ(std::vector<std::string>{"drawImage[8x8] 0,0,8,8,0,0,8,8"}, replay(g));
    }
    // Destroying the recorder releases the last reference to image, and other is back to its
    // owner's single reference.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(1, other->getRefCount());
}

TEST(DeferredGraphicsTest, ResetKeepsTheStateAndTheMemory)
{
    DeferredGraphics g;
    const ui::Font font("Monospaced", ui::FONT_STYLE_BOLD, 14);
    g.setFont(font);
    g.setColor(ui::Color(0.0f, 1.0f, 0.0f, 1.0f));
    g.setOrigin(4, 4);
    for (int i = 0; i < 100; ++i) {
        g.fillRect(i, i, 1, 1);
    }
    const unsigned char* memory = g.getCommands();
    // reset clears the commands and images but keeps the tracked font and origin; the colour reads
    // white afterwards.
    g.reset();
    EXPECT_EQ(font, g.getFont());
    EXPECT_EQ(4.0, g.getOrigin().x);
    EXPECT_EQ(4.0, g.getOrigin().y);
    EXPECT_EQ(ui::Color(1.0f, 1.0f, 1.0f, 1.0f), g.getColor());
    // These equal the kept state, so they record nothing and the list stays empty.
    g.setFont(font);
    g.setOrigin(4, 4);
    EXPECT_EQ(0u, g.getCommandsSize());
    for (int i = 0; i < 100; ++i) {
        g.fillRect(i, i, 1, 1);
    }
    // The same commands fit in the buffer that reset kept, so the list does not move.
    EXPECT_EQ(memory, g.getCommands());
}

TEST(DeferredGraphicsDeathTest, ContractViolations)
{
    auto image = util::adopt(new BlankImage(8, 8));
    DeferredGraphics g;
    // Each contract check aborts with its condition in the message: a null image, a negative width
    // or height, or a pair of corners given in reverse.
    EXPECT_DEATH(g.drawImage(0, 0, 0), "\\(0 != image\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 0, 0, -1, 5), "\\(width >= 0\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 0, 0, 5, -1), "\\(height >= 0\\)");
    EXPECT_DEATH(g.drawImage(0, 0, 0, 1, 1, 0, 0, 1, 1), "\\(0 != image\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 5, 0, 4, 1, 0, 0, 1, 1), "\\(dx2 >= dx1\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 0, 5, 1, 4, 0, 0, 1, 1), "\\(dy2 >= dy1\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 0, 0, 1, 1, 2, 0, 1, 1), "\\(sx2 >= sx1\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 0, 0, 1, 1, 0, 2, 1, 1), "\\(sy2 >= sy1\\)");
}

}
