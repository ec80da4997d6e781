#pragma once
// Shows the level layout of the stored "LevelID"; the others stay hidden.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class LevelLoader : public Component {
public:
    std::vector<Ref<GameObject>> Levels;  // level number = position

    void Start() override;

    // The layout shown for a stored level number: beyond the list the last one, below zero the
    // first one (a negative number is never an index).
    static int LevelToShow(int stored_level, int level_count);
};

}  // namespace ts
