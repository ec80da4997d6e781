/*
 * Keeps one flag pointer per thread, swapped in by the constructor and put back by the destructor,
 * so nested stops work.
 */
#include "assets/meshes/picture_stop.h"

namespace ts {

namespace {
thread_local const std::atomic<bool>* t_flag = nullptr;
}  // namespace

PictureStop::PictureStop(const std::atomic<bool>& flag) : previous_(t_flag) {
    t_flag = &flag;
}

PictureStop::~PictureStop() {
    t_flag = previous_;
}

bool PictureStop::Requested() {
    return t_flag && t_flag->load(std::memory_order_relaxed);
}

}  // namespace ts
