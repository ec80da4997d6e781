/*
 * Gives the OpenGL tests one context in a hidden window for the whole process, and a new engine
 * and renderer for each test. SetUp makes the context on first use and skips the test where none
 * can be had. A test then calls Boot with a function that builds its scene, often from the mesh,
 * camera and light helpers here, and Render to step frames and read the picture back. The mesh
 * makers share one helper that fixes the winding of their triangles.
 */
#include "gl_fixture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/transform.h"

namespace ts::testing {

namespace {

// Orders each triangle so that it faces away from `inside` (clockwise seen from its front).
void FaceOutwards(const std::vector<glm::vec3>& v, std::vector<uint32_t>& tris, const glm::vec3& inside) {
    // Adding 2 to i instead of taking it from size() avoids unsigned wrap-around on an empty list,
    // and an incomplete last triple is left alone.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const glm::vec3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        // A negative dot product means the normal points towards `inside`; swapping two corners
        // reverses the winding and so turns the triangle round.
        if (glm::dot(n, (a + b + c) / 3.f - inside) < 0.f) std::swap(tris[i + 1], tris[i + 2]);
    }
}

}  // namespace

// Tries once per process and remembers the outcome, so after a failure each later call gives the
// same reason without a retry. `why` may be null; on success it receives an empty string.
bool EnsureGlContext(std::string* why) {
    static bool tried = false;
    static bool ok = false;
    static std::string reason;
    if (!tried) {
        tried = true;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            reason = std::string("SDL video: ") + SDL_GetError();
        } else {
            // SDL reads these attributes when it creates the window and the context, so they have
            // to be set first.
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_Window* window = SDL_CreateWindow("gl tests", 0, 0, GlTest::kWidth, GlTest::kHeight,
                                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!window) {
                reason = std::string("window: ") + SDL_GetError();
            } else if (!SDL_GL_CreateContext(window)) {
                reason = std::string("GL 3.3 context: ") + SDL_GetError();
            } else {
                // SDL_GL_CreateContext also makes the context current on this thread, so GL can be
                // used from here on.
                ok = true;
            }
        }
    }
    if (why) *why = reason;
    return ok;
}

// Six faces with four vertices each, 24 in all. Corners are not shared between faces, because each
// face needs its own normal and its own UV square.
std::shared_ptr<Mesh> BoxMesh(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> tris;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {-1.f, 1.f}) {
            const glm::vec3 normal = axes[a] * sign;
            const glm::vec3 u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
            // Index of the face's first vertex, taken before its four are added: 0, 4, 8 and so
            // on.
            const uint32_t base = static_cast<uint32_t>(v.size());
            const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                // The sum has -1 or 1 on every axis and is scaled by the half size: for size (2,
                // 4, 6) the corner (1, 1) of the +X face lands on (1, 2, 3).
                v.push_back((normal + u * c.x + w * c.y) * h);
                n.push_back(normal);
                uv.push_back(c * 0.5f + 0.5f);
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) tris.push_back(base + i);
        }
    // The same index pattern winds opposite faces in opposite senses, so one of each pair has to
    // be flipped.
    FaceOutwards(v, tris, glm::vec3(0.f));
    auto mesh = std::make_shared<Mesh>("Box");
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetUv(uv);
    mesh->SetTriangles(tris);
    return mesh;
}

std::shared_ptr<Mesh> SphereMesh(float radius, int segments, int rings) {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> tris;
    for (int r = 0; r <= rings; ++r) {
        const float phi = static_cast<float>(M_PI) * r / rings;
        // Runs to `segments` inclusive: the last column repeats the first position but has u = 1,
        // so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.f * static_cast<float>(M_PI) * s / segments;
            const glm::vec3 d(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            v.push_back(d * radius);
            n.push_back(d);
            uv.emplace_back(static_cast<float>(s) / segments, 1.f - static_cast<float>(r) / rings);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // A row has segments + 1 vertices, so b lies straight below a. With 8 segments, r = 1
            // and s = 2 give a = 11 and b = 20.
            const uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
            // In the first row a and a + 1 both lie on the pole, so this triangle would have no
            // area; the next line skips its twin at the bottom pole.
            if (r > 0) tris.insert(tris.end(), {a, b, a + 1});
            if (r < rings - 1) tris.insert(tris.end(), {a + 1, b, b + 1});
        }
    FaceOutwards(v, tris, glm::vec3(0.f));
    auto mesh = std::make_shared<Mesh>("Sphere");
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetUv(uv);
    mesh->SetTriangles(tris);
    return mesh;
}

std::shared_ptr<Mesh> GroundMesh(float size) {
    const float h = size * 0.5f;
    auto mesh = std::make_shared<Mesh>("Ground");
    mesh->SetVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
    mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    mesh->SetUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    std::vector<uint32_t> tris = {0, 1, 2, 0, 2, 3};
    // The point below the plane makes the ground face up. As listed, triangle 0, 1, 2 has a normal
    // along -Y, so it becomes 0, 2, 1.
    FaceOutwards(mesh->vertices(), tris, glm::vec3(0.f, -1.f, 0.f));
    mesh->SetTriangles(tris);
    return mesh;
}

std::shared_ptr<Mesh> QuadMesh(float size) {
    const float h = size * 0.5f;
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices({{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    std::vector<uint32_t> tris = {0, 1, 2, 0, 2, 3};
    // The point lies on the +Z side, so the front faces -Z and agrees with the normals above.
    FaceOutwards(mesh->vertices(), tris, glm::vec3(0.f, 0.f, 1.f));
    mesh->SetTriangles(tris);
    return mesh;
}

std::shared_ptr<Material> MakeMaterial(std::string_view shader, Color color) {
    auto m = std::make_shared<Material>(shader);
    m->SetColor(color);
    return m;
}

float Luma(const Color& c) {
    // A plain mean without weights for the eye, and alpha is ignored: pure red gives 1/3.
    return (c.r + c.g + c.b) / 3.f;
}

void GlTest::SetUp() {
    std::string why;
    // Skipping returns from SetUp with no engine or renderer made. gtest still calls TearDown,
    // where resetting an empty pointer does nothing.
    if (!EnsureGlContext(&why)) GTEST_SKIP() << "no OpenGL here: " << why;
    EngineConfig config;
    config.seed = 11;
    config.width = kWidth;
    config.height = kHeight;
    engine = std::make_unique<Engine>(std::move(config));
    renderer = std::make_unique<GlRenderer>();
    ASSERT_TRUE(renderer->ok()) << renderer->error();
    renderer->Attach(render());
}

void GlTest::TearDown() {
    // The renderer goes first, while the engine it was attached to still exists.
    renderer.reset();
    engine.reset();
}

void GlTest::Boot(std::function<void(Scene&)> build) {
    engine->scenes().Register({"Test", std::move(build)});
    ASSERT_TRUE(engine->Boot("Test"));
}

Texture GlTest::Render(int frames) {
    for (int i = 0; i < frames; ++i) engine->Frame(1.f / 60.f);
    Texture screen;
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(renderer->ReadFramebuffer(screen));
    return screen;
}

Camera& AddCamera(Scene& scene, glm::vec3 position, glm::vec3 target) {
    GameObject& go = scene.CreateObject("Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition(position);
    // Aimed after the position is set, since the direction to the target depends on where the
    // camera stands.
    go.transform().LookAt(target);
    return go.AddComponent<Camera>();
}

Light& AddSun(Scene& scene, glm::vec3 direction, float intensity) {
    GameObject& go = scene.CreateObject("Sun");
    // The object is never moved from where it was created, so looking at this point turns it along
    // `direction`. A zero vector cannot be normalized, so the direction must have some length.
    go.transform().LookAt(glm::normalize(direction));
    Light& light = go.AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = intensity;
    return light;
}

MeshRenderer& AddMesh(Scene& scene, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                      glm::vec3 position, std::string name) {
    GameObject& go = scene.CreateObject(std::move(name));
    go.transform().SetPosition(position);
    go.AddComponent<MeshFilter>().mesh = std::move(mesh);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.SetMaterial(std::move(material));
    return r;
}

}  // namespace ts::testing

// The context lives until the process ends, and the GL loader and the software driver keep their
// allocations until then; a sanitizer build should not count them as this code's leaks.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its C name and takes one pattern per line; a leak is
    // dropped when a pattern matches a module, function or source name in its allocation stack.
    return "leak:libepoxy.so\n"
           "leak:swrast_dri.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n";
}
