/*
 * Checks the painter's brush, stamps, cursor, car change and capacity limit. Two tests call the
 * rotation and cursor-cutting code directly; the others boot the bench and act through taps or the
 * methods that the screen's controls would call. Results are read in three places: the painter's
 * counters and stamp objects, the pixels of the canvas layer, and the textures on the body and
 * background materials. The half-second waits let the painter's delayed sequences finish before a
 * check.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/png_codec.h"
#include "platform/render/sprite_renderer.h"
#include "tests/garage/livery/painter_scene.h"
#include "garage/rotation_snap.h"

namespace ts {
namespace {

using testing_livery::PainterScene;

// Car 0's livery as read back in bytes: a pixel of this colour has no stamp on it.
constexpr Rgba8 kBlue{0, 0, 255, 255};
// What a stamp leaves when the brush has not been tinted.
constexpr Rgba8 kWhite{255, 255, 255, 255};

// The bands reach 5 degrees to either side of 90, 180 and 270 with their ends excluded: 85 stays
// 85, while 85.1 becomes 90. There is no band at 0 or 360, so 4 and 355 pass through unchanged.
TEST(RotationSnap, SnapsOnlyStrictlyInsideEachQuarterTurnBand) {
    const struct {
        float angle, expected;
    } cases[] = {{84.9f, 84.9f}, {85.f, 85.f},    {85.1f, 90.f},   {94.9f, 90.f},   {95.f, 95.f},
                 {175.f, 175.f}, {180.5f, 180.f}, {184.9f, 180.f}, {265.1f, 270.f}, {275.f, 275.f},
                 {0.f, 0.f},     {4.f, 4.f},      {355.f, 355.f},  {360.f, 360.f}};
    for (const auto& c : cases) EXPECT_EQ(livery::SnapRotation(c.angle), c.expected) << c.angle;
}

TEST_F(PainterScene, RotationLabelShowsTheSnappedAngleWithADegreeSign) {
    Boot();
    // 88 lies inside the band around 90, so both the stored rotation and the label take the
    // snapped value. The second angle lies just outside and keeps its decimal.
    painter->SetBrushRotation(88.f);
    EXPECT_EQ(painter->rotation, 90.f);
    EXPECT_EQ(rotation_label->text, "90\u00b0");
    painter->SetBrushRotation(84.9f);
    EXPECT_EQ(rotation_label->text, "84.9\u00b0");
}

TEST_F(PainterScene, StartsOnTheCatalogueCarWithTheCanvasOnItsBody) {
    Boot();
    EXPECT_TRUE(painter->mobile);
    EXPECT_EQ(painter->DecalsList.size(), 1000u);
    EXPECT_EQ(painter->mode, Painter_BrushMode::DECAL);
    EXPECT_FALSE(message->gameObject().activeSelf());
    // The canvas is not on the body right after Boot. By now the two have traded places: the body
    // shows the canvas, and the car's own livery has become the background that the canvas is
    // drawn over.
    Seconds(0.5f);
    EXPECT_EQ(bodies[0]->mainTexture(), painter->canvasTexture);
    EXPECT_EQ(painter->baseMaterial->mainTexture(), liveries[0]);
    EXPECT_EQ(LayerAt({0.3f, 0.3f}), kBlue);
}

TEST_F(PainterScene, ZonesMatchOnlyTheirExactNames) {
    Boot();
    // A reference to the live transform, so each check below sees the latest move.
    const Transform& cursor = painter->brushCursor->transform();
    const struct {
        const char* text;
        glm::vec3 position;
        TexturePainter::ActualZone zone;
    } cases[] = {{"Right", painter->RightZone, TexturePainter::ActualZone::right},
                 {"Left", painter->LeftZone, TexturePainter::ActualZone::left},
                 {"Hood", painter->HoodZone, TexturePainter::ActualZone::top},
                 {"Front", painter->FrontZone, TexturePainter::ActualZone::front},
                 {"Back", painter->BackZone, TexturePainter::ActualZone::back}};
    for (const auto& c : cases) {
        painter->BrushZone(c.text);
        EXPECT_EQ(cursor.localPosition(), c.position) << c.text;
        EXPECT_EQ(painter->_zone, c.zone) << c.text;
    }
    // Wrong case, an unknown word, an empty name and a trailing space. The loop above ended on
    // Back, so an ignored name leaves the cursor and the zone there.
    for (const char* other : {"hood", "Roof", "", "Back "}) {
        painter->BrushZone(other);
        EXPECT_EQ(cursor.localPosition(), painter->BackZone) << other;
        EXPECT_EQ(painter->_zone, TexturePainter::ActualZone::back) << other;
    }
}

// The arrows follow the view of the car, not the canvas axes. Left and top match the canvas, right
// is turned by half a turn, and back and front by a quarter in opposite directions. Pressing Right
// therefore moves the stamp by -x on the right side and by +y on the back.
TEST_F(PainterScene, ArrowsNudgeTheCursorAsEachZoneIsSeen) {
    Boot();
    using Z = TexturePainter::ActualZone;
    // Right, Left, Up, Down as (dx, dy) per zone, for a step of 1.
    const struct {
        Z zone;
        glm::vec2 right, left, up, down;
    } cases[] = {{Z::left, {1, 0}, {-1, 0}, {0, 1}, {0, -1}},
                 {Z::top, {1, 0}, {-1, 0}, {0, 1}, {0, -1}},
                 {Z::right, {-1, 0}, {1, 0}, {0, -1}, {0, 1}},
                 {Z::back, {0, 1}, {0, -1}, {-1, 0}, {1, 0}},
                 {Z::front, {0, -1}, {0, 1}, {1, 0}, {-1, 0}}};
    Transform& cursor = painter->brushCursor->transform();
    for (const auto& c : cases) {
        painter->_zone = c.zone;
        TexturePainter& p = *painter;
        const std::pair<std::function<void()>, glm::vec2> moves[] = {
            {[&p] { p.MoveBrushRight(0.5f); }, c.right},
            {[&p] { p.MoveBrushLeft(0.5f); }, c.left},
            {[&p] { p.MoveBrushUp(0.5f); }, c.up},
            {[&p] { p.MoveBrushDown(0.5f); }, c.down}};
        for (const auto& move : moves) {
            // Each move starts again from the centre. The depth of 0.25 must survive it, which
            // shows that the arrows touch x and y alone.
            cursor.SetLocalPosition({0.f, 0.f, 0.25f});
            move.first();
            EXPECT_EQ(cursor.localPosition(), glm::vec3(move.second * 0.5f, 0.25f)) << static_cast<int>(c.zone);
        }
    }
    // A value that matches none of the zones above must leave the cursor where it is.
    painter->_zone = static_cast<Z>(7);
    cursor.SetLocalPosition({0.f, 0.f, 0.f});
    painter->MoveBrushRight(1.f);
    EXPECT_EQ(cursor.localPosition(), glm::vec3(0.f));
}

TEST_F(PainterScene, ArrowPressBlocksTapsForTwoSecondsFromEachPress) {
    Boot();
    painter->_zone = TexturePainter::ActualZone::left;
    painter->MoveBrushUp(0.01f);
    EXPECT_TRUE(painter->moving);
    Seconds(1.5f);
    // The second press comes at 1.5 s. With the tap's three frames and the 0.6 s below, the clock
    // stands at 2.15 s: past the first press's two seconds, but well before 3.5 s, when the
    // second's would end.
    painter->MoveBrushUp(0.01f);
    Tap({0.3f, 0.3f});
    EXPECT_EQ(painter->brushCounter, 0);
    Seconds(0.6f);  // 2 s after the first press: its sequence clears the flag though the second waits
    EXPECT_FALSE(painter->moving);
    Tap({0.3f, 0.3f});
    EXPECT_EQ(painter->brushCounter, 1);
}

TEST_F(PainterScene, TapStampsWhereThePointerHitsTheBodyInTheChosenColour) {
    Boot();
    painter->SetBrushSize(2.f);
    // With green and blue at zero a white decal stamps pure red.
    painter->GreenDecalMaterial(0.f);
    painter->BlueDecalMaterial(0.f);
    Tap({0.3f, 0.25f});
    ASSERT_EQ(painter->brushCounter, 1);
    EXPECT_EQ(LayerAt({0.3f, 0.25f}), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(LayerAt({0.3f, 0.45f}), kBlue);  // a 0.2-wide stamp ends 0.1 from its centre
    GameObject& stamp = *painter->DecalsList[0];
    // Stamps are placed relative to the canvas centre, so the tap at (0.3, 0.25) lands at (-0.2,
    // -0.25).
    EXPECT_NEAR(stamp.transform().localPosition().x, 0.3f - 0.5f, 1e-3f);
    EXPECT_NEAR(stamp.transform().localPosition().y, 0.25f - 0.5f, 1e-3f);
    // The first stamp takes order 0 and the cursor moves up to 1, so the cursor stays above what
    // has been placed.
    EXPECT_EQ(stamp.GetComponent<SpriteRenderer>()->sortingOrder, 0);
    EXPECT_EQ(painter->brushCursor->GetComponent<SpriteRenderer>()->sortingOrder, 1);
}

// The bounds of what the cursor overlay shows, in the body's space (the scene's, here).
Bounds ShownCursor(TexturePainter& painter) {
    // If no mesh is shown, the default bounds are returned, so callers should expect a visible
    // cursor.
    Bounds all;
    bool any = false;
    for (const Mesh* mesh : painter.cursorOverlay().shownMeshes())
        for (const glm::vec3& p : mesh->vertices()) {
            // Starts from the first vertex with no extent. Growing the default bounds instead
            // could pull in a point that is not part of the cursor.
            if (!any) all = Bounds{p, glm::vec3(0.f)};
            all.Encapsulate(p);
            any = true;
        }
    return all;
}

// The cut gives the cursor picture's coordinates where the stamp's pixels will land: on a 2 × 2
// quad spanning texture coordinates 0..1 (world = uv * 2 - 1), the picture's corner (u, v) must
// sit where the compositor would draw that corner of the stamp.
TEST(CursorPatch, PictureCoordinatesFollowTheStampsPlacement) {
    const std::shared_ptr<Mesh> quad = testing_livery::Quad({-1.f, -1.f}, {1.f, 1.f}, 0.f, {0.f, 0.f}, {1.f, 1.f});
    const int submeshes[] = {0};
    const PaintedTriangles painted(*quad, submeshes);
    // Centre and half height of the view, matching the bench's canvas camera.
    const CanvasView view{{0.f, 0.f}, 0.5f};  // canvas space = uv - 0.5
    struct Case {
        const char* what;
        float rotation;
        bool flip_x;
        glm::vec2 corner00;  // world x, y of the picture's (0, 0)
    };
    // The stamp's centre is world (0, 0.2) and its half size 0.1 of the canvas, or 0.2 in the
    // world, so the plain corner is (-0.2, 0). A counterclockwise quarter turn carries the offset
    // (-0.2, -0.2) to (0.2, -0.2), which gives (0.2, 0). Mirroring in x arrives at the same point.
    for (const Case& c : {Case{"plain", 0.f, false, {-0.2f, 0.0f}}, Case{"quarter turn", 90.f, false, {0.2f, 0.0f}},
                          Case{"mirrored", 0.f, true, {0.2f, 0.0f}}}) {
        CanvasSprite cursor;
        cursor.position = {0.f, 0.1f};  // uv (0.5, 0.6): world (0, 0.2)
        cursor.size = {0.2f, 0.2f};
        cursor.rotation = c.rotation;
        cursor.flipX = c.flip_x;
        const CursorPatch patch = CutCursorPatch(*quad, painted, cursor, view, 1.f, 0.01f);
        ASSERT_FALSE(patch.empty()) << c.what;
        bool found = false;
        for (size_t i = 0; i < patch.uv.size(); ++i) {
            const glm::vec3 p = patch.positions[i];
            // The patch is cut at the picture's edge, so no vertex may carry a coordinate outside
            // 0..1 beyond rounding.
            EXPECT_GE(patch.uv[i].x, -1e-4f) << c.what;
            EXPECT_LE(patch.uv[i].x, 1.f + 1e-4f) << c.what;
            // The sign is left open, as the direction depends on the quad's winding. Only the
            // distance of the lift matters here.
            EXPECT_NEAR(std::abs(p.z), 0.01f, 1e-5f) << c.what << ": lifted along the normal";
            if (glm::length(patch.uv[i]) < 1e-4f) {
                found = true;
                EXPECT_NEAR(p.x, c.corner00.x, 1e-4f) << c.what;
                EXPECT_NEAR(p.y, c.corner00.y, 1e-4f) << c.what;
            }
        }
        // Without this the position checks above could be skipped silently when no vertex has the
        // coordinate (0, 0).
        EXPECT_TRUE(found) << c.what << ": the picture's corner is a vertex of the cut";
    }
    // The canvas reaches from -0.5 to 0.5, so x 3 cannot touch the body.
    CanvasSprite away;
    away.position = {3.f, 0.f};
    EXPECT_TRUE(CutCursorPatch(*quad, painted, away, view, 1.f, 0.01f).empty()) << "off the body";
    // A stamp squeezed to zero width covers nothing, and the cut must return an empty patch for
    // it.
    CanvasSprite flat;
    flat.scale = {0.f, 1.f};
    EXPECT_TRUE(CutCursorPatch(*quad, painted, flat, view, 1.f, 0.01f).empty()) << "no size";
}

TEST_F(PainterScene, CursorShowsOverTheBodyWhereThePointerIsWithoutTouchingTheCanvas) {
    Boot();
    painter->SetBrushSize(2.f);  // 0.2 of the livery across: 0.4 of the 2-unit body
    Hover(ScreenOf({0.3f, 0.7f}));
    Bounds shown = ShownCursor(*painter);
    EXPECT_NEAR(shown.center.x, 0.3f * 2.f - 1.f, 1e-3f);
    EXPECT_NEAR(shown.center.y, 0.7f * 2.f - 1.f, 1e-3f);
    EXPECT_NEAR(shown.size().x, 0.4f, 1e-3f);
    EXPECT_NEAR(shown.size().y, 0.4f, 1e-3f);
    EXPECT_GT(std::abs(shown.center.z), 0.f) << "lifted off the paint";

    // Moving it changes no canvas pixel: nothing of the livery is drawn or uploaded again.
    const uint64_t canvas_version = painter->canvas().layer().version();
    EXPECT_EQ(LayerAt({0.3f, 0.7f}), kBlue);
    Hover(ScreenOf({0.6f, 0.2f}));
    shown = ShownCursor(*painter);
    EXPECT_NEAR(shown.center.x, 0.6f * 2.f - 1.f, 1e-3f);
    EXPECT_NEAR(shown.center.y, 0.2f * 2.f - 1.f, 1e-3f);
    EXPECT_EQ(painter->canvas().layer().version(), canvas_version);

    // Near the edge only the part over the body shows.
    Hover(ScreenOf({0.95f, 0.5f}));
    shown = ShownCursor(*painter);
    EXPECT_NEAR(shown.max().x, 1.f, 1e-3f);
    // The cursor spans u 0.85 to 1.05 and is cut at 1, so it shows from world x 0.7 to 1.
    EXPECT_NEAR(shown.min().x, 0.85f * 2.f - 1.f, 1e-3f);

    // Drawn as the stamp will look: in the paint's material, its colour times the brush's tint.
    bodies[0]->SetColor(Color{0.5f, 0.25f, 1.f, 1.f});
    painter->RedDecalMaterial(0.5f);
    const Material* look = painter->cursorOverlay().material();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->shader(), bodies[0]->shader());
    EXPECT_TRUE(look->transparent());
    // The body's (0.5, 0.25, 1) times the tint (0.5, 1, 1) gives (0.25, 0.25, 1).
    EXPECT_EQ(look->color(), (Color{0.25f, 0.25f, 1.f, 1.f}));
    EXPECT_EQ(look->mainTexture(), painter->cursorDecal);

    // The overlay is not the cursor object itself, so it has to follow both the object's active
    // state and the painter's enabled state. Both are tried in turn.
    painter->brushCursor->SetActive(false);
    EXPECT_TRUE(painter->cursorOverlay().shownMeshes().empty());
    painter->brushCursor->SetActive(true);
    EXPECT_FALSE(painter->cursorOverlay().shownMeshes().empty());
    painter->SetEnabled(false);
    EXPECT_TRUE(painter->cursorOverlay().shownMeshes().empty()) << "a painter switched off shows no cursor";
}

TEST_F(PainterScene, TapNeedsThePointerOverTheBodyAtThePreviousCursorUpdateToo) {
    Boot();
    // Pointer moved and pressed in the same frame: the cursor had not shown the spot yet.
    engine.input().FeedPointerPosition(ScreenOf({0.3f, 0.3f}));
    // Pointer and button arrive in one frame, so the press meets a cursor update from before the
    // move. Tap avoids this by spending a frame on the hover first.
    engine.input().FeedMouseButton(0, true);
    Frame();
    engine.input().FeedMouseButton(0, false);
    Frame();
    EXPECT_EQ(painter->brushCounter, 0);
    // Off the body, behind the glass, then on the body.
    TapScreen({20.f, 20.f});
    EXPECT_FALSE(painter->ISenabled);
    Tap({0.9f, 0.9f});
    EXPECT_EQ(painter->brushCounter, 0);
    Tap({0.3f, 0.3f});
    EXPECT_TRUE(painter->ISenabled);
    EXPECT_EQ(painter->brushCounter, 1);
}

TEST_F(PainterScene, UndoRemovesStampsNewestFirstAndStopsAtNone) {
    Boot();
    // Undo with nothing placed must not push the counter below zero.
    painter->Undo();
    EXPECT_EQ(painter->brushCounter, 0);
    // The stamps have separate spots, so the pixel at each one tells whether its stamp is still
    // there.
    for (float u : {0.2f, 0.4f, 0.6f}) Tap({u, 0.3f});
    ASSERT_EQ(painter->brushCounter, 3);
    painter->Undo();
    // Runs a frame before the canvas is read, so that the removal has reached the layer.
    Frame();
    EXPECT_EQ(LayerAt({0.6f, 0.3f}), kBlue);
    EXPECT_EQ(LayerAt({0.4f, 0.3f}), kWhite);
    // Two stamps are left, so the third of these calls finds none and must do nothing.
    painter->Undo();
    painter->Undo();
    painter->Undo();
    Frame();
    EXPECT_EQ(painter->brushCounter, 0);
    EXPECT_EQ(LiveStamps(), 0);
    EXPECT_EQ(LayerAt({0.2f, 0.3f}), kBlue);
}

TEST_F(PainterScene, TintSlidersRecolourTheCursorButNotPlacedStamps) {
    Boot();
    Tap({0.3f, 0.3f});
    painter->RedDecalMaterial(0.f);
    EXPECT_EQ(painter->DecalColor, (Color{0.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(painter->brushCursor->GetComponent<SpriteRenderer>()->color, painter->DecalColor);
    // The stamp got its colour when it was placed and does not share it with the cursor, so moving
    // a slider later leaves it white.
    EXPECT_EQ(painter->DecalsList[0]->GetComponent<SpriteRenderer>()->color, colors::kWhite);
}

TEST_F(PainterScene, FlipTwiceRestoresTheCursorAndAFlippedBrushMirrorsTheNextStamp) {
    Boot();
    // Makes the width differ from the default, so that a flip which reset the scale instead of
    // negating it would be noticed.
    painter->SetBrushSizeX(2.f);
    const glm::vec3 before = painter->brushCursor->transform().localScale();
    painter->FlipX();
    EXPECT_EQ(painter->brushCursor->transform().localScale(), glm::vec3(-before.x, before.y, before.z));
    Tap({0.3f, 0.3f});
    // A mirrored brush is a negative x scale, and the stamp takes the sign over from the cursor.
    EXPECT_LT(painter->DecalsList[0]->transform().localScale().x, 0.f);
    painter->FlipX();
    EXPECT_EQ(painter->brushCursor->transform().localScale(), before);
    painter->FlipY();
    EXPECT_LT(painter->brushCursor->transform().localScale().y, 0.f);
}

TEST_F(PainterScene, OutOfRangeDecalIsRefusedAndTheBrushKeepsItsDecal) {
    Boot();
    painter->SetBrushDecal(1);
    // The bench has two decals, so 5 and -1 both fall outside. The refused calls must leave index
    // 1 in place rather than clamp or reset it.
    painter->SetBrushDecal(5);
    painter->SetBrushDecal(-1);
    EXPECT_EQ(painter->decalsIndex, 1);
    Tap({0.3f, 0.3f});
    // Compared by pointer, because both decal textures are plain white.
    EXPECT_EQ(painter->DecalsList[0]->GetComponent<SpriteRenderer>()->texture, painter->decals[1]);
}

TEST_F(PainterScene, ApplyStampsAtTheCursorAboveEveryEarlierStamp) {
    Boot();
    Tap({0.3f, 0.3f});
    // No frame runs between this and ApplyDecals, so the pointer gets no chance to pull the cursor
    // back from the zone.
    painter->BrushZone("Hood");
    painter->RedDecalMaterial(0.f);
    painter->ApplyDecals();
    painter->brushCursor->SetActive(false);
    Frame();
    ASSERT_EQ(painter->brushCounter, 2);
    const glm::vec3 at = painter->DecalsList[1]->transform().localPosition();
    EXPECT_NEAR(at.x, painter->HoodZone.x, 1e-5f);
    EXPECT_NEAR(at.y, painter->HoodZone.y, 1e-5f);
    // The tapped stamp holds order 0, so this one is drawn above it.
    EXPECT_EQ(painter->DecalsList[1]->GetComponent<SpriteRenderer>()->sortingOrder, 1);
    // The zone offset plus 0.5 gives the texture coordinate (0.15, 0.22), and a white decal
    // without red stamps cyan.
    EXPECT_EQ(LayerAt({0.5f - 0.35f, 0.5f - 0.28f}), (Rgba8{0, 255, 255, 255}));
}

TEST_F(PainterScene, ChangingCarRemovesStampsAndShowsTheNewLiveryUnderTheCanvas) {
    Boot();
    Seconds(0.5f);
    Tap({0.3f, 0.3f});
    // Changes only the painter's choice; car 1's object stays hidden. The checks can do without it
    // because they look at the materials.
    painter->SetCarSelected(1);
    Seconds(0.5f);
    EXPECT_EQ(painter->brushCounter, 0);
    EXPECT_EQ(LiveStamps(), 0);
    EXPECT_EQ(painter->baseMaterial->mainTexture(), liveries[1]);
    EXPECT_EQ(bodies[1]->mainTexture(), painter->canvasTexture);
    EXPECT_EQ(bodies[0]->mainTexture(), liveries[0]);  // the car left behind wears its own livery again
}

TEST_F(PainterScene, StartDecalOnACarAlreadyShowingTheCanvasKeepsItsBackground) {
    Boot();
    Seconds(0.5f);
    // The body already shows the canvas here. Taking its current texture as the background again
    // would make the canvas its own background, so the original livery has to be kept.
    painter->StartDecal();
    Seconds(0.5f);
    EXPECT_EQ(painter->baseMaterial->mainTexture(), liveries[0]);
    EXPECT_EQ(LayerAt({0.5f, 0.5f}), kBlue);
}

TEST_F(PainterScene, BlinkDimsTheCursorAndBringsItBack) {
    Boot();
    painter->StartDecal();
    SpriteRenderer& cursor = *painter->brushCursor->GetComponent<SpriteRenderer>();
    // Samples the blink at 0.3, 0.8 and 1.0 s after StartDecal: full, half and full opacity again.
    Seconds(0.3f);
    EXPECT_EQ(cursor.color.a, 1.f);
    Seconds(0.5f);
    EXPECT_EQ(cursor.color.a, 0.5f);
    Seconds(0.2f);
    EXPECT_EQ(cursor.color.a, 1.f);
}

TEST_F(PainterScene, SaveAndLoadTogglesKeepAtMostOneOn) {
    Boot();
    // The bench does not connect the toggles, so the test wires them to the painter as a screen
    // would.
    save_toggle->onValueChanged.AddListener([this](bool on) { painter->OpenSaveSlots(on); });
    load_toggle->onValueChanged.AddListener([this](bool on) { painter->OpenLoadSlots(on); });
    save_toggle->SetIsOn(true);
    load_toggle->SetIsOn(true);
    EXPECT_FALSE(save_toggle->isOn());
    save_toggle->SetIsOn(true);
    EXPECT_FALSE(load_toggle->isOn());
    // Switching one off must not switch the other on: with both off, no slot list is open.
    save_toggle->SetIsOn(false);
    EXPECT_FALSE(load_toggle->isOn());
    EXPECT_FALSE(save_toggle->isOn());
}

TEST_F(PainterScene, CapacityByTapsBakesAndSavesIntoTheWornSlotAndIgnoresTapsMeanwhile) {
    configure = [](TexturePainter& p) { p.MAX_BRUSH_COUNT = 3; };
    Boot();
    // 101 stands for slot 2, which is why the automatic save is expected in Livery_02.png.
    engine.store().WriteInt("0Livery", 101);
    for (float u : {0.2f, 0.4f}) Tap({u, 0.3f});
    Hover(ScreenOf({0.6f, 0.3f}));
    // The third tap is spelled out so that the saving flag can be read right after the press,
    // before the release gets its frame.
    engine.input().FeedMouseButton(0, true);
    Frame();
    engine.input().FeedMouseButton(0, false);
    EXPECT_TRUE(painter->saving);
    EXPECT_FALSE(painter->brushCursor->activeSelf());
    Tap({0.8f, 0.2f});  // ignored: the bake is under way
    EXPECT_EQ(painter->brushCounter, 3);
    Seconds(0.25f);
    EXPECT_EQ(painter->brushCounter, 0);
    EXPECT_EQ(LiveStamps(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "Livery_02.png"));
    // The stamps are gone and the file is written a little before the painter reports the save as
    // finished, so the flag is checked later.
    Seconds(0.1f);
    EXPECT_FALSE(painter->saving);
    // The baked stamps are the background now.
    EXPECT_EQ(LayerAt({0.4f, 0.3f}), kWhite);
    EXPECT_EQ(LayerAt({0.8f, 0.2f}), kBlue);
    EXPECT_EQ(engine.store().ReadInt("0Livery"), 101);
}

TEST_F(PainterScene, CapacityOnAPredefinedLiverySavesIntoTheFirstUnusedSlot) {
    configure = [](TexturePainter& p) { p.MAX_BRUSH_COUNT = 1; };
    Boot();
    std::filesystem::create_directories(folder);
    // Occupies slot 0. The car has no stored choice, so the save must look for a free slot and
    // take 1, which is stored as 100.
    ASSERT_TRUE(SavePngFileAtomic(folder / "Livery_00.png", Texture(4, 4, colors::kWhite)));
    Tap({0.3f, 0.3f});
    Seconds(1.f);
    EXPECT_TRUE(std::filesystem::exists(folder / "Livery_01.png"));
    // A minus sign in a name would mean that a negative slot number was used to build the path.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find('-'), std::string::npos) << entry.path();
    EXPECT_EQ(engine.store().ReadInt("0Livery"), 100);
}

TEST_F(PainterScene, ApplyAtCapacityBakesInsteadOfOverflowing) {
    configure = [](TexturePainter& p) { p.MAX_BRUSH_COUNT = 2; };
    Boot();
    painter->BrushZone("Left");
    painter->ApplyDecals();
    painter->ApplyDecals();
    // The third call comes when both places are taken. It must not add a stamp: the count stays at
    // 2 until the bake clears it.
    painter->ApplyDecals();
    EXPECT_EQ(painter->brushCounter, 2);
    EXPECT_TRUE(painter->saving);
    Seconds(0.5f);
    EXPECT_EQ(painter->brushCounter, 0);
    EXPECT_FALSE(painter->saving);
}

}  // namespace
}  // namespace ts
