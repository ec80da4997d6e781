#pragma once
// Rain for an outdoor scene: a "Weather" object that follows the main camera with streaking drops
// and their looping sound, coming and going at random, and the overcast look that goes with it.

namespace ts {

class Scene;
class Weather;

Weather& AddRain(Scene& scene);

}  // namespace ts
