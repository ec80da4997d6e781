// Whole frames through the GL renderer at 1280×720 (quality "Good" unless given), set against a
// bare clear + swap of the same window: an empty frame (one camera clearing to the sky), a
// menu-like scene, and six car-like meshes with shadows at each quality level. The game's own
// scenes are measured by tools/bench.sh through the game's --stats.
// Each iteration ends with glFinish, so the time includes the GPU's work (Mesa's llvmpipe on CI).
// Draw calls and triangles per frame are reported as counters.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/gl/gl_renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

#if defined(TS_HAVE_CAR_MESHES)
#include "assets/meshes/car_body.h"
#include "assets/meshes/car_model.h"
#include "assets/meshes/mesh_convert.h"
#include "assets/meshes/wheel_mesh.h"
#endif

namespace ts {
namespace {

// Builds small scenes in code and times whole engine frames drawn through the GL renderer into one
// hidden window. EnsureContext opens that window once for the whole run, and the benchmarks share
// it. RunFrames does the rest for a given scene function: it makes an engine and a renderer, joins
// them, boots the scene, warms up and then times frame, GPU wait and swap. The scene functions put
// together meshes from Box and CarMesh with materials from Lit, matching materials to submeshes by
// their order.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Null until EnsureContext has run. The timed loops swap this window, so they may start only after
// it has returned true.
SDL_Window* g_window = nullptr;

bool EnsureContext() {
    // The static runs the setup on the first call only, and a failure is remembered too: later
    // benchmarks skip at once instead of trying again.
    static bool ok = [] {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        // SDL reads these attributes when the window and context are created, so they must be set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        g_window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Creating the context also makes it current on this thread, which the GL calls in the
        // benchmarks rely on.
        return g_window && SDL_GL_CreateContext(g_window);
    }();
    return ok;
}

// Triangles clockwise seen from outside, as the engine's meshes are.
void AddFace(std::vector<uint32_t>& tris, const std::vector<glm::vec3>& v, uint32_t a, uint32_t b, uint32_t c,
             const glm::vec3& centre) {
    const glm::vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
    // A normal that points back towards the centre means the corners run the wrong way, and
    // swapping two of them turns the triangle round. With the centre at the origin, (0,0,1),
    // (1,0,1), (0,1,1) gives the normal (0,0,1) and stays; the reverse order gives (0,0,-1) and is
    // swapped. This works only for shapes that bulge outward around the centre.
    if (glm::dot(n, (v[a] + v[b] + v[c]) / 3.f - centre) < 0.f) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
}

// Each of the six faces has four vertices of its own, 24 in all, because a corner shared between
// faces could hold only one normal and the edges would shade as if rounded.
Mesh Box(glm::vec3 size) {
    std::vector<glm::vec3> v, n;
    std::vector<uint32_t> tris;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float s : {-1.f, 1.f}) {
            // The other two axes follow in a cycle: for a = 1 the normal is Y, u is Z and w is X.
            const glm::vec3 normal = axes[a] * s, u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
            const uint32_t base = static_cast<uint32_t>(v.size());
            for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                // The sum is a corner of a cube reaching from -1 to 1, so half the size scales it:
                // a width of 1.8 gives x = ±0.9.
                v.push_back((normal + u * c.x + w * c.y) * size * 0.5f);
                n.push_back(normal);
            }
            AddFace(tris, v, base, base + 1, base + 2, glm::vec3(0.f));
            AddFace(tris, v, base, base + 2, base + 3, glm::vec3(0.f));
        }
    Mesh m("Box");
    m.SetVertices(v);
    m.SetNormals(n);
    m.SetUv(std::vector<glm::vec2>(v.size(), glm::vec2(0.f)));
    m.SetTriangles(tris);
    return m;
}

#if defined(TS_HAVE_CAR_MESHES)
// The game's own car `index`: paint, glass and trim with tyres, the three submeshes the scenes
// draw with three materials.
std::shared_ptr<Mesh> CarMesh(int index = 0) {
    // The remainder lets a scene ask for more cars than there are models; the index must not be
    // negative.
    const CarModel& model = CarModelAt(index % CarCount());
    const CarBodyMeshes body = BuildCarBody(BodyLoft(model));
    // Interior and tyres are appended to this one part, so they are drawn with the trim's
    // material.
    MeshData trim = body.trim;
    trim.Append(body.interior);
    const MeshData tyre = MakeTyre(model.wheel_radius, model.wheel_width);
    const auto wheels = WheelPositions(model);
    for (int i = 0; i < 4; ++i) {
        // Left-hand wheels (negative x) face outward when mirrored.
        const MeshData placed = wheels[i].x < 0.f ? MirroredX(tyre) : tyre;
        trim.Append(placed, TranslateRotateScale(wheels[i]));
    }
    // This order fixes the submeshes as paint, glass, trim. The scenes list their three materials
    // in the same order, so both must change together.
    const MeshData* parts[] = {&body.paint, &body.glass, &trim};
    return ToMesh("Car", parts);
}
#else
Mesh Sphere(float radius, int segments, int rings) {
    std::vector<glm::vec3> v, n;
    std::vector<uint32_t> tris;
    // Both loops include their end value. The last column repeats the positions of the first, so
    // each row has segments + 1 vertices.
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float phi = 3.14159265f * r / rings, theta = 6.2831853f * s / segments;
            const glm::vec3 d(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            v.push_back(d * radius);
            n.push_back(d);
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // b is the vertex straight below a, one row further on: with 48 segments, r = 1 and s
            // = 2 give a = 51 and b = 100.
            const uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
            // At the poles a whole row falls on one point, so one triangle of each quad would have
            // no area. Leaving those out gives 2 × segments × (rings - 1) triangles, which is 2208
            // for 48 by 24.
            if (r > 0) AddFace(tris, v, a, b, a + 1, glm::vec3(0.f));
            if (r < rings - 1) AddFace(tris, v, a + 1, b, b + 1, glm::vec3(0.f));
        }
    Mesh m("Sphere");
    m.SetVertices(v);
    m.SetNormals(n);
    m.SetUv(std::vector<glm::vec2>(v.size(), glm::vec2(0.f)));
    m.SetTriangles(tris);
    return m;
}

// A car stand-in: rounded-ish body (a squashed sphere over a box), cabin, four wheels; three
// submeshes for paint, glass and tyres, about 4,000 triangles.
std::shared_ptr<Mesh> CarMesh(int = 0) {
    const Mesh body = Box({1.8f, 0.6f, 4.2f});
    const Mesh shell = Sphere(1.f, 48, 24);
    const Mesh cabin = Box({1.5f, 0.5f, 2.f});
    const Mesh wheel = Sphere(0.33f, 24, 12);
    // The instances point to the meshes above and do not own them, so those meshes must live until
    // the Combine calls are done.
    std::vector<CombineInstance> parts = {
        {&body, glm::translate(glm::mat4(1.f), {0.f, 0.5f, 0.f})},
        {&shell, glm::scale(glm::translate(glm::mat4(1.f), {0.f, 0.75f, 0.f}), {0.9f, 0.3f, 2.1f})},
        {&cabin, glm::translate(glm::mat4(1.f), {0.f, 1.05f, -0.3f})},
    };
    // The first two parts, box and shell, become the paint; the third, the cabin, becomes the
    // glass. The order of the list above matters.
    Mesh paint = Mesh::Combine(std::span<const CombineInstance>(parts.data(), 2));
    Mesh glass = Mesh::Combine(std::span<const CombineInstance>(parts.data() + 2, 1));
    std::vector<CombineInstance> wheels;
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.3f, 1.3f})
            wheels.push_back(
                {&wheel, glm::scale(glm::translate(glm::mat4(1.f), {x, 0.33f, z}), {0.6f, 1.f, 1.f})});
    Mesh tyres = Mesh::Combine(wheels);
    std::vector<CombineInstance> all = {{&paint}, {&glass}, {&tyres}};
    // Passing false keeps the three meshes as separate submeshes, so each can have its own
    // material.
    auto car = std::make_shared<Mesh>(Mesh::Combine(all, false));
    car->name = "Car";
    return car;
}

#endif

// Each call makes a new material. Callers that want several objects to share one must keep the
// pointer, as SixCarsScene does for its tyres.
std::shared_ptr<Material> Lit(Color color, float gloss, float metal) {
    auto m = std::make_shared<Material>(shaders::kStandard);
    m->SetColor(color);
    m->SetFloat(props::kGlossiness, gloss);
    m->SetFloat(props::kMetallic, metal);
    return m;
}

GameObject& AddMesh(Scene& s, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials,
                    glm::vec3 position) {
    GameObject& go = s.CreateObject("Mesh");
    go.transform().SetPosition(position);
    go.AddComponent<MeshFilter>().mesh = std::move(mesh);
    go.AddComponent<MeshRenderer>().materials = std::move(materials);
    return go;
}

Camera& AddCamera(Scene& s, glm::vec3 position, glm::vec3 target) {
    GameObject& go = s.CreateObject("Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition(position);
    go.transform().LookAt(target);
    return go.AddComponent<Camera>();
}

void AddSun(Scene& s) {
    GameObject& go = s.CreateObject("Sun");
    // The sun is not moved from its starting place, so at the origin this target point doubles as
    // the direction of the light: down, and towards +X and +Z.
    go.transform().LookAt(glm::normalize(glm::vec3(0.4f, -0.7f, 0.5f)));
    Light& sun = go.AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.shadows = LightShadows::Soft;
}

// With nothing to draw, this frame shows the fixed cost of the engine and renderer, to be
// subtracted when reading the other scenes.
void EmptyScene(Scene& s) {
    AddCamera(s, {0.f, 1.f, -5.f}, {0.f, 1.f, 0.f});
}

// The main menu: a backdrop with a car behind a row of panels and buttons drawn as sprites, a
// title in 3D text.
void MenuScene(Scene& s) {
    AddCamera(s, {0.f, 1.5f, -7.f}, {0.f, 0.8f, 0.f});
    AddSun(s);
    // The slab is 0.1 thick, so lowering its centre by 0.05 puts its top at y = 0, where the
    // wheels stand.
    AddMesh(s, std::make_shared<Mesh>(Box({30.f, 0.1f, 30.f})), {Lit({0.3f, 0.3f, 0.32f, 1.f}, 0.2f, 0.f)},
            {0.f, -0.05f, 0.f});
    auto glass = std::make_shared<Material>(shaders::kGlass);
    glass->SetColor({0.2f, 0.25f, 0.3f, 0.4f});
    AddMesh(s, CarMesh(),
            {Lit({0.8f, 0.1f, 0.1f, 1.f}, 0.85f, 0.3f), glass, Lit({0.05f, 0.05f, 0.05f, 1.f}, 0.1f, 0.f)},
            {0.f, 0.f, 0.f});
    for (int i = 0; i < 8; ++i) {
        GameObject& go = s.CreateObject("Button");
        // Two rows of four: i = 5 falls in column 1 of row 1, at x = -1 and y = 1.7. At z = -3 the
        // buttons stand between the camera and the car.
        go.transform().SetPosition({-3.f + (i % 4) * 2.f, 2.5f - (i / 4) * 0.8f, -3.f});
        auto& sprite = go.AddComponent<SpriteRenderer>();
        sprite.size = {1.8f, 0.6f};
        sprite.color = {0.1f, 0.2f, 0.4f, 0.85f};
        sprite.sortingOrder = i;
    }
    GameObject& title = s.CreateObject("Title");
    title.transform().SetPosition({0.f, 3.4f, -3.f});
    auto& text = title.AddComponent<TextMesh>();
    text.text = "TORQUE STREET";
    text.characterSize = 0.6f;
}

void SixCarsScene(Scene& s) {
    AddCamera(s, {0.f, 4.f, -10.f}, {0.f, 0.5f, 2.f});
    AddSun(s);
    AddMesh(s, std::make_shared<Mesh>(Box({60.f, 0.1f, 60.f})), {Lit({0.35f, 0.35f, 0.37f, 1.f}, 0.2f, 0.f)},
            {0.f, -0.05f, 0.f});
    auto glass = std::make_shared<Material>(shaders::kGlass);
    glass->SetColor({0.2f, 0.25f, 0.3f, 0.4f});
    auto tyre = Lit({0.05f, 0.05f, 0.05f, 1.f}, 0.1f, 0.f);
    for (int i = 0; i < 6; ++i) {
        // Each car has its own paint while glass and tyres are shared, so the scene has six paint
        // materials to switch between.
        auto paint = Lit({0.2f + 0.13f * i, 0.3f, 0.9f - 0.12f * i, 1.f}, 0.85f, 0.4f);
        // Three cars across and two rows deep, by whole-number division: i = 4 stands at x = 0, z
        // = 6.
        AddMesh(s, CarMesh(i), {paint, glass, tyre}, {-5.f + (i % 3) * 5.f, 0.f, (i / 3) * 6.f});
    }
}

void RunFrames(benchmark::State& state, const std::function<void(Scene&)>& build, int quality = 3) {
    // This comes before the renderer is made, since that needs a current GL context.
    if (!EnsureContext()) {
        state.SkipWithError("no OpenGL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    EngineConfig config;
    config.width = kWidth;
    config.height = kHeight;
    // A fixed seed keeps the engine's random numbers from differing between runs.
    config.seed = 1;
    Engine engine(std::move(config));
    GlRenderer renderer;
    if (!renderer.ok()) {
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    RenderSystem& render = engine.System<RenderSystem>();
    render.quality().SetQualityLevel(quality);
    renderer.Attach(render);
    engine.scenes().Register({"Bench", build});
    engine.Boot("Bench");
    for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60.f);  // uploads happen here, not in the timing
    // Waiting here stops GPU work left from the warm-up frames from being charged to the first
    // timed one.
    glFinish();
    for (auto _ : state) {
        engine.Frame(1.f / 60.f);
        glFinish();
        SDL_GL_SwapWindow(g_window);
    }
    // The draw calls and triangles are read once after the loop, so they are the renderer's latest
    // figures and not a sum over iterations.
    state.counters["draw_calls"] = render.stats().drawCalls;
    state.counters["triangles"] = render.stats().triangles;
    // kIsRate divides the count by the measured time: 500 frames in 2 seconds show as 250.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Detaching happens while engine and renderer both still exist; they are destroyed only when
    // the function returns.
    renderer.Detach();
}

// The floor of any frame: clear colour and depth, wait for the GPU, swap.
void BM_ClearAndSwap(benchmark::State& state) {
    if (!EnsureContext()) {
        state.SkipWithError("no OpenGL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    // An earlier benchmark may have left another framebuffer or viewport set in the shared
    // context, so both are put back to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        glClearColor(0.2f, 0.3f, 0.4f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        SDL_GL_SwapWindow(g_window);
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    RunFrames(state, EmptyScene);
}
void BM_MenuFrame(benchmark::State& state) {
    RunFrames(state, MenuScene);
}
// The argument is the quality level: 0 "Fastest" (no shadows or effects, lights per vertex) to
// 4 "Beautiful" (soft 4096 shadows, 4× multisampling, or the edge filter on software GL).
void BM_SixCarsFrame(benchmark::State& state) {
    RunFrames(state, SixCarsScene, static_cast<int>(state.range(0)));
}

// Real time is used because waiting for the GPU, or for a software renderer's own threads, does
// not show in this thread's CPU time.
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SixCarsFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
