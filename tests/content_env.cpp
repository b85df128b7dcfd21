// Tests that read the game's content find it the way the game does (engine/core/content_dir.h);
// ctest points them at the source tree. Without content, stop before every test with the reason
// instead of letting each fail on its own.
#include <gtest/gtest.h>

#include "engine/core/content_dir.h"

namespace {

class ContentFolder : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string tried;
        for (const auto& dir : seven::contentDirCandidates())
            tried += "\n  " + dir;
        ASSERT_FALSE(seven::contentDir().empty())
            << "the game's content folder was not found; looked in:" << tried
            << "\nrun the tests through ctest, or set SEVENSTEP_CONTENT_DIR to the source tree's content/";
    }
};

[[maybe_unused]] ::testing::Environment* const kContentFolder =
    ::testing::AddGlobalTestEnvironment(new ContentFolder);

} // namespace
