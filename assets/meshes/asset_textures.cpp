/*
 * Turns a picture name into a texture held in Resources, drawing its pixels as late as possible. A
 * name is matched to a Maker; a picture of known size becomes a PictureJob shared by the texture's
 * deferred reader and, when asked for ahead of time, by a queue of background workers. Whichever
 * side claims the job first draws it, and the job's state keeps the two from drawing it at the
 * same time. Jobs are created, looked up and queued on the main thread, while drawing runs on a
 * worker or on the reading thread. Jobs copy the cache pointer when they are created, so
 * UsePictureCache has to run before the first texture is asked for.
 */
#include "assets/meshes/asset_textures.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "assets/meshes/body_atlas.h"
#include "assets/meshes/cursor_textures.h"
#include "assets/meshes/decal_textures.h"
#include "assets/meshes/environment_textures.h"
#include "assets/meshes/icon_textures.h"
#include "assets/meshes/livery_textures.h"
#include "assets/meshes/picture_cache.h"
#include "assets/meshes/picture_stop.h"
#include "assets/meshes/plate_textures.h"
#include "platform/core/log.h"
#include "platform/store/atomic_file.h"

namespace ts {

namespace {

// How to make a named picture. Pictures of a known size are made when first used and kept in the
// picture cache; the others (width 0: the cursors, made for the pointer at once, and the clear
// windscreen, a plain fill) are made at once.
struct Maker {
    int width = 0;
    int height = 0;
    std::function<Texture()> make;
    explicit operator bool() const { return static_cast<bool>(make); }
};

// Splits the name at its prefix and compares the rest with each name of that family. The lambdas
// capture the index by value because they run long after the loop has ended. A new family or name
// rule here needs the same change in AssetTextureNames, which builds the same strings in the other
// direction.
Maker MakerFor(std::string_view name) {
    auto with_prefix = [&](std::string_view prefix, std::string_view* rest) {
        if (name.substr(0, prefix.size()) != prefix) return false;
        *rest = name.substr(prefix.size());
        return true;
    };
    auto sized = [](int w, int h, std::function<Texture()> make) { return Maker{w, h, std::move(make)}; };
    std::string_view rest;
    if (with_prefix("Livery/", &rest)) {
        for (int i = 0; i < kLiveryCount; ++i)
            if (rest == LiveryName(i)) return sized(kBodyAtlasSize, kBodyAtlasSize, [i] { return MakeLivery(i); });
    } else if (with_prefix("LiverySwatch/", &rest)) {
        for (int i = 0; i < kLiveryCount; ++i)
            if (rest == LiveryName(i))
                return sized(kLiverySwatchPixels, kLiverySwatchPixels, [i] {
                    Texture t = MakeLivery(i, kLiverySwatchPixels);
                    t.mipmaps = false;
                    return t;
                });
    } else if (with_prefix("Plate/", &rest)) {
        for (int i = 0; i < kPlateCount; ++i)
            if (rest == PlateName(i)) return sized(kPlatePixelsX, kPlatePixelsY, [i] { return MakePlate(i); });
    } else if (with_prefix("Windshield/", &rest)) {
        // Tested before the decal names because it is not one of them. Width 0 makes AssetTexture
        // build it on the spot instead of deferring it.
        if (rest == "None") return {0, 0, [] { return MakeClearWindshield(); }};
        for (int i = 0; i < kWindshieldDecalCount; ++i)
            if (rest == WindshieldDecalName(i))
                return sized(kWindshieldPixelsX, kWindshieldPixelsY, [i] { return MakeWindshieldDecal(i); });
    } else if (with_prefix("Decal/", &rest)) {
        for (int i = 0; i < kDecalCount; ++i)
            if (rest == DecalName(i)) return sized(kDecalPixels, kDecalPixels, [i] { return MakeDecal(i); });
    } else if (with_prefix("Icon/", &rest)) {
        for (int i = 0; i < kIconCount; ++i)
            if (rest == IconName(i)) return sized(kIconPixels, kIconPixels, [i] { return MakeIcon(i); });
    } else if (with_prefix("Category/", &rest)) {
        for (int i = 0; i < kIconCount; ++i)
            if (rest == IconName(i))
                return sized(kCategoryPixels, kCategoryPixels, [i] { return MakeCategoryPicture(i); });
    } else if (with_prefix("Cursor/", &rest)) {
        for (int i = 0; i < kCursorCount; ++i)
            if (rest == CursorName(i)) return {0, 0, [i] { return MakeCursor(i); }};
    } else if (with_prefix("Env/", &rest)) {
        for (int i = 0; i < kSurfaceTextureCount; ++i) {
            auto which = static_cast<SurfaceTexture>(i);
            if (rest != SurfaceTextureName(which)) continue;
            int width = 0, height = 0;
            // These pictures differ in size from one another, so the size is asked for per
            // texture; it must be known here because the texture is handed out before its pixels
            // exist.
            SurfaceTextureSize(which, &width, &height);
            return sized(width, height, [which] { return MakeSurfaceTexture(which); });
        }
    }
    // Reached for an unknown prefix and also for a known prefix with an unknown name. The empty
    // `make` turns the Maker false, which AssetTexture reports.
    return {};
}

// One picture to make: by whoever reads it first, or earlier by a background worker.
struct PictureJob {
    std::string name;
    std::string cache_key;
    Maker maker;
    std::shared_ptr<const PictureCache> cache;
    // Guards `state` and `made`. The fields above are filled in before the job is shared and are
    // only read afterwards, so they need no lock.
    std::mutex mutex;
    std::condition_variable done_signal;
    // A worker moves a job from Waiting to Making to Made, or back to Waiting when it gives up. A
    // reader moves it to Taken, from Waiting or from Made.
    enum class State { Waiting, Making, Made, Taken } state = State::Waiting;
    bool queued = false;  // main thread only
    // Holds a picture just while the state is Made; the reader moves it out, so the job does not
    // keep a second copy of the pixels.
    std::optional<Texture> made;
};

// The picture from the cache, else drawn and kept there. Nothing when this thread's PictureStop cut
// the drawing short: an unfinished picture is neither kept nor handed out.
std::optional<Texture> ReadOrDraw(const PictureJob& job) {
    if (job.cache)
        if (std::optional<Texture> kept = job.cache->Read(job.cache_key, job.maker.width, job.maker.height)) {
            // The cache finds the picture by its key, which may differ from the name, so the name
            // is put back here.
            kept->name = job.name;
            return kept;
        }
    // Asked once before drawing, to avoid starting a picture nobody will wait for, and once after,
    // because a drawing that was cut short still returns a Texture and must not reach the cache.
    if (PictureStop::Requested()) return std::nullopt;
    Texture drawn = job.maker.make();
    if (PictureStop::Requested()) return std::nullopt;
    if (job.cache) job.cache->Write(job.cache_key, drawn);
    return drawn;
}

// Run when the deferred texture is first read: takes what a worker made, waits for one that is
// making it, or makes it here (also when the worker gave it up on its way out).
Texture TakeOrMake(PictureJob& job) {
    std::unique_lock lock(job.mutex);
    // Making is the one state that blocks. The worker signals after leaving it, whether it
    // finished the picture or gave it up.
    job.done_signal.wait(lock, [&] { return job.state != PictureJob::State::Making; });
    if (job.state == PictureJob::State::Made) {
        job.state = PictureJob::State::Taken;
        Texture out = std::move(*job.made);
        job.made.reset();
        return out;
    }
    // Claims the job before the lock is released: a worker that pops it later finds it no longer
    // Waiting and skips it.
    job.state = PictureJob::State::Taken;
    // Drawing can take long, and a worker that meets this job in the queue would otherwise be
    // stuck on its mutex until the drawing ended.
    lock.unlock();
    // A reader always gets the whole picture, even one reading on a worker that is stopping.
    static const std::atomic<bool> kNever{false};
    const PictureStop finish(kNever);
    // Dereferencing is valid because ReadOrDraw comes back empty only after a stop request, and
    // the flag installed above is never set.
    return std::move(*ReadOrDraw(job));
}

// The engine's pictures of known size, and the workers that make queued ones ahead of their first
// use. Kept in Resources, so it lives as long as the textures that point at its jobs; on the way out
// the workers give up the pictures in hand at their next row (PictureStop) and leave the rest
// undrawn, to be made by whoever reads them after all.
class PictureWorkers {
  public:
    // The drawing flag goes first so that a worker in the middle of a picture can leave early. The
    // second flag is set under the mutex, so a worker that has just tested its wait condition
    // cannot miss the wake-up. Joining comes last and is required: the threads use this object's
    // members.
    ~PictureWorkers() {
        stop_drawing_.store(true, std::memory_order_relaxed);
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Null when nothing is to be kept. A change affects jobs created afterwards; existing ones
    // hold on to the pointer they copied.
    std::shared_ptr<const PictureCache> cache;

    std::shared_ptr<PictureJob> JobFor(std::string_view name, std::string_view cache_key, Maker maker) {
        auto job = std::make_shared<PictureJob>();
        job->name = std::string(name);
        job->cache_key = std::string(cache_key);
        job->maker = std::move(maker);
        job->cache = cache;
        jobs_[job->name] = job;
        return job;
    }
    // Null for a name without a job, such as a picture that was made at once.
    std::shared_ptr<PictureJob> Find(const std::string& name) const {
        auto it = jobs_.find(name);
        return it == jobs_.end() ? nullptr : it->second;
    }

    // Main thread only. The `queued` mark is never cleared, so a job enters the queue once at
    // most, even if a worker later gives it up.
    void Queue(std::shared_ptr<PictureJob> job) {
        if (job->queued) return;
        job->queued = true;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        constexpr unsigned kMostWorkers = 3;
        const unsigned wanted =
            std::min<unsigned>(kMostWorkers, std::max(1u, std::thread::hardware_concurrency()) - 1);
        // One thread is added per queued job until the limit is reached. With 8 hardware threads
        // the limit is min(3, 7) = 3, with 2 it is 1; with 1, or 0 for unknown, `wanted` is 0 and
        // the max still allows one worker.
        if (threads_.size() < std::max(1u, wanted)) threads_.emplace_back([this] { Work(); });
        wake_.notify_one();
    }

  private:
    void Work() {
        for (;;) {
            std::shared_ptr<PictureJob> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                // Tested before the queue is touched, so jobs still queued at shutdown stay
                // Waiting.
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            {
                std::lock_guard lock(job->mutex);
                // A reader got here first and is drawing or has drawn the picture.
                if (job->state != PictureJob::State::Waiting) continue;
                // Set under the lock, which is then released for the drawing: a reader arriving
                // meanwhile sees Making and waits instead of drawing the same picture again.
                job->state = PictureJob::State::Making;
            }
            std::optional<Texture> made;
            {
                const PictureStop stop(stop_drawing_);
                made = ReadOrDraw(*job);
            }
            {
                std::lock_guard lock(job->mutex);
                if (made) {
                    job->made = std::move(made);
                    job->state = PictureJob::State::Made;
                } else {
                    // Back to Waiting, so a reader blocked in TakeOrMake wakes up and draws the
                    // picture itself.
                    job->state = PictureJob::State::Waiting;
                }
            }
            job->done_signal.notify_all();
        }
    }

    std::map<std::string, std::shared_ptr<PictureJob>, std::less<>> jobs_;  // main thread only
    // Guards `queue_` and `stopping_`. A job's own state has its own mutex, and the two are not
    // held together.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PictureJob>> queue_;
    bool stopping_ = false;
    std::atomic<bool> stop_drawing_{false};  // read by PaintCanvas between rows
    std::vector<std::thread> threads_;
};

// Creates the workers object on first use; no thread starts until something is queued.
PictureWorkers& Workers(Resources& resources) {
    return *resources.GetOrAdd<PictureWorkers>("PictureWorkers", [] { return std::make_shared<PictureWorkers>(); });
}

// Entry i belongs to index i of the family. A texture that could not be made stays in the list as
// null, so later entries keep their places.
std::vector<std::shared_ptr<Texture>> List(Resources& resources, std::string_view prefix, int count,
                                           const char* (*name_of)(int)) {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < count; ++i) out.push_back(AssetTexture(resources, std::string(prefix) + name_of(i)));
    return out;
}

}  // namespace

void UsePictureCache(Resources& resources, const std::filesystem::path& folder) {
    Workers(resources).cache = folder.empty() ? nullptr : std::make_shared<const PictureCache>(folder);
    // A run killed mid-write leaves hidden temporaries; nothing writes there before the first scene.
    // Only in a real folder: a link there is refused at the first write, and never followed.
    std::error_code ec;
    // If the status cannot be read, the type is not `directory` and the clean-up is skipped. The
    // cache pointer used below is set, since the folder is not empty here.
    if (!folder.empty() && std::filesystem::symlink_status(folder, ec).type() == std::filesystem::file_type::directory) {
        RemoveUnfinishedFiles(folder, ".pic");
        Workers(resources).cache->RemoveOtherFormats();
    }
}

std::shared_ptr<Texture> AssetTexture(Resources& resources, std::string_view name) {
    if (auto found = resources.Load<Texture>(name)) return found;
    Maker maker = MakerFor(name);
    if (!maker) {
        Log::Warn(Str("no generated texture named '", name, "'"));
        return nullptr;
    }
    // Made inside GetOrAdd, so the pixels exist when this returns and no job is created.
    if (maker.width == 0) return resources.GetOrAdd<Texture>(name, [&] { return std::make_shared<Texture>(maker.make()); });
    // The name doubles as the cache key because it alone selects what is drawn. Nothing is queued
    // here; PrepareTextures does that for the names it is given.
    return DeferredPicture(resources, name, name, maker.width, maker.height, std::move(maker.make), false);
}

std::shared_ptr<Texture> DeferredPicture(Resources& resources, std::string_view name, std::string_view cache_key,
                                         int width, int height, std::function<Texture()> make, bool ahead) {
    // When the name is already held, the size, key, `make` and `ahead` passed in are ignored, so
    // one name must always stand for one picture.
    if (auto found = resources.Load<Texture>(name)) return found;
    PictureWorkers& workers = Workers(resources);
    std::shared_ptr<PictureJob> job = workers.JobFor(name, cache_key, Maker{width, height, std::move(make)});
    auto texture = std::make_shared<Texture>();
    texture->name = std::string(name);
    // The closure shares ownership of the job, so the job stays valid for as long as the texture
    // may still have to read it.
    texture->DeferPixels(width, height, [job] { return TakeOrMake(*job); });
    resources.Add<Texture>(std::string(name), texture);
    if (ahead) workers.Queue(std::move(job));
    return texture;
}

std::shared_ptr<Cubemap> AssetCubemap(Resources& resources, std::string_view name) {
    if (name != "Env/DayCube" && name != "Env/DuskCube") {
        Log::Warn(Str("no generated cubemap named '", name, "'"));
        return nullptr;
    }
    const bool dusk = name == "Env/DuskCube";
    return resources.GetOrAdd<Cubemap>(name, [&] { return std::make_shared<Cubemap>(MakeSkyCubemap(dusk)); });
}

// The order matters to RegisterTextures, which queues and then reads the pictures in this order.
std::vector<std::string> AssetTextureNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kLiveryCount; ++i) names.push_back(std::string("Livery/") + LiveryName(i));
    for (int i = 0; i < kLiveryCount; ++i) names.push_back(std::string("LiverySwatch/") + LiveryName(i));
    for (int i = 0; i < kPlateCount; ++i) names.push_back(std::string("Plate/") + PlateName(i));
    names.push_back("Windshield/None");
    for (int i = 0; i < kWindshieldDecalCount; ++i)
        names.push_back(std::string("Windshield/") + WindshieldDecalName(i));
    for (int i = 0; i < kDecalCount; ++i) names.push_back(std::string("Decal/") + DecalName(i));
    for (int i = 0; i < kIconCount; ++i) names.push_back(std::string("Icon/") + IconName(i));
    for (int i = 0; i < kIconCount; ++i) names.push_back(std::string("Category/") + IconName(i));
    for (int i = 0; i < kCursorCount; ++i) names.push_back(std::string("Cursor/") + CursorName(i));
    for (int i = 0; i < kSurfaceTextureCount; ++i)
        names.push_back(std::string("Env/") + SurfaceTextureName(static_cast<SurfaceTexture>(i)));
    return names;
}

void PrepareTextures(Resources& resources, const std::vector<std::string>& names) {
    PictureWorkers& workers = Workers(resources);
    for (const std::string& name : names) {
        std::shared_ptr<Texture> texture = AssetTexture(resources, name);
        // Skips unknown names, pictures made at once and those whose pixels have already been
        // read.
        if (!texture || !texture->pixelsDeferred()) continue;
        if (std::shared_ptr<PictureJob> job = workers.Find(name)) workers.Queue(std::move(job));
    }
}

void RegisterTextures(Resources& resources) {
    const std::vector<std::string> names = AssetTextureNames();
    PrepareTextures(resources, names);
    // Queueing first lets the workers draw while this loop reads in order. Each read takes a
    // finished picture, waits for one in progress or draws it here, so every deferred texture has
    // its pixels when the loop ends.
    for (const std::string& name : names)
        if (std::shared_ptr<Texture> texture = resources.Load<Texture>(name)) (void)texture->pixels();
    AssetCubemap(resources, "Env/DayCube");
    AssetCubemap(resources, "Env/DuskCube");
}

std::vector<std::shared_ptr<Texture>> LiveryTextures(Resources& resources) {
    return List(resources, "Livery/", kLiveryCount, LiveryName);
}
std::vector<std::shared_ptr<Texture>> PlateTextures(Resources& resources) {
    return List(resources, "Plate/", kPlateCount, PlateName);
}
std::vector<std::shared_ptr<Texture>> WindshieldDecalTextures(Resources& resources) {
    std::vector<std::shared_ptr<Texture>> out = {AssetTexture(resources, "Windshield/None")};
    for (auto& t : List(resources, "Windshield/", kWindshieldDecalCount, WindshieldDecalName))
        out.push_back(t);
    return out;
}
std::vector<std::shared_ptr<Texture>> DecalTextures(Resources& resources) {
    return List(resources, "Decal/", kDecalCount, DecalName);
}
std::vector<std::shared_ptr<Texture>> BodyKitCategoryPictures(Resources& resources) {
    std::vector<std::shared_ptr<Texture>> out;
    // These have to match names known to IconName; a mismatch would leave a null entry and a log
    // line.
    for (const char* name : {"Bumper", "RearBumper", "Skirt", "Hood", "Roof", "Spoiler", "Wheel"})
        out.push_back(AssetTexture(resources, std::string("Category/") + name));
    return out;
}

}  // namespace ts
