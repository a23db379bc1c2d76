// Renders a small lit scene (a field of cubes, a rope, a burst of particles and a translucent screen panel)
// and writes it as a PNG. Default: headless, 1080x1920, 30 frames, "render-demo.png".
#include <cmath>
#include <iostream>

#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {
// The callback that main hands to RunApp. The panel is not a scene object: it is registered as an
// overlay provider, which builds its geometry from the width and height it is called with.
void BuildDemo(Scene& scene) {
    SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    Camera* cam = camObj->Add<Camera>();
    cam->fieldOfView = 60.f;
    camObj->GetTransform().SetPosition({0, 7, -13});
    camObj->GetTransform().LookAt({0, 0.5f, 4});

    SceneObject* sun = scene.CreateObject("Sun");
    sun->Add<Light>();
    sun->GetTransform().SetEulerAngles({50, -30, 0});

    auto ground = std::make_shared<Material>(Color{0.45f, 0.62f, 0.4f});
    SceneObject* g = CreatePrimitiveObject(scene, PrimitiveKind::Cube);
    // A unit cube scaled to 0.2 high and centred at y = -0.1 has its top at y = 0. The lower cubes
    // rest there, being 0.8 high and centred at 0.4.
    g->GetTransform().SetLocalScale({40, 0.2f, 80});
    g->GetTransform().SetPosition({0, -0.1f, 20});
    g->Get<MeshRenderer>()->SetSharedMaterial(ground);

    const Color palette[] = {{0.95f, 0.45f, 0.35f}, {0.98f, 0.8f, 0.3f}, {0.4f, 0.7f, 0.95f}, {0.75f, 0.5f, 0.9f}};
    std::shared_ptr<Material> mats[4];
    for (int i = 0; i < 4; ++i) mats[i] = std::make_shared<Material>(palette[i]);
    for (int x = -6; x <= 6; ++x)
        for (int z = 0; z < 12; ++z)
            for (int y = 0; y < 2; ++y) {
                // Leaves a regular pattern of holes, about one place in five: (0, 0, 0) stays
                // empty, (0, 1, 0) gets a cube.
                if ((x * 7 + z * 3 + y) % 5 == 0) continue;
                SceneObject* c = CreatePrimitiveObject(scene, PrimitiveKind::Cube);
                c->GetTransform().SetPosition({x * 0.9f, 0.4f + y * 0.8f, z * 0.9f + 2.f});
                c->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
                // x runs below zero and % keeps the sign, so the turns stay within -29 to 29
                // degrees: x = -6, z = 0 gives -78 % 30 = -18.
                c->GetTransform().SetEulerAngles({0, static_cast<float>((x * 13 + z * 7) % 30), 0});
                // The 12 keeps the index from going negative: the lowest sum is -6 + 12 = 6, which
                // picks mats[2].
                c->Get<MeshRenderer>()->SetSharedMaterial(mats[(x + z + y + 12) % 4]);
            }

    SceneObject* ball = CreatePrimitiveObject(scene, PrimitiveKind::Sphere);
    ball->GetTransform().SetPosition({0, 4.f, -2.f});
    ball->Get<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Color{1, 1, 1}));
    SceneObject* pillar = CreatePrimitiveObject(scene, PrimitiveKind::Cylinder);
    pillar->GetTransform().SetPosition({-4.f, 1.f, -1.f});
    pillar->GetTransform().SetLocalScale({0.6f, 1.f, 0.6f});
    SceneObject* pill = CreatePrimitiveObject(scene, PrimitiveKind::Capsule);
    pill->GetTransform().SetPosition({4.f, 1.f, -1.f});

    SceneObject* rope = scene.CreateObject("Rope");
    auto* line = rope->Add<LineRenderer>();
    line->width = 0.08f;
    line->SetSharedMaterial(std::make_shared<Material>(Color{0.35f, 0.22f, 0.12f}));
    // 17 points make 16 pieces. The rope drops from y = 8 to 4.5 while the sine bows it along z by
    // up to 0.6; the middle point is near (0, 6.25, -1.4).
    for (int i = 0; i <= 16; ++i) {
        float t = i / 16.f;
        line->points.push_back({0, 8.f - 3.5f * t, -2.f - 0.0f * t + std::sin(t * 3.14159f) * 0.6f});
    }

    SceneObject* fx = scene.CreateObject("Burst");
    fx->GetTransform().SetPosition({2.5f, 2.f, 1.f});
    auto* ps = fx->Add<ParticleSystem>();
    ps->SetSharedMaterial(std::make_shared<Material>(Color{1.f, 0.9f, 0.4f}, Shading::Unlit));
    ps->GetMaterial()->transparent = true;
    ps->burstCount = 60;
    ps->lifetime = 2.f;
    ps->startSize = 0.2f;
    ps->Play();

    // A translucent panel with a lighter bar, drawn over the scene as overlay geometry.
    RegisterOverlayProvider([](Scene&, int w, int h, std::vector<OverlayList>& out) {
        OverlayList list;
        OverlayBatch b;
        // Two triangles that share the diagonal from corner 0 to corner 2. The vertices go into b
        // by reference, so quads have to be added before b is moved into the list.
        auto quad = [&](float x0, float y0, float x1, float y1, Color c) {
            OverlayVertex v[4] = {{x0, y0, 0, 1, c}, {x1, y0, 1, 1, c}, {x1, y1, 1, 0, c}, {x0, y1, 0, 0, c}};
            for (int i : {0, 1, 2, 0, 2, 3}) b.vertices.push_back(v[i]);
        };
        float fw = static_cast<float>(w), fh = static_cast<float>(h);
        // Corners are fractions of the size: at 1080x1920 the panel runs from (86.4, 1574.4) to
        // (993.6, 1824). Its vertices come first in the batch, so the bar lands on top of it.
        quad(fw * 0.08f, fh * 0.82f, fw * 0.92f, fh * 0.95f, {0, 0, 0, 0.45f});
        quad(fw * 0.12f, fh * 0.86f, fw * 0.62f, fh * 0.91f, {1, 1, 1, 0.9f});
        list.batches.push_back(std::move(b));
        out.push_back(std::move(list));
    });
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The defaults apply only when there are no arguments at all: "--frames 10" alone also gives
    // up the headless, size and screenshot settings.
    if (args.empty()) args = {"--headless", "--size", "1080x1920", "--frames", "30", "--screenshot", "render-demo.png"};
    std::string error;
    auto options = ParseAppOptions(args, error);
    if (!options) {
        std::cerr << error << "\n" << AppUsage() << "\n";
        return 2;
    }
    return RunApp(*options, BuildDemo);
}
