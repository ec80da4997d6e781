// A content table as a player or modder might drop it into an override folder: the first byte picks
// which of the four tables the rest replaces; the others stay the built-in ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/content_loader.h"
#include "assets/meshes/car_model.h"
#include "platform/core/log.h"

namespace {

ts::ContentSource BuiltIn(std::string_view file) {
    return {std::string("content/") + std::string(file), std::string(*ts::BuiltInContentFile(file)), ""};
}

// The car models the tables are checked against, as the game builds them.
std::vector<ts::CarModelFacts> Models() {
    std::vector<ts::CarModelFacts> models;
    for (int i = 0; i < ts::CarCount(); ++i) models.push_back({ts::CarModelAt(i).name, ts::CarModelAt(i).wheel_radius});
    return models;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        ts::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    if (size == 0) return -1;
    static const std::vector<ts::CarModelFacts> kModels = Models();
    ts::ContentSources sources{BuiltIn(ts::kCarsFile), BuiltIn(ts::kBodyKitsFile),
                               BuiltIn(ts::kPerformanceFile), BuiltIn(ts::kRepairFile)};
    ts::ContentSource* tables[] = {&sources.cars, &sources.body_kits, &sources.performance, &sources.repair};
    ts::ContentSource& replaced = *tables[data[0] % 4];
    replaced.label = "override/" + replaced.label;
    replaced.text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    ts::ContentLoadResult result = ts::ParseGarageContent(sources, kModels);
    for (const std::string& e : result.errors)
        if (e.empty()) std::abort();
    return 0;
}
