// World sprites reach the renderer in draw order and at the right place; the SDL renderer
// rasterises art once per size step, fills the right part of a rectangle and draws text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/locale/Localization.h"
#include "platform/render/Camera.h"
#include "platform/render/EstimatedTextMetrics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "support/TempFolderName.h"
#include "support/TestAssets.h"

namespace {

using engine::Color;
using engine::FillMethod;
using engine::Rect;
using engine::SpriteDraw;
using engine::Vec2;
using engine::Vec3;

// Keeps each sprite draw in the order received and paints nothing. The list grows from frame to
// frame, so a test that renders twice must clear it in between.
class RecordingRenderer : public engine::Renderer {
public:
    std::vector<SpriteDraw> sprites;
    Color cleared = Color::clear();
    int frames = 0;

    void beginFrame(Color clear) override { cleared = clear; }
    void drawSprite(const SpriteDraw& draw) override { sprites.push_back(draw); }
    void drawText(const engine::TextDraw&) override {}
    void endFrame() override { ++frames; }
    bool saveScreenshot(const std::string&) override { return false; }
    Color readPixel(int, int) override { return Color::clear(); }
    Vec2 outputSize() const override { return {1920, 1080}; }

    // Draws carry only sprite ids; the names come from the current engine's library, so that
    // engine must still be alive.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& s : sprites) out.push_back(engine::SpriteLibrary::nameOf(s.sprite));
        return out;
    }
};

// A 1920 x 1080 screen under a camera at the origin that sees 10 units of height: 108 px a unit,
// the world origin at pixel (960, 540).
class SpriteDrawTest : public ::testing::Test {
protected:
    engine::Engine engine{std::make_unique<engine::HeadlessBackend>(Vec2{1920, 1080}), test::checkoutAssets()};
    // Refers into the engine, so it has to be declared after it.
    engine::RenderSystem& system = engine.render();
    RecordingRenderer renderer;

    // Registers a scene that creates the camera and then the given content, and loads it at once,
    // so the objects exist when this returns. The odd background colour shows that the clear
    // colour comes from the camera.
    void build(const std::function<void()>& content) {
        engine.scenes().registerScene("Sprites", [content](engine::Scene&) {
            auto& cam = engine::createGameObject("Main Camera");
            cam.setTag("MainCamera");
            cam.transform().setPosition({0, 0, -10});
            cam.addComponent<engine::Camera>().backgroundColor = {10, 20, 30, 255};
            content();
        });
        engine.scenes().loadSceneNow("Sprites");
    }

    // Size and pivot are set over what the library returned, so the expected positions don't
    // depend on the real art.
    static engine::SpriteRenderer& sprite(const std::string& name, Vec3 at, int order = 0, Vec2 size = {2, 1},
                                          Vec2 pivot = {0.5f, 0.5f}) {
        auto& o = engine::createGameObject(name);
        o.transform().setPosition(at);
        auto& r = o.addComponent<engine::SpriteRenderer>();
        r.sprite = engine::SpriteLibrary::get(name);
        r.sprite.size = size;
        r.sprite.pivot = pivot;
        r.sortingOrder = order;
        return r;
    }

    void render() { system.render(engine.scenes(), renderer); }
};

// The sprites are created out of draw order. Sorting order wins over depth: "front" lies furthest
// away and still comes last, "back" lies nearest and still comes first. Among equal orders, z 10
// is further from the camera at z -10 than z 0. "near" and "nearToo" tie on both and keep the
// order they were made in.
TEST_F(SpriteDrawTest, DrawsBySortingOrderThenFurthestFirstThenCreationOrder) {
    build([] {
        sprite("front", {0, 0, 50}, 1);
        sprite("far", {0, 0, 10});
        sprite("near", {0, 0, 0});
        sprite("nearToo", {0, 0, 0});
        sprite("back", {0, 0, -5}, -1);
    });
    render();
    EXPECT_EQ(renderer.names(), (std::vector<std::string>{"back", "far", "near", "nearToo", "front"}));
    EXPECT_EQ(renderer.cleared, (Color{10, 20, 30, 255}));
    EXPECT_EQ(renderer.frames, 1);

    // Switched off and on again, a sprite keeps its place among equals.
    auto* near = engine.scenes().activeScene().find("near")->getComponent<engine::SpriteRenderer>();
    // If switching on again queued the sprite as a new one, "near" would move behind "nearToo".
    near->setEnabled(false);
    near->setEnabled(true);
    renderer.sprites.clear();
    render();
    EXPECT_EQ(renderer.names(), (std::vector<std::string>{"back", "far", "near", "nearToo", "front"}));
}

// Cameras and sprite names belong to the engine that is current. Building the second engine makes
// it current, and its end at the close of the block must bring back the first with its camera and
// library unchanged.
TEST(RenderSystemTest, EachEngineHasItsOwnCamerasAndSprites) {
    const auto assets = std::filesystem::temp_directory_path() / ("kw-engines-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "art");
    std::ofstream(assets / "art" / "manifest.json") << R"({"sprites": {"only_here": {"file": "x.svg"}}})";
    engine::Engine first{std::make_unique<engine::HeadlessBackend>(), test::checkoutAssets()};
    auto& camera = engine::createGameObject("Camera").addComponent<engine::Camera>();
    // An id taken before the second engine exists must still mean the same sprite after that
    // engine is gone.
    const engine::SpriteId firstTank = engine::SpriteLibrary::get("unit_tank").id;
    {
        engine::EngineOptions options;
        options.assetDir = assets.string();
        engine::Engine second{std::make_unique<engine::HeadlessBackend>(), options};
        // The first engine's camera is still alive here, but the second engine must not see it.
        EXPECT_EQ(engine::Camera::main(), nullptr);
        EXPECT_TRUE(engine::SpriteLibrary::has("only_here"));
        EXPECT_FALSE(engine::SpriteLibrary::has("unit_tank"));
        auto& own = engine::createGameObject("Camera").addComponent<engine::Camera>();
        EXPECT_EQ(engine::Camera::main(), &own);
    }
    EXPECT_EQ(engine::Camera::main(), &camera);
    EXPECT_FALSE(engine::SpriteLibrary::has("only_here"));
    EXPECT_TRUE(engine::SpriteLibrary::has(firstTank));
    EXPECT_EQ(engine::SpriteLibrary::nameOf(firstTank), "unit_tank");
    std::filesystem::remove_all(assets);
}

// A renderer that keeps the ground the way the SDL one does: what beginGround..endGround drew is
// what drawGround shows again.
class KeepingRenderer : public RecordingRenderer {
public:
    void beginGround(Color clear) override {
        beginFrame(clear);
        keeping = true;
    }
    void endGround() override { keeping = false; }
    // False until a sprite has been drawn as part of the ground, which tells the render system to
    // draw it. From then on it stays true, so a repaint in a later frame is the render system's
    // own decision.
    bool drawGround() override { return kept; }
    void drawSprite(const SpriteDraw& draw) override {
        RecordingRenderer::drawSprite(draw);
        if (keeping) kept = true;
    }
    bool keeping = false;
    bool kept = false;
};

// "cell" with order 0 ends up in the ground and "unit" with order 10 above it. Each frame's list
// shows whether the ground was drawn again: "cell" appears only when its colour or the camera has
// changed since the frame before.
TEST_F(SpriteDrawTest, TheGroundIsDrawnAgainOnlyWhenItChanges) {
    KeepingRenderer keeper;
    build([] {
        sprite("cell", {0, 0, 5});
        sprite("unit", {0, 0, 0}, 10);
    });
    auto frame = [&] {
        keeper.sprites.clear();
        system.render(engine.scenes(), keeper);
        return keeper.names();
    };
    EXPECT_EQ(frame(), (std::vector<std::string>{"cell", "unit"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"unit"})) << "an unchanged ground is copied, not drawn";
    engine.scenes().activeScene().find("cell")->getComponent<engine::SpriteRenderer>()->color = {255, 0, 0, 255};
    EXPECT_EQ(frame(), (std::vector<std::string>{"cell", "unit"}));
    // The sprites stay where they are, but the ground was kept in screen pixels and no longer fits
    // after the camera moves.
    engine.scenes().activeScene().find("Main Camera")->transform().setPosition({1, 0, -10});
    EXPECT_EQ(frame(), (std::vector<std::string>{"cell", "unit"})) << "a camera move repaints the ground";
    EXPECT_EQ(frame(), (std::vector<std::string>{"unit"}));
}

// Half the view is 960 / 108, or about 8.9 units, wide and 5 units high. The edges are tested with
// the sprite's own extent, not its centre: "edgeRight" has its centre outside and is still drawn.
// An empty sprite name and a scale of zero leave nothing to draw.
TEST_F(SpriteDrawTest, SkipsWhatIsHiddenOrOutOfView) {
    build([] {
        sprite("shown", {0, 0, 0});
        sprite("inactive", {0, 0, 0}).gameObject().setActive(false);
        sprite("disabled", {0, 0, 0}).setEnabled(false);
        sprite("", {0, 0, 0});
        sprite("beyondRight", {10, 0, 0});                     // x from 9 on; the view ends at 8.9
        sprite("edgeRight", {9.7f, 0, 0});                     // x from 8.7: a sliver shows
        sprite("flatAboveView", {0, 5.9f, 0}, 0, {4, 0.2f});   // y 5.8 to 6; the view ends at 5
        sprite("turnedIntoView", {0, 5.9f, 0}, 0, {4, 0.2f});  // stood upright it reaches down to y 3.9
        sprite("zeroScale", {0, 0, 0}).transform().setLocalScale({0, 0, 1});
    });
    // Turning must be part of the visibility test. The same 4 x 0.2 sprite is out of view when
    // flat and reaches into it when upright.
    engine.scenes().activeScene().find("turnedIntoView")->transform().setLocalEulerAngles({0, 0, 90});
    auto& persistent = sprite("persistent", {0, 0, 0});
    // Made last but expected first: among equals, an object kept across scene loads is drawn ahead
    // of the scene's own.
    engine::dontDestroyOnLoad(persistent.gameObject());
    render();
    EXPECT_EQ(renderer.names(), (std::vector<std::string>{"persistent", "shown", "edgeRight", "turnedIntoView"}));
}

// A scene without a camera must still begin and end a frame, or the window would keep showing the
// previous picture.
TEST_F(SpriteDrawTest, NoCameraClearsBlackAndDrawsNoSprite) {
    engine.scenes().registerScene("Empty", [](engine::Scene&) { sprite("lonely", {0, 0, 0}); });
    engine.scenes().loadSceneNow("Empty");
    render();
    EXPECT_TRUE(renderer.sprites.empty());
    EXPECT_EQ(renderer.cleared, Color::black());
    EXPECT_EQ(renderer.frames, 1);
}

// One sprite setup and the draw it must lead to. The rotation is counter-clockwise in the world,
// where y points up, and changes sign on the screen, where y points down. The rectangle is the one
// before turning; the renderer turns it about its centre.
struct PlacementCase {
    const char* what;
    Vec2 pivot;
    Vec3 scale;
    float rotation;
    bool flipX;
    Vec2 drawSize;
    Rect dst;
    float screenRotation;
    bool drawnFlipX;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }

class SpritePlacementTest : public SpriteDrawTest, public ::testing::WithParamInterface<PlacementCase> {};

// Reads the recorded draw without painting anything. Positions allow a hundredth of a pixel for
// float rounding, while mirroring and tint must match exactly. A mirror on x must never come out
// as one on y.
TEST_P(SpritePlacementTest, PlacesSizesTurnsAndMirrors) {
    const PlacementCase& c = GetParam();
    build([&c] {
        auto& r = sprite("s", {0, 0, 0}, 0, {2, 1}, c.pivot);
        r.transform().setLocalScale(c.scale);
        r.transform().setLocalEulerAngles({0, 0, c.rotation});
        r.flipX = c.flipX;
        r.drawSize = c.drawSize;
        r.color = {1, 2, 3, 4};
    });
    render();
    ASSERT_EQ(renderer.sprites.size(), 1u);
    const SpriteDraw& d = renderer.sprites[0];
    EXPECT_NEAR(d.dst.x, c.dst.x, 0.01);
    EXPECT_NEAR(d.dst.y, c.dst.y, 0.01);
    EXPECT_NEAR(d.dst.w, c.dst.w, 0.01);
    EXPECT_NEAR(d.dst.h, c.dst.h, 0.01);
    EXPECT_NEAR(d.rotationDegrees, c.screenRotation, 0.01);
    EXPECT_EQ(d.flipX, c.drawnFlipX);
    EXPECT_FALSE(d.flipY);
    EXPECT_EQ(d.tint, (Color{1, 2, 3, 4}));
}

// The 2 x 1 sprite is 216 x 108 pixels. Centred, it starts at 960 - 108 = 852 and 540 - 54 = 486.
// With the pivot at the bottom left it starts at 960 and 540 - 108 = 432, and a mirror about that
// pivot moves it left to 960 - 216 = 744. After the quarter turn the centre lies at pixel (906,
// 432), so the unturned rectangle starts at (798, 378).
INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePlacementTest,
    ::testing::Values(
        PlacementCase{"centred", {0.5f, 0.5f}, {1, 1, 1}, 0, false, {0, 0}, {852, 486, 216, 108}, 0, false},
        PlacementCase{"bottomLeftPivot", {0, 0}, {1, 1, 1}, 0, false, {0, 0}, {960, 432, 216, 108}, 0, false},
        PlacementCase{"scaled", {0, 0}, {2, 3, 1}, 0, false, {0, 0}, {960, 216, 432, 324}, 0, false},
        PlacementCase{"negativeScaleMirrors", {0, 0}, {-1, 1, 1}, 0, false, {0, 0}, {744, 432, 216, 108}, 0, true},
        PlacementCase{"flipMirrors", {0, 0}, {1, 1, 1}, 0, true, {0, 0}, {744, 432, 216, 108}, 0, true},
        PlacementCase{"bothCancel", {0, 0}, {-1, 1, 1}, 0, true, {0, 0}, {960, 432, 216, 108}, 0, false},
        // A quarter turn about the pivot moves the centre from (1, 0.5) to (-0.5, 1).
        PlacementCase{"turnsAboutPivot", {0, 0}, {1, 1, 1}, 90, false, {0, 0}, {798, 378, 216, 108}, -90, false},
        PlacementCase{
            "drawSizeIgnoresScale", {0.5f, 0.5f}, {5, 5, 1}, 0, false, {3, 3}, {798, 378, 324, 324}, 0, false}),
    [](const auto& test) { return std::string(test.param.what); });

// The real SDL renderer, offscreen, on a 200 x 200 output with art from a temporary folder.
class SdlRendererTest : public ::testing::Test {
protected:
    // Pure blue, while the art uses pure red and green, so each source can be read from its own
    // channel after blending.
    static constexpr Color kBackground{0, 0, 255, 255};
    std::filesystem::path assets = std::filesystem::temp_directory_path() / test::tempFolderName("kw-render");
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override {
        // The last argument keeps a driver already chosen in the environment; otherwise the dummy
        // one lets the test run without sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::filesystem::create_directories(assets / "art");
        std::ofstream(assets / "art" / "box.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
            << R"(<rect width="10" height="10" fill="#ff0000"/></svg>)";
        std::ofstream(assets / "art" / "halves.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
            << R"(<rect width="10" height="10" fill="#ff0000"/><rect x="10" width="10" height="10" fill="#00ff00"/></svg>)";
        // "gone" is listed with a file that is never written, so it has an entry but no art.
        std::ofstream(assets / "art" / "manifest.json")
            << R"({"sprites": {"box": {"file": "box.svg", "size": [1, 1], "pivot": [0.5, 0.5]},)"
            << R"( "halves": {"file": "halves.svg", "size": [2, 1], "pivot": [0.5, 0.5]},)"
            << R"( "gone": {"file": "missing.svg", "size": [1, 1], "pivot": [0.5, 0.5]}}})";
        engine::SdlBackendOptions options;
        options.width = options.height = 200;
        options.offscreen = true;
        engine::EngineOptions art;
        art.assetDir = assets.string();
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::SdlBackend>(options), art);
        // Stops here if the manifest was not read, since each later draw would then show the wrong
        // thing for a reason unrelated to the test.
        ASSERT_TRUE(engine::SpriteLibrary::has("box"));
    }

    void TearDown() override {
        // The engine may read art from the folder while it lives, so it ends before the folder is
        // deleted.
        engine.reset();
        std::filesystem::remove_all(assets);
    }

    // The cast holds because SetUp builds the engine with this backend.
    engine::SdlRenderer& renderer() { return static_cast<engine::SdlBackend&>(engine->backend()).sdlRenderer(); }

    // Draws one complete frame. Tests call it several times with the same list, because the
    // renderer picks its pictures by how long a size has been held.
    void frame(const std::vector<SpriteDraw>& draws) {
        renderer().beginFrame(kBackground);
        for (const auto& d : draws) renderer().drawSprite(d);
        renderer().endFrame();
    }

    // Looks up the name in the current library and leaves the other fields at their defaults. An
    // empty name gives a plain rectangle in the tint's colour, which the tests use for dimming and
    // for fills.
    static SpriteDraw box(const std::string& sprite, Rect dst) {
        SpriteDraw d;
        d.sprite = engine::SpriteLibrary::get(sprite).id;
        d.dst = dst;
        return d;
    }
};

// Three nearby sizes, each shown for one frame, must share one rasterisation. A size that stays
// gets a picture of its own in its third frame, and after that nothing more is made however long
// it is held.
TEST_F(SdlRendererTest, PassingSizesShareAStepPictureAndSteadySizesGetTheirOwn) {
    for (float size : {100.0f, 101.0f, 103.5f}) frame({box("box", {0, 0, size, size})});
    EXPECT_EQ(renderer().svgRasterisations(), 1);
    EXPECT_EQ(renderer().readPixel(50, 50), (Color{255, 0, 0, 255}));

    frame({box("box", {0, 0, 190, 190})});
    // Taken after the first frame, because that frame may or may not need a new step picture; the
    // test counts only what comes after it.
    const int afterFirstFrame = renderer().svgRasterisations();
    frame({box("box", {0, 0, 190, 190})});
    frame({box("box", {0, 0, 190, 190})});
    EXPECT_EQ(renderer().svgRasterisations(), afterFirstFrame + 1) << "a size held three frames gets its own picture";
    for (int i = 0; i < 5; ++i) frame({box("box", {0, 0, 190, 190})});
    EXPECT_EQ(renderer().svgRasterisations(), afterFirstFrame + 1);
    EXPECT_EQ(renderer().readPixel(150, 150), (Color{255, 0, 0, 255}));
}

// A picture drawn larger than the whole picture budget (a full-window background on a big
// screen) is kept smaller and drawn scaled, so it and the pictures beside it are made once.
TEST_F(SdlRendererTest, APictureLargerThanTheBudgetIsMadeOnceAndDrawnScaled) {
    // The big box spans -900 to 1100 in both directions and so covers the whole window. The small
    // picture next to it shows whether the large one keeps pushing it out of the cache.
    const std::vector<SpriteDraw> draws{box("box", {-900, -900, 2000, 2000}), box("halves", {0, 150, 100, 50})};
    for (int i = 0; i < 4; ++i) frame(draws);
    // The first four frames may rasterise as sizes settle. If the two pictures evicted each other,
    // the count would go on rising in the five frames after.
    const int settled = renderer().svgRasterisations();
    for (int i = 0; i < 5; ++i) frame(draws);
    EXPECT_EQ(renderer().svgRasterisations(), settled);
    // (100, 50) lies on the big box alone. (75, 175) lies in the right half of the small picture,
    // drawn over it at x 50 to 100.
    EXPECT_EQ(renderer().readPixel(100, 50), (Color{255, 0, 0, 255}));
    EXPECT_EQ(renderer().readPixel(75, 175), (Color{0, 255, 0, 255}));
}

TEST_F(SdlRendererTest, ArtThatCannotBeDrawnShowsMagenta) {
    // One name has an entry whose file is missing, the other has no entry at all. Both must be
    // plainly visible in the game, and neither counts as a rasterisation.
    frame({box("gone", {0, 0, 50, 50}), box("unknown", {100, 100, 50, 50})});
    EXPECT_EQ(renderer().readPixel(25, 25), (Color{255, 0, 255, 255}));
    EXPECT_EQ(renderer().readPixel(125, 125), (Color{255, 0, 255, 255}));
    EXPECT_EQ(renderer().readPixel(75, 75), kBackground);
    EXPECT_EQ(renderer().svgRasterisations(), 0);
}

// Close enough for blending, whose rounding differs between the software renderer's paths.
void expectNear(Color actual, Color expected, const char* where, int tolerance = 2) {
    // Compares the three colour channels and leaves alpha out.
    for (auto [a, e] : {std::pair{actual.r, expected.r}, {actual.g, expected.g}, {actual.b, expected.b}})
        EXPECT_NEAR(a, e, tolerance) << where;
}

TEST_F(SdlRendererTest, SteadyArtIsRasterisedAtTheDrawnSizeWhateverItsProportions) {
    // Twice as wide as the art's proportions: a sharp edge between the halves, not a stretched blur.
    for (int i = 0; i < 3; ++i) frame({box("halves", {0, 0, 100, 20})});
    // The halves meet at x 50, so pixels 49 and 50 must be pure red and pure green. A picture made
    // at another size and stretched would mix the two there. Row 20 is the first below the
    // rectangle.
    EXPECT_EQ(renderer().readPixel(49, 10), (Color{255, 0, 0, 255}));
    EXPECT_EQ(renderer().readPixel(50, 10), (Color{0, 255, 0, 255}));
    EXPECT_EQ(renderer().readPixel(99, 19), (Color{0, 255, 0, 255}));
    EXPECT_EQ(renderer().readPixel(50, 20), kBackground);
}

TEST_F(SdlRendererTest, TintsFadesAndMirrorsLookAsDrawnAndFadingRasterisesNothing) {
    SpriteDraw mirrored = box("halves", {0, 0, 100, 50});
    mirrored.flipX = true;
    SpriteDraw tinted = box("halves", {0, 100, 100, 50});
    tinted.tint = {128, 128, 128, 255};
    SpriteDraw dim = box("", {100, 0, 100, 200});
    // Black at opacity 140 leaves 255 - 140 = 115 of the blue background. The tint of 128 above
    // multiplies the art instead, turning red 255 into 128.
    dim.tint = {0, 0, 0, 140};
    for (int i = 0; i < 3; ++i) frame({mirrored, tinted, dim});
    // Mirrored, the green right half of the art shows on the left.
    EXPECT_EQ(renderer().readPixel(25, 25), (Color{0, 255, 0, 255}));
    EXPECT_EQ(renderer().readPixel(75, 25), (Color{255, 0, 0, 255}));
    expectNear(renderer().readPixel(25, 125), {128, 0, 0, 255}, "tinted");
    expectNear(renderer().readPixel(150, 100), {0, 0, 115, 255}, "dimmed");

    SpriteDraw faded = box("box", {0, 0, 100, 100});
    for (int i = 0; i < 3; ++i) frame({faded});
    // Three steady frames have given this size its own picture, so any later rise in the count
    // must come from the fade.
    const int rasterised = renderer().svgRasterisations();
    // Steps through 21 opacities. At 40 the pixel must be 40 red and 215 blue; a picture cached
    // for each opacity would show in the count after the loop.
    for (int alpha = 40; alpha <= 240; alpha += 10) {
        faded.tint.a = static_cast<std::uint8_t>(alpha);
        frame({faded});
        // Red over blue, at the fade's own opacity: the canvas modulates as it copies.
        const Color expected{static_cast<std::uint8_t>(alpha), 0, static_cast<std::uint8_t>(255 - alpha), 255};
        expectNear(renderer().readPixel(50, 50), expected, "faded");
    }
    EXPECT_EQ(renderer().svgRasterisations(), rasterised) << "a fade draws the picture it has";
}

// Passing sizes copy a step's picture scaled; tints, fades and mirrors apply to the scaled copy,
// off the screen's edges too, without rasterising anything for the look.
TEST_F(SdlRendererTest, ScaledCopiesTintFadeAndMirrorOverEveryEdge) {
    struct Case {
        const char* what;
        Rect dst;
        Color tint;
        bool flipX;
        Vec2 left, right;  // a point in each half of the art, on screen
        Color leftColour, rightColour;
    };
    // In "faded", opacity 100 over blue gives 100 of the art's colour and 155 of blue. The
    // mirrored cases swap which colour is expected on the left. The last two hang over two edges
    // each and are sampled at the window's outermost pixels.
    const Case cases[] = {
        {"scaled", {10, 10, 101, 37}, Color::white(), false, {30, 20}, {90, 40}, {255, 0, 0, 255}, {0, 255, 0, 255}},
        {"mirrored and tinted",
         {10, 60, 93, 41},
         {128, 128, 128, 255},
         true,
         {30, 80},
         {90, 80},
         {0, 128, 0, 255},
         {128, 0, 0, 255}},
        {"faded",
         {10, 120, 77, 31},
         {255, 255, 255, 100},
         false,
         {20, 130},
         {80, 140},
         {100, 0, 155, 255},
         {0, 100, 155, 255}},
        {"off the left and bottom",
         {-40, 150, 101, 67},
         Color::white(),
         false,
         {0, 199},
         {40, 170},
         {255, 0, 0, 255},
         {0, 255, 0, 255}},
        {"off the right and top",
         {120, -20, 97, 61},
         Color::white(),
         true,
         {130, 0},
         {199, 30},
         {0, 255, 0, 255},
         {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SpriteDraw d = box("halves", c.dst);
        d.tint = c.tint;
        d.flipX = c.flipX;
        // Read again for each case, as each has a new size and may add one picture. A tint or
        // mirror that rasterised for itself would add a second.
        const int rasterised = renderer().svgRasterisations();
        frame({d});
        EXPECT_LE(renderer().svgRasterisations(), rasterised + 1) << c.what << ": one picture at the size's step";
        const auto at = [&](Vec2 p) { return renderer().readPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
        expectNear(at(c.left), c.leftColour, c.what);
        expectNear(at(c.right), c.rightColour, c.what);
        // The start is clamped to the window, and x1 and y1 are the first column and row past the
        // rectangle. For the case at 10, 10 sized 101 x 37 the probes are (111, 28), (60, 47) and
        // (9, 28), which must all be background.
        const int x0 = std::max(0, static_cast<int>(c.dst.x)), y0 = std::max(0, static_cast<int>(c.dst.y));
        const int x1 = static_cast<int>(c.dst.x + c.dst.w), y1 = static_cast<int>(c.dst.y + c.dst.h);
        // Checked only where that column lies inside the 200 pixel output. The case that starts at
        // x 120 and is 97 wide ends at 217 and has nothing to probe there.
        if (x1 < 200) {
            EXPECT_EQ(renderer().readPixel(x1, (y0 + std::min(y1, 199)) / 2), kBackground) << c.what;
        }
        if (y1 < 200) {
            EXPECT_EQ(renderer().readPixel((x0 + std::min(x1, 199)) / 2, y1), kBackground) << c.what;
        }
        if (x0 > 0) {
            EXPECT_EQ(renderer().readPixel(x0 - 1, (y0 + std::min(y1, 199)) / 2), kBackground) << c.what;
        }
    }
}

// Blended fills and plain copies are drawn outside SDL on the software renderer: over each border
// only the pixels inside change, and SDL's own draws before and after stay in order.
TEST_F(SdlRendererTest, BlendedDrawsOverEachBorderChangeOnlyThePixelsInside) {
    struct Over {
        Rect dst;
        Vec2 inside, outside;
    };
    // Each rectangle hangs 30 pixels over one border. The inside point is the outermost pixel on
    // that border, where wrong clipping shows first, and the outside point lies 30 pixels beyond
    // the rectangle's visible end.
    const Over overs[] = {{{-30, 50, 100, 100}, {0, 100}, {100, 100}},
                          {{130, 50, 100, 100}, {199, 100}, {100, 100}},
                          {{50, -30, 100, 100}, {100, 0}, {100, 100}},
                          {{50, 130, 100, 100}, {100, 199}, {100, 100}}};
    for (const Over& over : overs) {
        SpriteDraw dim = box("", over.dst);
        dim.tint = {0, 0, 0, 128};
        for (int i = 0; i < 3; ++i) frame({box("box", over.dst), dim});
        const auto at = [&](Vec2 p) { return renderer().readPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
        // Black at opacity 128 leaves 127 of the box's red.
        expectNear(at(over.inside), {127, 0, 0, 255}, "dimmed box", 1);
        EXPECT_EQ(at(over.outside), kBackground);
    }
}

// Mixes turned copies with a blended fill between them. If the fill were carried out late, the
// last box would be darkened; if it came too early, the first box would stay at full red. A square
// turned by 90 or 180 degrees covers the same pixels, so the expected areas stay simple.
TEST_F(SdlRendererTest, BlendedDrawsKeepTheirPlaceAmongSdlDraws) {
    SpriteDraw under = box("box", {0, 0, 100, 100});
    under.rotationDegrees = 90;  // a turned copy: SDL draws it
    SpriteDraw dim = box("", {0, 0, 200, 200});
    dim.tint = {0, 0, 0, 128};
    SpriteDraw over = box("box", {100, 100, 100, 100});
    over.rotationDegrees = 180;
    for (int i = 0; i < 3; ++i) frame({under, dim, over});
    expectNear(renderer().readPixel(50, 50), {127, 0, 0, 255}, "under the dim", 1);
    expectNear(renderer().readPixel(150, 50), {0, 0, 127, 255}, "the dimmed background", 1);
    EXPECT_EQ(renderer().readPixel(150, 150), (Color{255, 0, 0, 255}));
}

// The kept ground is restored each frame only where the frame before drew over it.
TEST_F(SdlRendererTest, TheKeptGroundShowsAgainWhereverTheFrameBeforeDrew) {
    // The ground is blue down to row 149, then red on the left and green on the right, as the 200
    // x 50 picture's halves meet at x 100.
    renderer().beginGround(kBackground);
    renderer().drawSprite(box("halves", {0, 150, 200, 50}));
    renderer().endGround();
    // A turned square reaches beyond its own rectangle at the corners, so restoring just that
    // rectangle would leave red specks.
    SpriteDraw turned = box("box", {100, 130, 60, 60});
    turned.rotationDegrees = 30;
    SpriteDraw dim = box("", {0, 0, 100, 200});
    dim.tint = {0, 0, 0, 200};
    // The second frame draws less than the first, so the areas of the turned box and the dim must
    // be restored. The third draws nothing, so the last box must vanish too and the output must be
    // the ground alone.
    const std::vector<std::vector<SpriteDraw>> frames = {
        {box("box", {10, 140, 40, 40}), turned, dim}, {box("box", {10, 140, 40, 40})}, {}};
    for (const auto& draws : frames) {
        ASSERT_TRUE(renderer().drawGround());
        for (const auto& d : draws) renderer().drawSprite(d);
        renderer().endFrame();
    }
    // Samples every third pixel in both directions, 67 x 67 points, which is close enough to catch
    // a strip or corner left unrestored.
    for (int x = 0; x < 200; x += 3)
        for (int y = 0; y < 200; y += 3) {
            const Color ground = y < 150 ? kBackground : x < 100 ? Color{255, 0, 0, 255} : Color{0, 255, 0, 255};
            ASSERT_EQ(renderer().readPixel(x, y), ground) << x << ", " << y;
        }
}

// What origin means depends on the method, as the cases show: 0 is left and 1 right for
// horizontal, 0 is bottom and 1 top for vertical, and 2 is the top for a full circle.
struct FillCase {
    const char* what;
    FillMethod method;
    float amount;
    int origin;
    bool clockwise;
    std::vector<Vec2> filled;  // points of the 200 x 200 output, y down
    std::vector<Vec2> empty;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }

// Joins the offscreen renderer's fixture with the case table, so each case gets a fresh engine and
// window.
class SdlFillTest : public SdlRendererTest, public ::testing::WithParamInterface<FillCase> {};

// Fills the whole output in one frame with a plain green rectangle and probes single points. They
// lie away from the fill's edge, so rounding at the edge cannot decide a case.
TEST_P(SdlFillTest, FillsThePartTheMethodShows) {
    const FillCase& c = GetParam();
    SpriteDraw d = box("", {0, 0, 200, 200});
    d.tint = {0, 255, 0, 255};
    d.fill = c.method;
    d.fillAmount = c.amount;
    d.fillOrigin = c.origin;
    d.fillClockwise = c.clockwise;
    frame({d});
    for (Vec2 p : c.filled) EXPECT_EQ(renderer().readPixel(int(p.x), int(p.y)), d.tint) << "at " << p.x << "," << p.y;
    for (Vec2 p : c.empty)
        EXPECT_EQ(renderer().readPixel(int(p.x), int(p.y)), kBackground) << "at " << p.x << "," << p.y;
}

// A quarter of 200 pixels is 50, so x 40 is filled from the left and x 60 is not. Half of the 90
// degree sweep covers 45 degrees from the left edge: seen from the bottom-left corner, (20, 30)
// lies about 7 degrees away from it and (180, 180) about 84. Half of the 180 degree sweep covers
// 90 degrees from the right, which takes in (180, 150) at about 32 degrees and leaves out (20,
// 150).
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlFillTest,
    ::testing::Values(
        FillCase{"horizontalFromLeft", FillMethod::Horizontal, 0.25f, 0, true, {{10, 100}, {40, 190}}, {{60, 100}}},
        FillCase{"horizontalFromRight", FillMethod::Horizontal, 0.25f, 1, true, {{190, 10}}, {{140, 10}}},
        FillCase{"verticalFromBottom", FillMethod::Vertical, 0.5f, 0, true, {{100, 150}}, {{100, 50}}},
        FillCase{"verticalFromTop", FillMethod::Vertical, 0.5f, 1, true, {{100, 50}}, {{100, 150}}},
        // Clockwise from the top: the top-right quarter first.
        FillCase{"radial360QuarterFromTop", FillMethod::Radial360, 0.25f, 2, true, {{150, 50}}, {{50, 50}, {150, 150}}},
        FillCase{"radial360ThreeQuartersCounterClockwise",
                 FillMethod::Radial360,
                 0.75f,
                 2,
                 false,
                 {{50, 50}, {50, 150}, {150, 150}},
                 {{150, 50}}},
        FillCase{"radial360Full", FillMethod::Radial360, 1.0f, 0, true, {{5, 5}, {195, 5}, {5, 195}, {195, 195}}, {}},
        // About the bottom-left corner, clockwise from the left edge: the part near the left edge.
        FillCase{"radial90FromBottomLeft", FillMethod::Radial90, 0.5f, 0, true, {{20, 30}}, {{180, 180}}},
        // About the middle of the bottom edge, counter-clockwise from the right.
        FillCase{"radial180FromBottom", FillMethod::Radial180, 0.5f, 0, false, {{180, 150}}, {{20, 150}}}),
    [](const auto& test) { return std::string(test.param.what); });

TEST_F(SdlRendererTest, DrawsTextInsideItsBox) {
    renderer().beginFrame(kBackground);
    engine::TextDraw text;
    text.text = "Fire";
    text.box = {0, 0, 200, 100};
    text.fontSize = 40;
    text.color = Color::white();
    text.align = engine::TextAlign::Left;
    renderer().drawText(text);
    renderer().endFrame();
    // Despite its name, the second counter takes ink anywhere outside the top-left quarter. The
    // left-aligned word must stay within the first 100 columns as well as inside the box's height.
    int inked = 0, below = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (renderer().readPixel(x, y) != kBackground) ++(y < 100 && x < 100 ? inked : below);
    EXPECT_GT(inked, 50);
    EXPECT_EQ(below, 0);
}

// Where the letter's stroke lands depends on the font, so the test looks for the reddest pixel in
// the output. Smoothed edge pixels have less red than the stroke's middle, where opacity 128 gives
// 128 red over 127 blue.
TEST_F(SdlRendererTest, TextTakesItsColourAndOpacity) {
    renderer().beginFrame(kBackground);
    engine::TextDraw text;
    text.text = "I";
    text.box = {0, 0, 200, 200};
    text.fontSize = 120;
    text.color = {255, 0, 0, 128};
    renderer().drawText(text);
    renderer().endFrame();
    Color reddest = kBackground;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (const Color c = renderer().readPixel(x, y); c.r > reddest.r) reddest = c;
    expectNear(reddest, {128, 0, 127, 255}, "the stroke's middle, half red over blue");
}

// The headless layout trusts the estimate: text that fits it must fit the drawing font.
TEST_F(SdlRendererTest, EstimatedTextIsNeverNarrowerOrShorterThanTheFont) {
    // Compares the estimate with the real font on each phrase of each language. The keys come from
    // the English file, and the phrase shown for a key changes with the language set on this
    // object.
    engine::Localization phrases;
    ASSERT_TRUE(phrases.load(std::string(KW_DEFAULT_ASSET_DIR) + "/locale"));
    engine::EstimatedTextMetrics estimate;
    engine::TextMetrics& font = renderer().textMetrics();
    const auto names = nlohmann::json::parse(std::ifstream(std::string(KW_DEFAULT_ASSET_DIR) + "/locale/en.json"));
    ASSERT_FALSE(names.empty());
    for (const std::string& language : engine::Localization::languages()) {
        phrases.setLanguage(language);
        for (const auto& entry : names.items())
            for (const int size : {13, 24, 56})
                for (const bool bold : {false, true}) {
                    const std::string name = entry.key(), line = phrases.get(name);
                    // Checked in one direction only: an estimate that is too wide wastes some
                    // space, while one that is too narrow would let text pass the headless layout
                    // and overflow on screen.
                    EXPECT_GE(estimate.lineWidth(line, size, bold), font.lineWidth(line, size, bold))
                        << language << " " << name << " at " << size << (bold ? " bold" : "");
                }
    }
    // Line height doesn't depend on the text, so it can be checked at every size from 8 to 120,
    // which also catches a size where rounding makes the font taller.
    for (int size = 8; size <= 120; ++size)
        for (const bool bold : {false, true})
            EXPECT_GE(estimate.lineHeight(size, bold), font.lineHeight(size, bold)) << size;
}

}  // namespace
