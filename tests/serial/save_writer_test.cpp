// The save writer: texts handed over on the main thread, written in order on the writer thread;
// reads, scene loads and the end of the context wait for the writes they depend on.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/serial/files.h"
#include "engine/serial/save_writer.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using namespace seven;
namespace fs = std::filesystem;

namespace {

std::string onDisk(const std::string& path) {
    std::string t;
    files::readAllText(path, t);
    return t;
}

// Journal blocks: one "begin N" per transaction handed to the disk.
std::vector<int> transactionSizes(const std::string& journal) {
    std::vector<int> sizes;
    std::string t = onDisk(journal);
    for (std::size_t at = 0; (at = t.find("begin ", at)) != std::string::npos; at += 6)
        if (at == 0 || t[at - 1] == '\n') sizes.push_back(std::atoi(t.c_str() + at + 6));
    return sizes;
}

class SaveWriterTest : public ::testing::Test {
  protected:
    void SetUp() override { log::setQuiet(true); }
    TempDir dir;
};

} // namespace

TEST_F(SaveWriterTest, EveryReadSeesTheLastWriteOfItsFile) {
    files::SaveWriter writer;
    writer.startThread();
    const std::string a = dir.file("/a"), b = dir.file("/b");
    // Long texts keep the writer busy, so a read that did not wait would find an older one.
    for (int i = 0; i < 40; ++i) {
        std::string big(64 * 1024, static_cast<char>('a' + i % 26));
        writer.write(a, big + std::to_string(i));
        writer.write(b, std::to_string(i));
        std::string got;
        ASSERT_TRUE(writer.read(a, got));
        ASSERT_TRUE(got == big + std::to_string(i)) << "write " << i << " not seen";
        ASSERT_TRUE(writer.read(b, got));
        ASSERT_EQ(got, std::to_string(i));
    }
}

TEST_F(SaveWriterTest, ABatchIsOneTransactionAndReadsBackWhatItHolds) {
    const std::string journal = dir.file("/journal");
    files::SaveWriter writer;
    writer.setJournal(journal);
    writer.startThread();
    {
        auto outer = writer.batch();
        writer.write(dir.file("/x"), "first");
        {
            auto inner = writer.batch();
            writer.write(dir.file("/y"), "y");
            writer.write(dir.file("/x"), "second"); // the same file twice: the last text wins
        }
        std::string got;
        ASSERT_TRUE(writer.read(dir.file("/x"), got));
        EXPECT_EQ(got, "second");
        EXPECT_FALSE(fs::exists(dir.file("/y"))); // nothing reaches the disk before the batch ends
    }
    writer.waitAll();
    EXPECT_EQ(onDisk(dir.file("/x")), "second");
    EXPECT_EQ(onDisk(dir.file("/y")), "y");
    EXPECT_EQ(transactionSizes(journal), (std::vector<int>{2}));
}

TEST_F(SaveWriterTest, TheEndOfTheWriterWaitsForItsWrites) {
    {
        files::SaveWriter writer;
        writer.startThread();
        for (int i = 0; i < 20; ++i)
            writer.write(dir.file("/f" + std::to_string(i)), std::string(32 * 1024, 'z'));
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(onDisk(dir.file("/f" + std::to_string(i))).size(), 32u * 1024u) << i;
}

TEST_F(SaveWriterTest, AFailedWriteIsCountedAndWarned) {
    std::vector<std::string> warnings;
    log::setCapture([&](std::string_view m, bool warning) {
        if (warning) warnings.emplace_back(m);
    });
    {
        files::SaveWriter writer;
        writer.startThread();
        writer.write(dir.file("/missing/folder/file"), "x");
        writer.waitAll();
        EXPECT_EQ(writer.failures(), 1);
    }
    log::setCapture(nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("/missing/folder/file"), std::string::npos) << warnings[0];
}

namespace {
// Saves at its first frame and then asks for the next scene.
struct SaverThenLeave : Behaviour {
    const char* typeName() const override { return "SaverThenLeave"; }
    std::string path, next;
    int frames = 0;
    void update() override {
        if (frames++ != 0) return;
        for (int i = 0; i < 30; ++i)
            world().context().saves().write(path, std::string(128 * 1024, 'q') + std::to_string(i));
        world().loadScene(next);
    }
};
// Reads the file as it starts, straight from the disk.
struct ReaderAtStart : Behaviour {
    const char* typeName() const override { return "ReaderAtStart"; }
    std::string path;
    std::string* seen = nullptr;
    void start() override { *seen = onDisk(path); }
};
} // namespace

TEST_F(SaveWriterTest, TheNextSceneFindsWhatTheLastOneSaved) {
    test::TestWorld world;
    auto& ctx = world.testContext();
    ctx.saves().startThread();
    const std::string path = ctx.dataDir() + "/save";
    std::string seen;
    ctx.scenes().add("First", [&](World& w) {
        GameObject* o = w.createObject("Saver");
        auto* s = o->addComponent<SaverThenLeave>();
        s->path = path;
        s->next = "Second";
        w.enterScene(o);
    });
    ctx.scenes().add("Second", [&](World& w) {
        GameObject* o = w.createObject("Reader");
        auto* r = o->addComponent<ReaderAtStart>();
        r->path = path;
        r->seen = &seen;
        w.enterScene(o);
    });
    ASSERT_TRUE(world.loadSceneNow("First"));
    for (int i = 0; i < 10 && seen.empty(); ++i)
        world.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(seen == std::string(128 * 1024, 'q') + "29") << "found " << seen.size() << " bytes";
}
