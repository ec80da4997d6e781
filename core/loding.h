#pragma once
// The older loading screen: the same fields and the same sequence as LoadingScreen. Scenes set
// up with it keep working.

#include "core/loading_screen.h"

namespace ts {

class Loding : public LoadingScreen {};

}  // namespace ts
