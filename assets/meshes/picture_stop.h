#pragma once
// Lets a background worker give up the picture it is drawing when the engine goes away, instead of
// holding up the quit for a whole livery. While a PictureStop is alive on a thread, every
// PaintCanvas drawing on that thread looks at the flag before each row and, once it is set, draws
// nothing more; what the generator then returns is unfinished, and the worker, seeing Requested(),
// throws it away. The picture cache's packing and unpacking of an entry stop the same way and
// keep nothing.
// Threads without one (the main thread's own draws) always finish.

#include <atomic>

namespace ts {

class PictureStop {
  public:
    explicit PictureStop(const std::atomic<bool>& flag);
    ~PictureStop();
    PictureStop(const PictureStop&) = delete;
    PictureStop& operator=(const PictureStop&) = delete;

    // True once the flag of this thread's PictureStop is set.
    static bool Requested();

  private:
    const std::atomic<bool>* previous_;
};

}  // namespace ts
