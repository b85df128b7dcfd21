// The main menu's duties: before any hero loads a look, the two skin files must exist; and
// its quit control closes the game. `QuitGameOnKeypress` closes the game on a key (Escape in
// the main menu only).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/operations.h"

class MainMenuManager : public seven::Behaviour {
    SEVEN_COMPONENT(MainMenuManager)
  public:
    std::string joined; ///< The last skin file text read or written.

    /// Closes the application (the quit control).
    void QuitGame();

  protected:
    /// Each time the main menu starts: "/SkinData.json", then "/SkinResetData.json". A file
    /// that reads goes into `joined`. A missing one logs "No SkinData json to load" ("No
    /// SkinResetData json to load"), gets the default look written crash-safe, and logs
    /// "SkinData json created" ("SkinResetData Json created"). A file that is there but
    /// cannot be read is left as it is, with one warning: it may be a player's look that a
    /// passing fault hides, and the hero falls back to the default look on its own.
    void start() override;

  private:
    void ensureSkinFile(const char* fileName, const char* missingLine, const char* createdLine);
};

/// Closes the application in the frame in which `key` goes down.
class QuitGameOnKeypress : public seven::Behaviour {
    SEVEN_COMPONENT(QuitGameOnKeypress)
  public:
    int key = 27; ///< Key code: 27 Escape, 13 Enter, 32 space, 8 backspace, 9 tab, 97..122 the letters a..z.

    /// The keyboard control of a key code ("<Keyboard>/escape"); empty for a code without one.
    static std::string controlOf(int keyCode);

  protected:
    void awake() override;
    void update() override;

  private:
    std::string control_;
};
