// Finding the game's content at run time: the folder named on purpose wins alone, otherwise
// the places next to the program, and a folder only counts when it holds what the game needs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/content_dir.h"
#include "tests/serial/temp_dir.h"

using namespace seven;
namespace fs = std::filesystem;

namespace {

// Sets or clears $SEVENSTEP_CONTENT_DIR and the chosen folder for one test, then puts both back.
class ContentDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* v = std::getenv("SEVENSTEP_CONTENT_DIR")) savedEnv_ = v;
        savedDir_ = contentDir();
    }
    void TearDown() override {
        if (savedEnv_)
            ::setenv("SEVENSTEP_CONTENT_DIR", savedEnv_->c_str(), 1);
        else
            ::unsetenv("SEVENSTEP_CONTENT_DIR");
        setContentDir(savedDir_);
    }
    static void makeFolders(const TempDir& dir, const std::vector<const char*>& names) {
        for (const char* n : names)
            fs::create_directories(fs::path(dir.path()) / n);
    }

  private:
    std::optional<std::string> savedEnv_;
    std::string savedDir_;
};

TEST_F(ContentDirTest, TheEnvironmentFolderIsTheOnlyPlaceTried) {
    // Even when it is not a content folder: a stale setting must not quietly fall through.
    ::setenv("SEVENSTEP_CONTENT_DIR", "/nowhere/content//", 1);
    EXPECT_EQ(contentDirCandidates(), std::vector<std::string>{"/nowhere/content"});
    EXPECT_EQ(findContentDir(), "");
}

TEST_F(ContentDirTest, WithoutTheEnvironmentThePlacesNextToTheProgramAreTried) {
    ::unsetenv("SEVENSTEP_CONTENT_DIR");
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const std::vector<std::string> expected = {
        (bin / "content").lexically_normal().string(),
        (bin.parent_path() / "content").lexically_normal().string(),
        (bin.parent_path() / "share/sevenstep/content").lexically_normal().string(),
    };
    EXPECT_EQ(contentDirCandidates(), expected);
}

TEST_F(ContentDirTest, TheFirstCandidateThatIsContentIsFound) {
    TempDir dir;
    makeFolders(dir, {"scenes", "templates", "records"});
    ::setenv("SEVENSTEP_CONTENT_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(findContentDir(), dir.path());
}

TEST_F(ContentDirTest, AFolderLackingWhatTheGameNeedsNamesWhatIsMissing) {
    struct Case {
        const char* what;
        std::vector<const char*> folders;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"complete", {"scenes", "templates", "records"}, {}},
        {"no records", {"scenes", "templates"}, {"records"}},
        {"only sounds", {"sounds"}, {"scenes", "templates", "records"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        makeFolders(dir, c.folders);
        EXPECT_EQ(missingContentFolders(dir.path()), c.missing);
    }
    // A file of the right name is not a folder.
    TempDir dir;
    makeFolders(dir, {"scenes", "templates"});
    std::ofstream(dir.file("/records")) << "not a folder";
    EXPECT_EQ(missingContentFolders(dir.path()), std::vector<std::string>{"records"});
    EXPECT_EQ(missingContentFolders(dir.file("/absent")).size(), std::size(kContentFolders));
}

TEST_F(ContentDirTest, TheChosenFolderIsKeptWithoutTrailingSlashes) {
    setContentDir("/games/sevenstep/content///");
    EXPECT_EQ(contentDir(), "/games/sevenstep/content");
}

} // namespace
