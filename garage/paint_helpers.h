#pragma once
// What the paint screen and the livery painter share: where painted liveries live, reading one back
// onto a car, and the small "per car" lookups both do on every car change.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"
#include "platform/render/texture.h"

namespace ts::paint {

// The painted livery folder: `configured` when the scene set-up gives one (the save folder's
// Livery/), else empty: a run without a save folder reads and writes no livery files. Both screens
// that touch livery files must resolve it through here, so they always agree on one place.
std::filesystem::path LiveryFolder(const std::filesystem::path& configured);
// <folder>/Livery_<car><slot>.png
std::filesystem::path LiveryFile(const std::filesystem::path& folder, int car, int slot);

enum class LiveryLoadStatus {
    Loaded,
    NoFolder,    // nothing has ever been painted here: silently nothing to show
    NoFile,      // the folder exists but this slot was never saved (or was removed)
    Unreadable,  // the file is there but is not a picture we accept
};

struct PaintedLivery {
    LiveryLoadStatus status = LiveryLoadStatus::NoFolder;
    std::shared_ptr<Texture> texture;  // set only when Loaded; the decoded picture at its own size
    std::string error;                 // for NoFile and Unreadable: the file and the reason
};

// Reads the painted livery of `car` in `slot` from `folder` (already resolved).
PaintedLivery LoadPaintedLivery(const std::filesystem::path& folder, int car, int slot);

// Entry `index` of a per-car or per-choice list, or null when the index lies outside it.
template <typename T>
T* EntryAt(const std::vector<std::shared_ptr<T>>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[index].get() : nullptr;
}
template <typename T>
std::shared_ptr<T> SharedAt(const std::vector<std::shared_ptr<T>>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[index] : nullptr;
}

inline Color Opaque(float r, float g, float b) {
    return {r, g, b, 1.f};
}

// The screen's click: the clip goes on the source and plays from the start (a second click
// restarts it rather than layering). Either being absent skips it.
void PlayOn(const Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip);

}  // namespace ts::paint
