#pragma once
// --export-save and --import-save: the whole save carried as one file, run instead of the game.

#include "app/command_line.h"

namespace ts {

// 0 when done; 2 when refused (the message says why and nothing was changed).
int RunSaveTransfer(const AppOptions& options);

}  // namespace ts
