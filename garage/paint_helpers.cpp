#include "garage/paint_helpers.h"

#include <system_error>

#include "core/store_keys.h"
#include "platform/render/png_codec.h"

namespace ts::paint {

std::filesystem::path LiveryFolder(const std::filesystem::path& configured) {
    if (!configured.empty()) return configured;
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    // A working directory that vanished under us still gives a relative path that fails cleanly.
    return ec ? std::filesystem::path("Livery") : cwd / "Livery";
}

std::filesystem::path LiveryFile(const std::filesystem::path& folder, int car, int slot) {
    return folder / keys::LiveryFileName(car, slot);
}

PaintedLivery LoadPaintedLivery(const std::filesystem::path& folder, int car, int slot) {
    PaintedLivery out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        out.status = LiveryLoadStatus::NoFolder;
        return out;
    }
    const std::filesystem::path file = LiveryFile(folder, car, slot);
    if (!std::filesystem::exists(file, ec)) {
        out.status = LiveryLoadStatus::NoFile;
        out.error = file.string() + ": no such file";
        return out;
    }
    PngResult png = LoadPngFile(file);
    if (!png) {
        out.status = LiveryLoadStatus::Unreadable;
        out.error = png.error.empty() ? file.string() + ": not a PNG picture" : png.error;
        return out;
    }
    out.status = LiveryLoadStatus::Loaded;
    out.texture = std::make_shared<Texture>(std::move(*png.texture));
    out.texture->name = file.filename().string();
    return out;
}

void PlayOn(const Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip) {
    if (!source || !clip) return;
    source->clip = clip;
    source->Play();
}

}  // namespace ts::paint
