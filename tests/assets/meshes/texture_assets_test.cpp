#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/body_atlas.h"
#include "assets/meshes/decal_textures.h"
#include "assets/meshes/icon_textures.h"
#include "assets/meshes/livery_textures.h"
#include "assets/meshes/paint_canvas.h"
#include "assets/meshes/plate_textures.h"
#include "platform/core/log.h"

namespace ts {
namespace {

float AlphaAt(const Texture& t, float fx, float fy) {
    return t.GetPixel(static_cast<int>(fx * (t.width() - 1)), static_cast<int>(fy * (t.height() - 1))).a;
}

// Generating every picture takes a while: the tests share one set.
Resources& Shared() {
    static Resources resources;
    return resources;
}

TEST(TextureAssets, EveryNameHasThePromisedSize) {
    Resources& res = Shared();
    struct Case {
        std::string prefix;
        int width, height;
    };
    const std::vector<Case> cases = {{"Livery/", kBodyAtlasSize, kBodyAtlasSize},
                                     {"Plate/", kPlatePixelsX, kPlatePixelsY},
                                     {"Windshield/", kWindshieldPixelsX, kWindshieldPixelsY},
                                     {"Decal/", kDecalPixels, kDecalPixels},
                                     {"Icon/", kIconPixels, kIconPixels},
                                     {"Category/", kCategoryPixels, kCategoryPixels}};
    const std::vector<std::string> names = AssetTextureNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "names are unique";
    int matched = 0;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto t = AssetTexture(res, name);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->name, name);
        EXPECT_FALSE(t->empty());
        for (const auto& c : cases)
            if (name.rfind(c.prefix, 0) == 0) {
                EXPECT_EQ(t->width(), c.width);
                EXPECT_EQ(t->height(), c.height);
                ++matched;
            }
        EXPECT_EQ(AssetTexture(res, name), t) << "kept and shared";
    }
    EXPECT_GE(static_cast<int>(LiveryTextures(res).size()), 8);
    EXPECT_GE(static_cast<int>(DecalTextures(res).size()), 16);
    EXPECT_EQ(static_cast<int>(BodyKitCategoryPictures(res).size()), 7);
    EXPECT_GT(matched, 60);
    auto cube = AssetCubemap(res, "Env/DuskCube");
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->size(), 64);
}

TEST(TextureAssets, UnknownNamesAreRefusedWithAMessage) {
    Resources res;
    LogCapture log;
    EXPECT_FALSE(AssetTexture(res, "Livery/NoSuchLivery"));
    EXPECT_FALSE(AssetTexture(res, ""));
    EXPECT_FALSE(AssetCubemap(res, "Env/Windows"));
    EXPECT_TRUE(log.Contains("NoSuchLivery"));
}

TEST(TextureAssets, StampsAndBannersAreClearWhereTheyMustBe) {
    Resources& res = Shared();
    for (const auto& decal : DecalTextures(res)) {
        SCOPED_TRACE(decal->name);
        EXPECT_EQ(AlphaAt(*decal, 0.f, 0.f), 0.f);
        EXPECT_EQ(AlphaAt(*decal, 1.f, 1.f), 0.f);
        int opaque = 0;
        for (int y = 0; y < decal->height(); y += 8)
            for (int x = 0; x < decal->width(); x += 8) opaque += decal->GetPixel(x, y).a > 0.9f;
        EXPECT_GT(opaque, 20) << "a visible shape";
    }
    // The glass samples the bottom-left corner outside the windscreen: every banner keeps it clear,
    // and the banner itself sits in the top quarter.
    for (const auto& banner : WindshieldDecalTextures(res)) {
        SCOPED_TRACE(banner->name);
        EXPECT_EQ(AlphaAt(*banner, 0.001f, 0.999f), 0.f);
        EXPECT_EQ(AlphaAt(*banner, 0.5f, 0.7f), 0.f);
    }
    for (const auto& banner : WindshieldDecalTextures(res)) {
        if (banner->name != "Windshield/None") {
            EXPECT_GT(AlphaAt(*banner, 0.5f, 0.12f), 0.3f) << banner->name;
        }
    }
    for (int i = 0; i < kIconCount; ++i) {
        auto icon = AssetTexture(res, std::string("Icon/") + IconName(i));
        EXPECT_EQ(AlphaAt(*icon, 0.f, 0.f), 0.f) << icon->name;
    }
}

TEST(TextureAssets, LiveriesDifferAndLeaveThePlainOneWhite) {
    Resources& res = Shared();
    auto liveries = LiveryTextures(res);
    const Texture& plain = *liveries[0];
    for (int y = 0; y < plain.height(); y += 97)
        for (int x = 0; x < plain.width(); x += 89)
            ASSERT_EQ(plain.GetPixel32(x, y), (Rgba8{255, 255, 255, 255}));
    for (size_t i = 0; i < liveries.size(); ++i)
        for (size_t j = i + 1; j < liveries.size(); ++j)
            EXPECT_FALSE(liveries[i]->SamePixels(*liveries[j]))
                << liveries[i]->name << " vs " << liveries[j]->name;
    // Every livery paints something on both flanks.
    for (size_t i = 1; i < liveries.size(); ++i)
        for (BodyRegion side : {BodyRegion::LeftSide, BodyRegion::RightSide}) {
            const AtlasRect r = RegionRect(side);
            int marked = 0;
            for (int y = static_cast<int>(r.y0 * kBodyAtlasSize); y < static_cast<int>(r.y1 * kBodyAtlasSize);
                 y += 6)
                for (int x = 0; x < kBodyAtlasSize; x += 6)
                    marked += liveries[i]->GetPixel32(x, y) != Rgba8{255, 255, 255, 255};
            EXPECT_GT(marked, 100) << liveries[i]->name << " " << RegionName(side);
        }
}

TEST(TextureAssets, GenerationIsDeterministic) {
    for (int i = 0; i < kLiveryCount; ++i)
        EXPECT_TRUE(MakeLivery(i, 256).SamePixels(MakeLivery(i, 256))) << i;
    EXPECT_TRUE(MakeDecal(14).SamePixels(MakeDecal(14)));
    EXPECT_TRUE(MakeCategoryPicture(3).SamePixels(MakeCategoryPicture(3)));
}

// Every generated picture keeps the pixels it has always had (a digest taken before the painter's
// distance tests were bounded): a saved livery or a screenshot comparison relies on them. The
// swatches came later and are the liveries drawn small. Each picture is drawn at the size it was
// handed out with before its pixels were made.
TEST(TextureAssets, EveryPictureKeepsItsPixels) {
    uint64_t digest = 1469598103934665603ull;  // FNV-1a over every picture, in name order
    for (const std::string& name : AssetTextureNames()) {
        if (name.starts_with("LiverySwatch/")) continue;
        auto texture = AssetTexture(Shared(), name);
        ASSERT_TRUE(texture) << name;
        const int width = texture->width(), height = texture->height();
        for (uint8_t v : texture->pixels()) digest = (digest ^ v) * 1099511628211ull;
        EXPECT_EQ(texture->width(), width) << name;
        EXPECT_EQ(texture->height(), height) << name;
    }
    EXPECT_EQ(digest, 4188996281218355863ull);
}

TEST(PaintCanvas, ShapesCoverWhatTheySayAndEdgesAreSmooth) {
    PaintCanvas c(64, 64);
    c.FillCircle({32.f, 32.f}, 10.3f, colors::kWhite);
    EXPECT_FLOAT_EQ(c.At(32, 32).a, 1.f);
    EXPECT_FLOAT_EQ(c.At(32, 50).a, 0.f);
    const float edge = c.At(42, 32).a;  // the pixel the circle's edge crosses
    EXPECT_GT(edge, 0.f);
    EXPECT_LT(edge, 1.f);
    c.EraseCircle({32.f, 32.f}, 4.f);
    EXPECT_FLOAT_EQ(c.At(32, 32).a, 0.f);
    // Over blending: half-transparent red over white stays opaque and turns pink.
    PaintCanvas d(4, 4, colors::kWhite);
    d.FillRect({0.f, 0.f}, {4.f, 4.f}, Color(1.f, 0.f, 0.f, 0.5f));
    EXPECT_FLOAT_EQ(d.At(1, 1).a, 1.f);
    EXPECT_NEAR(d.At(1, 1).g, 0.5f, 1e-5f);
    // Text is drawn where asked and is as wide as measured.
    PaintCanvas t(200, 40);
    float w = t.Text("TS 27", {100.f, 20.f}, 20.f, 3.f, colors::kWhite);
    EXPECT_NEAR(w, PaintCanvas::TextWidth("TS 27", 20.f), 1e-4f);
    int lit = 0;
    for (int x = 0; x < 200; ++x) lit += t.At(x, 20).a > 0.5f;
    EXPECT_GT(lit, 4);
    EXPECT_EQ(t.At(5, 20).a, 0.f);
}

}  // namespace
}  // namespace ts
