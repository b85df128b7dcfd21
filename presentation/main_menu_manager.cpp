/*
 * Makes sure two skin files exist when the menu starts, and closes the application on request or
 * on a key press. Both files go through one helper that reads, reports or creates them. The key
 * component turns its code into a control name once in awake() and polls that name in update().
 */
#include "presentation/main_menu_manager.h"

#include <filesystem>

#include "data/save_files.h"
#include "data/skin_list.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/serial/files.h"

using namespace seven;

SEVEN_DESCRIBE(MainMenuManager) {
    d.field("joined", &MainMenuManager::joined);
    d.op("QuitGame", &MainMenuManager::QuitGame);
}
SEVEN_REGISTER_COMPONENT(MainMenuManager);
SEVEN_DESCRIBE(QuitGameOnKeypress) {
    d.field("key", &QuitGameOnKeypress::key);
}
SEVEN_REGISTER_COMPONENT(QuitGameOnKeypress);

void MainMenuManager::start() {
    ensureSkinFile(kSkinDataFile, "No SkinData json to load", "SkinData json created");
    ensureSkinFile(kSkinResetDataFile, "No SkinResetData json to load", "SkinResetData Json created");
}

void MainMenuManager::ensureSkinFile(const char* fileName, const char* missingLine, const char* createdLine) {
    const std::string path = world().context().dataFolder().path(fileName);
    std::string text, error;
    if (world().context().saves().read(path, text, &error)) {
        joined = std::move(text);
        return;
    }
    // The read failed, so existence decides what follows. An error from the check itself counts as
    // present, because writing defaults could then overwrite a real file.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(path), ec) || ec) {
        // Adding 1 skips the leading slash of the name.
        log::warning(std::string(fileName + 1) + " is there but cannot be read (" + error +
                     "); left as it is");
        return;
    }
    log::info(missingLine);
    joined = kDefaultSkinList;
    // A failed save returns before the created line is logged, though `joined` already holds the
    // default text.
    if (!SaveFile<std::string>(fileName, {}).save(world().context(), joined)) return;
    log::info(createdLine);
}

void MainMenuManager::QuitGame() {
    world().quit();
}

std::string QuitGameOnKeypress::controlOf(int keyCode) {
    switch (keyCode) {
    case 27:
        return "<Keyboard>/escape";
    case 13:
        return "<Keyboard>/enter";
    case 32:
        return "<Keyboard>/space";
    case 8:
        return "<Keyboard>/backspace";
    case 9:
        return "<Keyboard>/tab";
    default:
        break;
    }
    // Lowercase letter codes are their own characters: 113 is 'q' and gives "<Keyboard>/q". An
    // uppercase code such as 81 falls through to the empty result.
    if (keyCode >= 'a' && keyCode <= 'z') return std::string("<Keyboard>/") + static_cast<char>(keyCode);
    return {};
}

void QuitGameOnKeypress::awake() {
    control_ = controlOf(key);
    if (control_.empty())
        log::warning("QuitGameOnKeypress on \"" + gameObject().name + "\": key code " + std::to_string(key) +
                     " has no key; it never quits");
}

void QuitGameOnKeypress::update() {
    if (!control_.empty() && world().context().input().wasPressedThisFrame(control_)) world().quit();
}
