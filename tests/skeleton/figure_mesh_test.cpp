/*
 * Checks how a posed Skeleton becomes triangles. updateWorldTransform places the bones, build
 * turns the slots' attachments into coloured vertices grouped in batches, and draw hands the
 * batches to a Canvas. Shapes are mostly judged by area and position, so another tessellation can
 * pass too. The last test covers reuse: a build with unchanged input keeps the earlier vertices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/skeleton/figure_mesh.h"
#include "tests/skeleton/test_figures.h"

using namespace seven;

namespace {
// Sum of triangle areas: a shape-independent way to check tessellation.
float area(const std::vector<Vertex>& v, std::size_t from, std::size_t to) {
    float a = 0.0f;
    for (std::size_t i = from; i + 2 < to; i += 3) {
        Vec2 p = v[i].pos, q = v[i + 1].pos, r = v[i + 2].pos;
        // Half the cross product of two edges; (0,0), (2,0), (0,1) gives 1. The sign is dropped so
        // winding does not matter, and overlapping triangles add area instead of cancelling out.
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

class RecordingCanvas : public Canvas {
  public:
    // triangles sums both paths, so a mesh drawn once to the world and once to the screen counts
    // twice.
    int worldCalls = 0, screenCalls = 0, triangles = 0;
    void worldTriangles(const Vertex*, int count, TextureId) override {
        ++worldCalls;
        triangles += count / 3;
    }
    void screenTriangles(const Vertex*, int count, TextureId) override {
        ++screenCalls;
        triangles += count / 3;
    }
    void screenText(const std::string&, Vec2, float, Color, TextAlign) override {}
    float textWidth(const std::string&, float) override { return 0.0f; }
};
} // namespace

TEST(FigureMesh, DrawsSlotsInOrderMovedByTheirBones) {
    auto d = testfig::data();
    Skeleton sk(d);
    sk.setSkin("hero/head");
    sk.updateWorldTransform({5.0f, 0.0f}, {1.0f, 1.0f});
    FigureMesh mesh;
    mesh.build(sk);
    ASSERT_EQ(mesh.batchCount(), 1u);
    const auto& v = mesh.begin()->vertices;
    // Body (default skin rect) first: its centre is the torso at (5, 1).
    const Attachment* body = d->defaultSkin->attachment(d->findSlot("body"), "body");
    // Body and head lie back to back in one batch, so the length of the body's own piece tells
    // where the head starts.
    std::size_t bodyVerts = body->pieces[0].vertices.size();
    float cx = 0.0f, cy = 0.0f;
    for (std::size_t i = 0; i < bodyVerts; ++i) {
        cx += v[i].pos.x;
        cy += v[i].pos.y;
    }
    EXPECT_NEAR(cx / bodyVerts, 5.0f, 1e-4f);
    EXPECT_NEAR(cy / bodyVerts, 1.0f, 1e-4f);
    EXPECT_NEAR(area(v, 0, bodyVerts), 0.4f * 0.6f, 1e-4f);
    // The head comes after, tinted by its slot colour (half-transparent red).
    const Vertex& head = v[bodyVerts];
    EXPECT_FLOAT_EQ(head.color.g, 0.0f);
    EXPECT_NEAR(head.color.a, 128 / 255.0f, 1e-4f);
    // A circle of radius 0.25 has area 0.196; the 5% margin allows for straight edges in place of
    // the curve.
    EXPECT_NEAR(area(v, bodyVerts, v.size()), 3.14159f * 0.25f * 0.25f, 0.05f * 3.14159f * 0.25f * 0.25f);
}

TEST(FigureMesh, OvercolorBlendsTowardItsColourByItsAlpha) {
    auto d = testfig::data();
    Skeleton sk(d);
    sk.updateWorldTransform();
    struct Case {
        Color over;
        Color expected; // of the body fill #336699
    };
    const Color body = Color::hex(0x336699);
    // Red, green and blue move toward the overcolour by its alpha. The fill is (0.2, 0.4, 0.6), so
    // half red gives (0.6, 0.2, 0.3).
    const Case cases[] = {
        {{1, 1, 1, 0}, body},
        {{1, 1, 1, 1}, {1, 1, 1, 1}},
        {{1, 0, 0, 0.5f}, {lerp(body.r, 1, 0.5f), body.g * 0.5f, body.b * 0.5f, 1}},
    };
    for (const Case& c : cases) {
        FigureMesh mesh;
        mesh.build(sk, Color{}, c.over);
        const Color got = mesh.begin()->vertices[0].color;
        EXPECT_NEAR(got.r, c.expected.r, 1e-4f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-4f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-4f);
        EXPECT_FLOAT_EQ(got.a, 1.0f) << "alpha is kept";
    }
}

TEST(FigureMesh, ConcavePolygonCoversItsArea) {
    Attachment a;
    Shape l;
    l.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; // an L of area 3
    a.shapes.push_back(l);
    a.build();
    ASSERT_EQ(a.pieces.size(), 1u);
    EXPECT_NEAR(area(a.pieces[0].vertices, 0, a.pieces[0].vertices.size()), 3.0f, 1e-4f);
    std::reverse(a.shapes[0].points.begin(), a.shapes[0].points.end()); // clockwise too
    // pieces is made from shapes by build, so the reversed points need a second call. The outline
    // now starts at (0, 2), from where a plain fan would spill into the notch and measure 4
    // instead of 3.
    a.build();
    EXPECT_NEAR(area(a.pieces[0].vertices, 0, a.pieces[0].vertices.size()), 3.0f, 1e-4f);
}

TEST(FigureMesh, RegionsGetTheirOwnBatchAndDrawInScreenOrWorld) {
    auto d = parseSkeletonData(nlohmann::json::parse(R"({
        "bones": [{"name": "root"}],
        "slots": [{"name": "a", "bone": "root", "attachment": "a"}, {"name": "b", "bone": "root", "attachment": "b"},
                  {"name": "c", "bone": "root", "attachment": "c"}],
        "skins": {"default": {"a": {"a": {"type": "ellipse"}}, "b": {"b": {"type": "region", "path": "x.png"}},
                              "c": {"c": {"type": "rect"}}}}})"),
                               "test/regions");
    Skeleton sk(d);
    sk.updateWorldTransform();
    FigureMesh mesh;
    mesh.build(sk);
    // a and c are both untextured, but b's image is drawn between them, so merging them would
    // break the slot order.
    ASSERT_EQ(mesh.batchCount(), 3u);
    EXPECT_EQ((mesh.begin() + 1)->texture, "x.png");
    EXPECT_EQ((mesh.begin() + 1)->vertices.size(), 6u);
    RecordingCanvas canvas;
    mesh.draw(canvas, false);
    EXPECT_EQ(canvas.worldCalls, 3);
    mesh.draw(canvas, true);
    EXPECT_EQ(canvas.screenCalls, 3);
    EXPECT_EQ(canvas.triangles, 2 * mesh.triangleCount());
}

TEST(FigureMesh, KeepsItsTrianglesUntilSomethingItReadsChanges) {
    auto d = testfig::data();
    Skeleton sk(d);
    sk.setSkin("hero/head");
    FigureMesh mesh;
    auto build = [&](Vec2 at = {5.0f, 0.0f}, Color tint = Color{}) {
        sk.updateWorldTransform(at, {1.0f, 1.0f});
        mesh.build(sk, tint);
    };
    build();
    EXPECT_FALSE(mesh.reused());
    // A copy, so the comparison does not depend on what the next build does to the mesh's own
    // list.
    const std::vector<Vertex> first = mesh.begin()->vertices;
    build();
    EXPECT_TRUE(mesh.reused());
    ASSERT_EQ(mesh.begin()->vertices.size(), first.size());
    EXPECT_EQ(mesh.begin()->vertices[0].pos.x, first[0].pos.x);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const int head = d->findSlot("head");
    // The changes run in order on one skeleton. After the first, each builds at x = 6 as well, so
    // the move itself is not what forces the rebuild. The tint comes last, since going back to the
    // default colour would force one and hide the effect of the next change.
    const std::vector<Change> changes = {
        {"figure moved",
         [&] {
             build({6.0f, 0.0f});
         }},
        {"bone turned",
         [&] {
             sk.bones()[1].pose.rotation += 10.0f;
             build({6.0f, 0.0f});
         }},
        {"slot colour",
         [&] {
             sk.slots()[static_cast<std::size_t>(head)].color.a = 1.0f;
             build({6.0f, 0.0f});
         }},
        {"attachment hidden",
         [&] {
             sk.slots()[static_cast<std::size_t>(head)].attachmentName.clear();
             build({6.0f, 0.0f});
         }},
        {"skin set again",
         [&] {
             // The same skin name as before still has to count as a change.
             sk.setSkin("hero/head");
             build({6.0f, 0.0f});
         }},
        {"tint",
         [&] {
             build({6.0f, 0.0f}, Color{1, 0, 0, 1});
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_FALSE(mesh.reused());
        // The next build with nothing changed keeps what this one made.
        const std::size_t n = mesh.begin() == mesh.end() ? 0 : mesh.begin()->vertices.size();
        // Must repeat the tint the change used, or the colour alone would force a rebuild.
        // Wrapping the word in a string compares text rather than addresses.
        mesh.build(sk, c.what == std::string("tint") ? Color{1, 0, 0, 1} : Color{});
        EXPECT_TRUE(mesh.reused());
        EXPECT_EQ(mesh.begin() == mesh.end() ? 0 : mesh.begin()->vertices.size(), n);
    }
}
