// Engine contexts for tests. Each test makes its own, so nothing one test registers, loads,
// presses or saves is seen by another, whatever order they run in:
//
//   TestWorld world;              // a world in a fresh context of its own
//   world.context().templates().add("test/thing", ...);
//
//   TestContext context;          // or a context shared by several worlds of one test
//   World a{context}, b{context};
//
// A TestContext starts empty (no templates, scenes or records; loadGameContent() reads the
// repository's content), with a keyboard and a mouse, and with a data folder of its own in a
// fresh temporary directory that is removed with it.
#pragma once

#include <string>

#include "data/content_loader.h"
#include "engine/core/content_dir.h"
#include "engine/core/context.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "tests/serial/temp_dir.h"

namespace seven::test {

class TestContext : public EngineContext {
  public:
    TestContext() {
        contentDir = seven::contentDir();
        dataFolder().set(dir_.path());
    }

    /// The context's data folder (a fresh temporary directory).
    const std::string& dataDir() const { return dir_.path(); }

    /// Reads the game's records, templates and scenes from the repository's content folder.
    /// Returns the number of files that failed (records skipped plus broken descriptions).
    int loadGameContent() {
        ContentLoadResult records = loadContentRecords(content(), contentDir + "/records");
        return records.skipped + loadContentDescriptions(*this, contentDir);
    }

  private:
    TempDir dir_;
};

namespace detail {
// Built before the World base, so the world can be handed its context.
struct OwnContext {
    TestContext ownContext;
};
} // namespace detail

/// A world in a TestContext of its own.
class TestWorld : private detail::OwnContext, public World {
  public:
    TestWorld() : World(ownContext) {}
    /// The world's own context, with its test helpers.
    TestContext& testContext() { return ownContext; }
};

} // namespace seven::test
