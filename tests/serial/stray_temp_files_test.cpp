// Temporary files left by a save that was cut short are removed at start-up, and nothing else.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/serial/files.h"
#include "tests/serial/temp_dir.h"

namespace fs = std::filesystem;
using namespace seven;

namespace {

void spit(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

class StrayTempFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool) { lines.emplace_back(m); });
    }
    void TearDown() override { log::setCapture(nullptr); }

    TempDir tmp;
    std::vector<std::string> lines;
};

} // namespace

TEST(TempFileNames, OnlyTheFormWritesUse) {
    struct Case {
        const char* name;
        bool temp;
    };
    const Case cases[] = {
        {"HeroData.json.tmp-a1B2c3", true},
        {"SkinData.json.tmp-ZZZZZZ", true},
        {"x.tmp-000000", true},
        {"HeroData.json", false},
        {".tmp-abcdef", false},        // no file name before the mark
        {"x.json.tmp-abc12", false},   // five characters
        {"x.json.tmp-abc1234", false}, // seven characters
        {"x.json.tmp-ab_123", false},  // not a letter or digit
        {"x.json.tmp-abcdé", false},   // not ASCII
        {"x.tmp-abcdef.json", false},  // the mark is not at the end
        {"x.json.TMP-abcdef", false},  // case matters
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files::isTempFileName(c.name), c.temp) << c.name;
}

TEST_F(StrayTempFiles, RemovesOnlyMatchingFilesDirectlyInTheFolder) {
    const fs::path dir = tmp.path();
    spit(dir / "HeroData.json", "{}");
    spit(dir / "HeroData.json.tmp-a1B2c3", "{\"half");
    spit(dir / "SkinData.json.tmp-ZZZZZZ", "hero/bo");
    spit(dir / "notes.tmp-abc", "kept");
    spit(dir / "x.tmp-abcdef.json", "kept");
    fs::create_directory(dir / "old.json.tmp-AAAAAA"); // a folder with such a name is not ours
    fs::create_directory(dir / "sub");
    spit(dir / "sub" / "HeroData.json.tmp-AAAAAA", "not in the data folder itself");
    spit(dir / "target.txt", "kept");
    fs::create_symlink(dir / "target.txt", dir / "link.json.tmp-BBBBBB");

    EXPECT_EQ(files::removeStrayTempFiles(tmp.path()), 2);
    EXPECT_EQ(namesIn(dir),
              (std::set<std::string>{"HeroData.json", "notes.tmp-abc", "x.tmp-abcdef.json",
                                     "old.json.tmp-AAAAAA", "sub", "target.txt", "link.json.tmp-BBBBBB"}));
    EXPECT_TRUE(fs::exists(dir / "sub" / "HeroData.json.tmp-AAAAAA"));
    EXPECT_TRUE(fs::exists(dir / "target.txt"));

    // One line per file removed, naming it.
    ASSERT_EQ(lines.size(), 2u);
    std::set<std::string> named;
    for (const auto& l : lines)
        for (const char* f : {"HeroData.json.tmp-a1B2c3", "SkinData.json.tmp-ZZZZZZ"})
            if (l.find((dir / f).string()) != std::string::npos) named.insert(f);
    EXPECT_EQ(named.size(), 2u);

    lines.clear();
    EXPECT_EQ(files::removeStrayTempFiles(tmp.path()), 0) << "a clean folder stays as it is";
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(files::removeStrayTempFiles(tmp.file("/missing")), 0);
}

// A save killed in the middle of writing (here by the file size limit, whose signal ends the
// process) leaves its temporary file beside the intact old save; start-up clears it away.
TEST_F(StrayTempFiles, ClearsWhatAKilledSaveLeftBehind) {
    const std::string path = tmp.file("/heroStatsROD.json");
    spit(path, "{\"old\":true}");
    const std::string big(100000, 'n'); // made before the fork: the child only writes

    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        struct rlimit small {};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        files::writeAllText(path, big);
        ::_exit(0); // not reached when the limit kills the write
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was meant to be killed";

    std::set<std::string> before = namesIn(tmp.path());
    ASSERT_EQ(before.size(), 2u) << "the old save and the cut-short temporary file";
    std::string left;
    for (const auto& n : before)
        if (n != "heroStatsROD.json") left = n;
    EXPECT_TRUE(files::isTempFileName(left)) << left;

    EXPECT_EQ(files::removeStrayTempFiles(tmp.path()), 1);
    EXPECT_EQ(namesIn(tmp.path()), (std::set<std::string>{"heroStatsROD.json"}));
    std::string text;
    ASSERT_TRUE(files::readAllText(path, text));
    EXPECT_EQ(text, "{\"old\":true}");
    EXPECT_EQ(lines.size(), 1u);
}
