#include "garage/paint_helpers.h"

#include <system_error>

#include "core/store_keys.h"
#include "platform/render/png_codec.h"

namespace ts::paint {

std::filesystem::path LiveryFolder(const std::filesystem::path& configured) {
    // No save folder, no liveries: never the working directory instead.
    return configured;
}

std::filesystem::path LiveryFile(const std::filesystem::path& folder, int car, int slot) {
    return folder / keys::LiveryFileName(car, slot);
}

namespace {

// Painted liveries are 1024 x 1024; a file claiming much more is refused, and all those alive at
// once share one budget, so a folder of small files that inflate cannot take the machine's memory.
constexpr uint32_t kMaxLiverySide = 2048;
constexpr size_t kLiveryBudgetBytes = size_t{128} << 20;

std::vector<std::weak_ptr<Texture>>& LiveLiveries() {
    static std::vector<std::weak_ptr<Texture>> live;
    return live;
}

size_t LiveLiveryBytes() {
    auto& live = LiveLiveries();
    std::erase_if(live, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
    size_t bytes = 0;
    for (const auto& weak : live)
        if (auto texture = weak.lock()) bytes += static_cast<size_t>(texture->width()) * texture->height() * 4;
    return bytes;
}

}  // namespace

PaintedLivery LoadPaintedLivery(const std::filesystem::path& folder, int car, int slot) {
    PaintedLivery out;
    std::error_code ec;
    const auto folder_state = std::filesystem::status(folder, ec);
    if (folder.empty() || folder_state.type() == std::filesystem::file_type::not_found ||
        (!ec && folder_state.type() != std::filesystem::file_type::directory)) {
        out.status = LiveryLoadStatus::NoFolder;
        return out;
    }
    const std::filesystem::path file = LiveryFile(folder, car, slot);
    const bool there = !ec && std::filesystem::exists(file, ec);
    if (ec) {
        // An unreadable folder is not an empty one: the player is told what is wrong.
        out.status = LiveryLoadStatus::Unreadable;
        out.error = file.string() + ": " + ec.message();
        return out;
    }
    if (!there) {
        out.status = LiveryLoadStatus::NoFile;
        out.error = file.string() + ": no such file";
        return out;
    }
    PngLimits limits;
    limits.maxWidth = limits.maxHeight = kMaxLiverySide;
    const size_t used = LiveLiveryBytes();
    limits.maxDecodedBytes = used < kLiveryBudgetBytes ? kLiveryBudgetBytes - used : 0;
    PngResult png = LoadPngFile(file, kMaxPngFileBytes, limits);
    if (!png) {
        out.status = LiveryLoadStatus::Unreadable;
        out.error = png.error.empty() ? file.string() + ": not a PNG picture" : png.error;
        return out;
    }
    out.status = LiveryLoadStatus::Loaded;
    out.texture = std::make_shared<Texture>(std::move(*png.texture));
    out.texture->name = file.filename().string();
    LiveLiveries().push_back(out.texture);
    return out;
}

void PlayOn(const Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip) {
    if (!source || !clip) return;
    source->clip = clip;
    source->Play();
}

}  // namespace ts::paint
