/*
 * Checks the layer that saves go through: where the data folder lies, how whole files are read and
 * written, and what the hook after a write gets to see. Tests work in a temporary folder of their
 * own and mostly prepare and inspect files with plain streams, so the code under test does not
 * judge itself. The failure tests break a read or write on purpose, then check both the reported
 * reason and what was left behind. Environment variables, the file size limit, the signal handler
 * and the write hook belong to the whole process, so a change to one must be undone before the
 * next test.
 */
#include "engine/serial/files.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "tests/serial/temp_dir.h"

namespace fs = std::filesystem;
using namespace seven;

namespace {

// Binary mode keeps nul and CR LF bytes as they are. A missing file gives an empty string, just as
// an empty file does.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Counts folders as well as files, but does not descend into them.
int entryCount(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

// Sets an environment variable for one test and restores the old value after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The value is copied because a later setenv may invalidate the pointer from getenv. had_
        // keeps a variable that was set to empty apart from one that was not set.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        // A null value means the variable must be absent while this object lives.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

} // namespace

TEST(Files, DataFolderComesFromOverrideThenXdgThenHome) {
    TempDir tmp;
    {
        ScopedEnv xdg("XDG_DATA_HOME", (tmp.path() + "/xdg").c_str());
        files::DataFolder data;
        EXPECT_EQ(data.path(), tmp.path() + "/xdg/sevenstep");
        // Nobody made this folder or its parent beforehand: asking for the path is enough to have
        // it created.
        EXPECT_TRUE(fs::is_directory(tmp.path() + "/xdg/sevenstep"));
    }
    {
        // XDG_DATA_HOME has to be absent here, since it would win over HOME.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", (tmp.path() + "/home").c_str());
        files::DataFolder data;
        EXPECT_EQ(data.path(), tmp.path() + "/home/.local/share/sevenstep");
        EXPECT_TRUE(fs::is_directory(data.path()));
    }
    files::DataFolder data;
    // Trailing slashes are dropped, so adding "/HeroData.json" leaves a single slash between
    // folder and name.
    data.set(tmp.path() + "/override//");
    EXPECT_EQ(data.path(), tmp.path() + "/override");
    EXPECT_TRUE(fs::is_directory(tmp.path() + "/override"));
    // File names are appended exactly as they stand.
    EXPECT_EQ(data.path("/HeroData.json"), tmp.path() + "/override/HeroData.json");
    EXPECT_EQ(data.path("/heroStatsROD.json"), tmp.path() + "/override/heroStatsROD.json");
    // Two folders do not see each other's setting; an empty path goes back to the default.
    files::DataFolder other;
    other.set(tmp.path() + "/other");
    EXPECT_EQ(data.path(), tmp.path() + "/override");
    {
        // Going back to the default creates a folder, so the default is pointed inside the
        // temporary folder first.
        ScopedEnv xdg("XDG_DATA_HOME", (tmp.path() + "/xdg").c_str());
        data.set("");
        EXPECT_EQ(data.path(), tmp.path() + "/xdg/sevenstep");
    }
}

TEST(Files, WriteThenReadGivesExactlyTheBytes) {
    TempDir tmp;
    // The length 12 is given because a string built from the bare literal would end at the nul,
    // after three characters.
    const std::string texts[] = {"", "{\"a\":1}", std::string("nul\0inside\r\n", 12),
                                 std::string(100000, 'z')};
    for (const std::string& text : texts) {
        std::string path = tmp.file("/f.json");
        std::string error;
        ASSERT_TRUE(files::writeAllText(path, text, &error)) << error;
        EXPECT_EQ(slurp(path), text);
        // Starts non-empty so that the empty text proves the output is replaced, not merely left
        // alone.
        std::string back = "old";
        ASSERT_TRUE(files::readAllText(path, back, &error)) << error;
        EXPECT_EQ(back, text);
    }
    EXPECT_EQ(entryCount(tmp.path()), 1) << "no temporary file is left behind";
}

TEST(Files, WriteReplacesTheWholeOldFile) {
    TempDir tmp;
    std::string path = tmp.file("/save.json");
    // Going from 5000 bytes to 5 would show any tail of the old text left behind.
    spit(path, std::string(5000, 'x'));
    ASSERT_TRUE(files::writeAllText(path, "short"));
    EXPECT_EQ(slurp(path), "short");
}

TEST(Files, ReadFailuresGiveAReasonAndLeaveTheOutputAlone) {
    TempDir tmp;
    // The limit is inclusive: kMaxFileBytes is still read, one byte more is refused.
    spit(tmp.file("/big.json"), std::string(files::kMaxFileBytes + 1, ' '));
    spit(tmp.file("/limit.json"), std::string(files::kMaxFileBytes, ' '));
    fs::create_directory(tmp.file("/folder.json"));
    const std::string failing[] = {tmp.file("/missing.json"), tmp.file("/big.json"), tmp.file("/folder.json"),
                                   tmp.file("/missing/inside.json"), ""};
    for (const std::string& path : failing) {
        std::string out = "kept";
        std::string error;
        EXPECT_FALSE(files::readAllText(path, out, &error)) << path;
        EXPECT_EQ(out, "kept") << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    std::string out;
    EXPECT_TRUE(files::readAllText(tmp.file("/limit.json"), out));
    EXPECT_EQ(out.size(), files::kMaxFileBytes);
}

TEST(Files, FailedWriteLeavesTheOldFileIntact) {
    TempDir tmp;
    std::string error;

    // The target is a folder: nothing can be renamed over it.
    fs::create_directory(tmp.file("/HeroData.json"));
    EXPECT_FALSE(files::writeAllText(tmp.file("/HeroData.json"), "{}", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(tmp.file("/HeroData.json")));

    // The folder does not exist.
    EXPECT_FALSE(files::writeAllText(tmp.file("/gone/HeroData.json"), "{}", &error));
    EXPECT_FALSE(error.empty());

    // The disk fills up halfway through (a file size limit stands in for a full disk, which
    // works even for root): the old save must survive whole.
    std::string path = tmp.file("/heroStatsROD.json");
    spit(path, "{\"old\":true}");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. Ignoring it first
    // makes the write fail with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 100000 bytes cannot fit under 4096, so the write breaks off partway. The result is judged
    // only after the limit is back, which keeps the checks out from under the cap.
    bool wrote = files::writeAllText(path, std::string(100000, 'n'), &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(slurp(path), "{\"old\":true}");

    // The two entries are the HeroData.json folder and the surviving save.
    EXPECT_EQ(entryCount(tmp.path()), 2) << "no temporary file is left behind";
}

// The web build copies saves to the browser's storage from this hook: it must see every write
// that reached the file, with the new text already readable, and no write that failed.
TEST(Files, AfterWriteHookSeesEachFinishedWriteOnly) {
    TempDir tmp;
    std::vector<std::string> seen;
    files::setAfterWrite([&](const std::string& path) {
        // Reading the file from inside the hook proves that the new text is in place before the
        // hook is called.
        std::string text;
        files::readAllText(path, text);
        seen.push_back(path + "=" + text);
    });
    files::writeAllText(tmp.file("/a.json"), "1");
    // The parent folder is missing, so this write fails and must leave no entry in seen.
    files::writeAllText(tmp.file("/gone/b.json"), "2");
    files::writeAllText(tmp.file("/a.json"), "3");
    // The hook holds a reference to the local seen, so it must be removed before the test returns.
    // The write after it shows that a removed hook is no longer called.
    files::setAfterWrite(nullptr);
    files::writeAllText(tmp.file("/a.json"), "4");
    EXPECT_EQ(seen, (std::vector<std::string>{tmp.file("/a.json") + "=1", tmp.file("/a.json") + "=3"}));
}

TEST(Files, ExistsOnlyForRegularFiles) {
    TempDir tmp;
    spit(tmp.file("/a.json"), "x");
    fs::create_directory(tmp.file("/d"));
    EXPECT_TRUE(files::exists(tmp.file("/a.json")));
    EXPECT_FALSE(files::exists(tmp.file("/d")));
    EXPECT_FALSE(files::exists(tmp.file("/none")));
}
