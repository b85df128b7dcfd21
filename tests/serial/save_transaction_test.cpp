// A save of several files: all new or all old, whatever moment a crash picks. The crash states
// are built by hand here (the files a killed save leaves); tests/crash kills the real game.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/serial/files.h"
#include "engine/serial/save_transaction.h"
#include "tests/serial/temp_dir.h"

using namespace seven;
namespace fs = std::filesystem;

namespace {

std::string text(const std::string& path) {
    std::string t;
    files::readAllText(path, t);
    return t;
}

// Names in the folder that a finished save never leaves.
std::vector<std::string> leftovers(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string n = e.path().filename().string();
        if (files::isTempFileName(n) || "/" + n == files::kCommitRecordName) out.push_back(n);
    }
    return out;
}

class SaveTransaction : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        ASSERT_TRUE(files::writeAllText(a, "old a"));
        ASSERT_TRUE(files::writeAllText(b, "old b"));
    }
    // A temporary file holding `t`, as step 1 of a save leaves it.
    std::string temp(const std::string& target, const std::string& t) {
        std::string tmp;
        EXPECT_TRUE(files::writeTempFile(target, t, tmp));
        return tmp;
    }
    void record(const std::string& body) {
        ASSERT_TRUE(files::writeAllText(dir.path() + std::string(files::kCommitRecordName), body));
    }
    static std::string name(const std::string& path) { return fs::path(path).filename().string(); }

    TempDir dir;
    const std::string a = dir.file("/A.json"), b = dir.file("/B.json");
};

} // namespace

TEST_F(SaveTransaction, CommitReplacesEveryFileAndLeavesNothingBehind) {
    std::string error;
    ASSERT_TRUE(files::commitFiles({{a, "new a"}, {b, "new b"}, {dir.file("/C.json"), "new c"}}, &error))
        << error;
    EXPECT_EQ(text(a), "new a");
    EXPECT_EQ(text(b), "new b");
    EXPECT_EQ(text(dir.file("/C.json")), "new c");
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

TEST_F(SaveTransaction, AFailureBeforeTheCommitPointLeavesEveryOldFile) {
    // A folder in the place of the second file: found before anything is written.
    fs::create_directory(dir.file("/D.json"));
    std::string error;
    EXPECT_FALSE(files::commitFiles({{a, "new a"}, {dir.file("/D.json"), "new d"}}, &error));
    EXPECT_NE(error.find("D.json"), std::string::npos) << error;
    // A name too long for the folder fails while the temporary files are written.
    EXPECT_FALSE(files::commitFiles({{a, "new a"}, {dir.file("/" + std::string(300, 'x')), "x"}}, &error));
    EXPECT_EQ(text(a), "old a");
    EXPECT_EQ(text(b), "old b");
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

// The web build copies the folder to the browser's storage from the after-write hook: a save of
// several files must reach it too, only once it is whole (a copy holding the commit record would
// make the next start-up redo the save), and a failed one not at all.
TEST_F(SaveTransaction, TheAfterWriteHookSeesEachFileOfAWholeCommitOnly) {
    std::vector<std::string> seen;
    files::setAfterWrite([&](const std::string& path) {
        seen.push_back(name(path) + "=" + text(path) +
                       (leftovers(dir.path()).empty() ? "" : " with leftovers"));
    });
    fs::create_directory(dir.file("/D.json"));
    EXPECT_FALSE(files::commitFiles({{a, "new a"}, {dir.file("/D.json"), "new d"}}));
    EXPECT_TRUE(files::commitFiles({{a, "new a"}, {b, "new b"}}));
    files::setAfterWrite(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"A.json=new a", "B.json=new b"}));
}

TEST_F(SaveTransaction, StartUpCompletesOrClearsWhatACrashLeft) {
    struct Case {
        const char* moment;
        bool record;      // the commit record was written
        bool aRenamed;    // the first rename was done before the crash
        bool recordWhole; // the record reads to its end line
        const char* a;    // the texts after start-up
        const char* b;
    };
    const Case cases[] = {
        {"while the temporary files were written", false, false, true, "old a", "old b"},
        {"after the commit record", true, false, true, "new a", "new b"},
        {"between the renames", true, true, true, "new a", "new b"},
        {"with a record someone cut short", true, false, false, "old a", "old b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        ASSERT_TRUE(files::writeAllText(a, "old a"));
        ASSERT_TRUE(files::writeAllText(b, "old b"));
        std::string ta = temp(a, "new a"), tb = temp(b, "new b");
        if (c.record) {
            std::string body = "sevenstep save\n" + name(ta) + "\nA.json\n" + name(tb) + "\nB.json\n";
            record(c.recordWhole ? body + "end\n" : body.substr(0, body.size() - 3));
        }
        if (c.aRenamed) fs::rename(ta, a);
        files::recoverDataFolder(dir.path());
        EXPECT_EQ(text(a), c.a);
        EXPECT_EQ(text(b), c.b);
        EXPECT_TRUE(leftovers(dir.path()).empty());
    }
}

TEST_F(SaveTransaction, ARecordNeverRenamesFilesItDoesNotName) {
    // Only temporary files are renamed, and only inside the folder.
    ASSERT_TRUE(files::writeAllText(dir.file("/other"), "keep"));
    record("sevenstep save\nother\nA.json\n../B.json.tmp-abcdef\nB.json\nend\n");
    files::recoverDataFolder(dir.path());
    EXPECT_EQ(text(a), "old a");
    EXPECT_EQ(text(dir.file("/other")), "keep");
    EXPECT_TRUE(leftovers(dir.path()).empty());
}
