// What the back end sends to GL, recorded at the GL entry points: batching,
// arcs, and shapes cut at the 4096-vertex limit.
#include "support/glrecorder.h"
#include "support/glsurface.h"

#include "ui/bufferedimage.h"
#include "ui/primitivestream.h"
#include "util/ref.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using qorvtest::GlRecorder;
using qorvtest::RecordedBatch;
using qorvtest::RecordedVertex;
using qorvtest::GlSurface;

bool same_place(const RecordedVertex& a, const RecordedVertex& b)
{
    return a.x == b.x && a.y == b.y;
}

// Colour travels with each vertex, so changing it between the two rectangles does not cut the
// batch.
TEST(PrimitiveStream, RectanglesOfDifferentColoursShareOneBatch)
{
    GlSurface surface(20, 20);
    surface.withContext([&surface] {
        ui::OglGraphics& g = surface.graphics();
        GlRecorder recorder;
        g.setColor(ui::Color(1.0f, 0.0f, 0.0f, 1.0f));
        g.fillRect(0, 0, 5, 5);
        g.setColor(ui::Color(0.0f, 0.0f, 1.0f, 0.5f));
        g.fillRect(5, 5, 5, 5);
        // Unchanged state cuts nothing.
        g.setBlendFactors(ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
        g.setClipEnabled(false);
        g.setColorMask(true, true, true, true);
        g.setColorModulateEnabled(false);
        g.setLineWidth(1.0f);
        g.setLineSmoothingEnabled(true);
        g.setClipBounds(0, 0, 0, 0);
        // Nothing has reached GL yet: the setters above repeat the state the graphics already
        // hold, so both quads are still waiting in one batch.
        EXPECT_TRUE(recorder.batches().empty());
        g.flush();
        ASSERT_EQ(1u, recorder.batches().size());
        const RecordedBatch& batch = recorder.batches()[0];
        EXPECT_EQ(static_cast<unsigned>(GL_QUADS), batch.mode);
        // Two quads of four vertices each. Vertex 6 is a corner of the second quad at 5 + 5 = 10
        // on both axes, and vertex 7 carries that quad's 0.5 alpha.
        ASSERT_EQ(8u, batch.vertices.size());
        EXPECT_EQ(1.0f, batch.vertices[0].color[0]);
        EXPECT_EQ(0.5f, batch.vertices[7].color[3]);
        EXPECT_EQ(10, batch.vertices[6].x);
        EXPECT_EQ(10, batch.vertices[6].y);
        EXPECT_FALSE(batch.vertices[0].textured);
    });
}

TEST(PrimitiveStream, StateAndPrimitiveChangesSendTheBatch)
{
    GlSurface surface(20, 20);
    surface.withContext([&surface] {
        ui::OglGraphics& g = surface.graphics();
        GlRecorder recorder;
        g.fillRect(0, 0, 5, 5);
        g.setBlendFactors(ui::BLEND_FACTOR_ONE, ui::BLEND_FACTOR_ZERO);
        // A real change of blend factors sends the pending quad at once.
        EXPECT_EQ(1u, recorder.batches().size());
        g.fillRect(0, 0, 5, 5);
        g.setColor(ui::Color(0.0f, 1.0f, 0.0f, 1.0f));
        g.drawLine(0, 0, 5, 5);
        // The colour change alone sends nothing, but the line needs GL_LINES, so the second
        // rectangle's quad goes out as its own batch.
        ASSERT_EQ(2u, recorder.batches().size());
        EXPECT_EQ(static_cast<unsigned>(GL_QUADS), recorder.batches()[1].mode);
        g.drawLine(5, 5, 9, 0);
        g.setClipEnabled(true);
        // Both lines share one GL_LINES batch of two vertices each, and switching clipping on
        // sends it.
        ASSERT_EQ(3u, recorder.batches().size());
        EXPECT_EQ(static_cast<unsigned>(GL_LINES), recorder.batches()[2].mode);
        EXPECT_EQ(4u, recorder.batches()[2].vertices.size());
    });
}

TEST(PrimitiveStream, PolylinesArePairsAndOnePointIsNothing)
{
    GlSurface surface(20, 20);
    surface.withContext([&surface] {
        ui::OglGraphics& g = surface.graphics();
        const int xs[] = {1, 2, 3};
        const int ys[] = {4, 5, 6};
        GlRecorder recorder;
        g.drawPolyline(xs, ys, 1);
        EXPECT_TRUE(recorder.batches().empty());
        // Three points make two segments, so the middle point (2, 5) appears twice: 1-2, 2-3.
        g.drawPolyline(xs, ys, 3);
        ASSERT_EQ(1u, recorder.batches().size());
        const std::vector<RecordedVertex>& v = recorder.batches()[0].vertices;
        ASSERT_EQ(4u, v.size());
        EXPECT_TRUE(v[0].x == 1 && v[1].x == 2 && v[2].x == 2 && v[3].x == 3);
    });
}

TEST(PrimitiveStream, ArcPointsStepAboutHalfAPixel)
{
    GlSurface surface(200, 200);
    surface.withContext([&surface] {
        ui::OglGraphics& g = surface.graphics();
        GlRecorder recorder;
        g.drawArc(100, 100, 10, 10, 0, 90);
        ASSERT_EQ(1u, recorder.batches().size());
        const RecordedBatch& arc = recorder.batches()[0];
        EXPECT_EQ(static_cast<unsigned>(GL_LINE_STRIP), arc.mode);
        // The step is the angle whose sine is 1 / (2 * 10), about 2.866 degrees, so a point on the
        // radius-10 arc moves about half a pixel each step.
        const double step = std::asin(1.0 / 20.0) * 180.0 / M_PI;
        // 32 points at whole multiples of the step. The next multiple, 32 * 2.866 = 91.7, passes
        // 90, so the points stop at about 88.8 degrees.
        ASSERT_EQ(32u, arc.vertices.size());
        for (unsigned i = 0; i < 32; ++i) {
            const double angle = i * step * M_PI / 180.0;
            EXPECT_EQ(std::lround(100 + 10 * std::cos(angle)), arc.vertices[i].x) << i;
            // y subtracts the sine because screen y grows downward, so increasing angles climb
            // from (110, 100).
            EXPECT_EQ(std::lround(100 - 10 * std::sin(angle)), arc.vertices[i].y) << i;
        }
        EXPECT_EQ(110, arc.vertices[0].x);
        EXPECT_EQ(100, arc.vertices[0].y);
        EXPECT_LT(31 * step, 89.0);

        recorder.clear();
        g.fillArc(50, 50, 20, 10, 0, 360);
        g.fillArc(50, 50, 20, 10, 0, 359);
        ASSERT_EQ(2u, recorder.batches().size());
        // A full 360-degree fill is a polygon of rim points only, starting at 50 + 20 = 70.
        EXPECT_EQ(static_cast<unsigned>(GL_POLYGON), recorder.batches()[0].mode);
        EXPECT_EQ(70, recorder.batches()[0].vertices[0].x);
        // A partial fill is a fan that begins at the centre (50, 50), followed by the rim point at
        // x = 70.
        EXPECT_EQ(static_cast<unsigned>(GL_TRIANGLE_FAN), recorder.batches()[1].mode);
        EXPECT_EQ(50, recorder.batches()[1].vertices[0].x);
        EXPECT_EQ(50, recorder.batches()[1].vertices[0].y);
        EXPECT_EQ(70, recorder.batches()[1].vertices[1].x);

        // A zero radius: the single first point, after the centre.
        recorder.clear();
        g.fillArc(50, 50, 0, 10, 30, 90);
        ASSERT_EQ(1u, recorder.batches().size());
        EXPECT_EQ(2u, recorder.batches()[0].vertices.size());
    });
}

// A shape beyond 4096 vertices goes out in pieces; each next piece repeats
// what it joins to, so the pieces draw the whole shape.
TEST(PrimitiveStream, ShapesCutAtTheLimitJoin)
{
    // Radius 400 gives a step of asin(1/800), far more than 4096 rim points for a full turn. The
    // 5000-point polygon also exceeds the limit, so every case below splits into two pieces.
    GlSurface surface(20, 20);
    std::vector<int> xs(5000);
    std::vector<int> ys(5000);
    for (int i = 0; i < 5000; ++i) {
        xs[i] = i;
        ys[i] = i % 7;
    }
    struct Case {
        const char* name;
        std::function<void(ui::OglGraphics&)> draw;
        unsigned int mode;
    };
    const Case cases[] = {
        {"filled circle", [](ui::OglGraphics& g) { g.fillOval(500, 500, 400, 400); }, GL_POLYGON},
        {"filled pie", [](ui::OglGraphics& g) { g.fillArc(500, 500, 400, 400, 0, 359); }, GL_TRIANGLE_FAN},
        {"circle outline", [](ui::OglGraphics& g) { g.drawOval(500, 500, 400, 400); }, GL_LINE_STRIP},
        {"polygon outline", [&xs, &ys](ui::OglGraphics& g) { g.drawPolygon(xs.data(), ys.data(), 5000); },
         GL_LINE_STRIP},
    };
    for (const Case& c : cases) {
        surface.withContext([&surface, &c] {
            GlRecorder recorder;
            c.draw(surface.graphics());
            const std::vector<RecordedBatch>& b = recorder.batches();
            ASSERT_EQ(2u, b.size()) << c.name;
            ASSERT_EQ(4096u, b[0].vertices.size()) << c.name;
            EXPECT_EQ(c.mode, b[0].mode) << c.name;
            EXPECT_EQ(c.mode, b[1].mode) << c.name;
            const std::vector<RecordedVertex>& first = b[0].vertices;
            const std::vector<RecordedVertex>& second = b[1].vertices;
            // A strip continues from the last vertex already drawn.
            if (GL_LINE_STRIP == c.mode) {
                EXPECT_TRUE(same_place(first.back(), second.front())) << c.name;
            } else {
                EXPECT_TRUE(same_place(first.front(), second[0])) << c.name;
                EXPECT_TRUE(same_place(first.back(), second[1])) << c.name;
            }
        });
    }
    // The outline of a polygon closes at its first point, after all 5000.
    surface.withContext([&surface, &xs, &ys] {
        GlRecorder recorder;
        surface.graphics().drawPolygon(xs.data(), ys.data(), 5000);
        const std::vector<RecordedVertex>& second = recorder.batches().at(1).vertices;
        // The first piece holds points 0 to 4095. The second holds the repeated point 4095, points
        // 4096 to 4999 (904 points), and the closing point 0: 1 + 904 + 1 = 906.
        ASSERT_EQ(5000u - 4096u + 2u, second.size());
        EXPECT_EQ(4999, second[second.size() - 2].x);
        EXPECT_EQ(0, second.back().x);
        EXPECT_EQ(0, second.back().y);
    });
}

TEST(PrimitiveStream, ImagesAddressTheirPixelsThroughTheTextureSize)
{
    const util::Ref<ui::BufferedImage> image = util::adopt(new ui::BufferedImage(100, 30));
    GlSurface surface(20, 20);
    surface.withContext([&surface, &image] {
        GlRecorder recorder;
        surface.graphics().drawImage(image.get(), 0, 0);
        ASSERT_EQ(1u, recorder.batches().size());
        const std::vector<RecordedVertex>& v = recorder.batches()[0].vertices;
        ASSERT_EQ(4u, v.size());
        // A 100 by 30 image is addressed through a 128 by 32 texture, so its right and bottom
        // edges fall at 100/128 and 30/32 rather than at 1.
        const float s[4] = {0.0f, 100.0f / 128, 100.0f / 128, 0.0f};
        const float t[4] = {0.0f, 0.0f, 30.0f / 32, 30.0f / 32};
        // The corners go top-left, top-right, bottom-right, bottom-left, as the s and t tables
        // show.
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(v[i].textured);
            EXPECT_EQ(s[i], v[i].texCoord[0]) << i;
            EXPECT_EQ(t[i], v[i].texCoord[1]) << i;
        }
    });
}

TEST(PrimitiveStream, TexelCoordinatesAreTakenAtThreeEighths)
{
    GlSurface surface(20, 20);
    surface.withContext([] {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        {
            ui::PrimitiveStream stream;
            GlRecorder recorder;
            stream.setTexture(texture);
            stream.setOrigin(10, 20);
            stream.begin(ui::PRIMITIVE_TYPE_QUADS);
            for (int i = 0; i < 4; ++i) {
                // Every vertex gets texel (3, 4), and vertex i is placed at (i, i) before the
                // origin is added.
                stream.addVertex(i, i, 3, 4);
            }
            stream.flush();
            // The texture is detached only after the flush, so the batch is sent while still bound
            // to it.
            stream.setTexture(0);
            ASSERT_EQ(1u, recorder.batches().size());
            const RecordedVertex& v = recorder.batches()[0].vertices[3];
            // Texel coordinates gain three eighths: 3 + 0.375 and 4 + 0.375.
            EXPECT_EQ(3.375f, v.texCoord[0]);
            EXPECT_EQ(4.375f, v.texCoord[1]);
            // The origin (10, 20) shifts vertex 3 from (3, 3) to (13, 23).
            EXPECT_EQ(13, v.x);
            EXPECT_EQ(23, v.y);
        }
        glDeleteTextures(1, &texture);
    });
}

TEST(PrimitiveStream, TheTableOfPrimitives)
{
    struct Case {
        ui::PrimitiveType type;
        unsigned int mode;
        unsigned int vertices;
    };
    // Lines take two vertices per primitive and quads four. Each vertex of a loop, strip, polygon
    // or fan counts on its own.
    const Case cases[] = {
        {ui::PRIMITIVE_TYPE_LINES, GL_LINES, 2},         {ui::PRIMITIVE_TYPE_LINE_LOOP, GL_LINE_LOOP, 1},
        {ui::PRIMITIVE_TYPE_LINE_STRIP, GL_LINE_STRIP, 1}, {ui::PRIMITIVE_TYPE_POLYGON, GL_POLYGON, 1},
        {ui::PRIMITIVE_TYPE_QUADS, GL_QUADS, 4},         {ui::PRIMITIVE_TYPE_TRIANGLE_FAN, GL_TRIANGLE_FAN, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mode, ui::PrimitiveStream::getGlPrimitiveType(c.type)) << c.type;
        EXPECT_EQ(c.vertices, ui::PrimitiveStream::getVertexCount(c.type)) << c.type;
    }
}

}
