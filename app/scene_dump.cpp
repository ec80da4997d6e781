/*
 * Writes a scene as indented text by walking down from each root object depth first, one line per
 * object, with all lines going into one shared stream.
 */
#include "app/scene_dump.h"

#include <sstream>

#include "platform/engine/scene.h"

namespace ts {
namespace {
void DumpObject(const GameObject& object, int depth, std::ostringstream& out) {
    // Roots are indented by two spaces, their children by four.
    out << std::string(2 * depth + 2, ' ') << object.name();
    if (object.tag() != "Untagged") out << " #" << object.tag();
    if (!object.activeSelf()) out << " (inactive)";
    out << " [";
    bool first = true;
    for (const auto& c : object.components()) {
        // Skipping here leaves first unchanged, so a component being destroyed leaves no stray
        // comma.
        if (c->IsDestroying()) continue;
        out << (first ? "" : ", ") << c->TypeName();
        if (!c->enabled()) out << " (disabled)";
        std::string state = c->Describe();
        // A state over 80 characters keeps its first 77 plus three dots, 80 in all.
        if (!state.empty()) out << " " << (state.size() > 80 ? state.substr(0, 77) + "..." : state);
        first = false;
    }
    out << "]\n";
    for (const Transform* child : object.transform().children()) DumpObject(child->gameObject(), depth + 1, out);
}
}  // namespace

std::string DumpScene(const Scene& scene) {
    std::ostringstream out;
    out << "scene \"" << scene.name() << "\" (build index " << scene.buildIndex() << ")\n";
    for (const GameObject* root : scene.RootObjects()) DumpObject(*root, 0, out);
    return out.str();
}

}  // namespace ts
