/*
 * Loads a scene by name or quits, turning on the optional overlay before requesting the load.
 */
#include "core/main_menu.h"

#include "platform/engine/engine.h"

namespace ts {

void MainMenu::LoadLevel(const std::string& name) {
    if (Loading) Loading->SetActive(true);
    engine().scenes().LoadScene(name);
}

void MainMenu::Exit() { engine().Quit(); }

}  // namespace ts
