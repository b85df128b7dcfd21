// Kills the real game at random moments around its saves and checks the data folder after each
// kill, the way the next start-up would find it.
//
//   sevenstep_crashtest GAME [KILLS] [SEED]
//
// Three kinds of play take turns, each in a folder of its own that lives on from kill to kill
// (so every start also completes or clears what the last kill left): a won battle (the
// autoplayer fights and leaves by the portal, saving on the way), a death (the run record is
// set to one point of health first, so the hero falls and the run is reset: the widest save),
// and a soak of battles back to back. Half the kills land at a random moment of the run; the
// other half just after the game starts a save (it names each save in a journal first, see
// engine/serial/save_writer.h). One kill in eight is a SIGTERM instead, which must end the game
// within a few seconds with every save made.
//
// After each kill the folder is recovered with the game's own start-up code and checked:
//   torn     a save file that does not read whole (a JSON file that does not parse)
//   mixed    the set of files is neither the state before the last save begun nor after it
//   stray    a temporary file or a commit record is left after recovery
//   freeze   a SIGTERM the game did not answer within the limit
//   sanitizer  a report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer in the
//              game's output (a sanitizer build)
// It prints one line per kind with its count and exits with 1 when any is not zero.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/serial/files.h"
#include "engine/serial/record_reader.h"
#include "engine/serial/save_transaction.h"

namespace fs = std::filesystem;
using namespace seven;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kSaveNames[] = {"/HeroData.json",    "/heroStatsROD.json",    "/heroStatsROD_reset.json",
                                  "/SkinData.json",    "/SkinResetData.json",   "/CraftingData.json",
                                  "/RoadmapData.json", "/LeaderboardData.json", "/ChestData.json",
                                  "/TutorialData.json"};

// The folder's save files by name; a missing file has no entry.
using State = std::map<std::string, std::string>;

State readState(const std::string& folder) {
    State s;
    for (const char* name : kSaveNames) {
        std::string text;
        if (files::readAllText(folder + name, text)) s[name] = std::move(text);
    }
    return s;
}

struct Journal {
    State done;                 // the start state with every finished save applied
    std::optional<State> begun; // ... and the save begun last, if it did not finish
    bool lastFinished = true;
};

// Reads the journal the game wrote (save_writer.h): "begin N", N times "<path> <bytes>" and the
// text, then "done" or "failed". A block the kill cut short was never handed to the disk.
Journal replay(const std::string& journalPath, const std::string& folder, State start) {
    Journal j;
    j.done = std::move(start);
    std::string text;
    files::readAllText(journalPath, text);
    std::size_t at = 0;
    auto line = [&](std::string& out) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) return false;
        out = text.substr(at, nl - at);
        at = nl + 1;
        return true;
    };
    std::string l;
    while (line(l)) {
        if (l.rfind("begin ", 0) != 0) break;
        std::size_t n = std::strtoul(l.c_str() + 6, nullptr, 10);
        State next = j.done;
        bool whole = true;
        for (std::size_t i = 0; i < n && whole; ++i) {
            std::string head;
            if (!line(head)) {
                whole = false;
                break;
            }
            std::size_t sp = head.rfind(' ');
            std::string path = head.substr(0, sp);
            std::size_t bytes = std::strtoul(head.c_str() + sp + 1, nullptr, 10);
            if (at + bytes + 1 > text.size()) {
                whole = false;
                break;
            }
            std::string name = path.substr(folder.size());
            next[name] = text.substr(at, bytes);
            at += bytes + 1;
        }
        if (!whole) break; // the kill came while the game was naming the save: not begun
        std::string end;
        if (line(end) && end == "done") {
            j.done = std::move(next);
            continue;
        }
        j.begun = std::move(next);
        j.lastFinished = false;
        break;
    }
    return j;
}

struct Counts {
    int kills = 0, terms = 0, torn = 0, mixed = 0, stray = 0, freeze = 0, sanitizer = 0;
    int savesBegun = 0, midSave = 0, completed = 0;
};

bool isJsonName(const std::string& name) {
    return name != "/SkinData.json" && name != "/SkinResetData.json";
}

int countBegins(const std::string& journalPath) {
    std::string text;
    files::readAllText(journalPath, text);
    int n = 0;
    for (std::size_t at = 0; (at = text.find("begin ", at)) != std::string::npos; ++at)
        if (at == 0 || text[at - 1] == '\n') ++n;
    return n;
}

pid_t launch(const std::string& game, const std::vector<std::string>& args, const std::string& journal,
             const std::string& logFile) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setenv("SEVENSTEP_SAVE_JOURNAL", journal.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::FILE* out = std::fopen(logFile.c_str(), "w");
    if (out) {
        ::dup2(fileno(out), 1);
        ::dup2(fileno(out), 2);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(game.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(game.c_str(), argv.data());
    std::_Exit(127);
}

// Waits for the child up to `limit`; true when it ended.
bool waitFor(pid_t pid, std::chrono::milliseconds limit) {
    auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD)) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sevenstep_crashtest GAME [KILLS] [SEED]\n");
        return 2;
    }
    const std::string game = fs::absolute(argv[1]).string();
    const int kills = argc > 2 ? std::atoi(argv[2]) : 300;
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : std::random_device{}();
    std::mt19937 rng(seed);
    log::setQuiet(true);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // lines show as they come when piped to a file

    std::string root = (fs::temp_directory_path() / "sevenstep-crash-XXXXXX").string();
    if (!::mkdtemp(root.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    struct Kind {
        const char* name;
        std::vector<std::string> args;
        bool weakHero;
    };
    const Kind kinds[] = {
        {"battle", {"--headless", "--autoplay", "--scene", "Battle", "--seconds", "120"}, false},
        {"death", {"--headless", "--autoplay", "--scene", "Battle", "--seconds", "120"}, true},
        {"soak", {"--headless", "--autoplay", "--soak", "4", "--seconds", "600"}, false},
    };
    // How long a run of each kind lasts when left alone, measured on the first run of each.
    std::map<std::string, double> runSeconds;
    std::map<std::string, int> runSaves;
    Counts c;
    for (int i = 0; i < kills; ++i) {
        const Kind& kind = kinds[i % 3];
        const std::string folder = root + "/" + kind.name;
        fs::create_directories(folder);
        const std::string journal = root + "/journal";
        fs::remove(journal);
        if (kind.weakHero)
            files::writeAllText(folder + "/heroStatsROD.json",
                                "{\"currentHealth\":1.0,\"maxHealth\":1.0,\"currentStamina\":100.0,"
                                "\"maxStamina\":100.0,\"damageMin\":10,\"damageMax\":15}");
        const State before = readState(folder);
        std::vector<std::string> args = kind.args;
        args.insert(args.end(), {"--data-dir", folder, "--seed", std::to_string(rng() % 100000)});
        const std::string logFile = root + "/log";

        if (!runSeconds.count(kind.name)) {
            auto t0 = Clock::now();
            pid_t pid = launch(game, args, journal, logFile);
            waitFor(pid, std::chrono::minutes(5));
            runSeconds[kind.name] = std::chrono::duration<double>(Clock::now() - t0).count();
            runSaves[kind.name] = countBegins(journal);
            std::printf("crashtest: a whole %s run takes %.2f s and makes %d saves\n", kind.name,
                        runSeconds[kind.name], runSaves[kind.name]);
            fs::remove(journal);
            if (kind.weakHero)
                files::writeAllText(folder + "/heroStatsROD.json", before.at("/heroStatsROD.json"));
        }
        const State start = readState(folder);

        const bool term = rng() % 8 == 0;
        const bool atSave = rng() % 2 == 0;
        pid_t pid = launch(game, args, journal, logFile);
        auto t0 = Clock::now();
        const double span = runSeconds[kind.name];
        if (atSave) {
            // Just after the k-th save is named: inside or right around its writes.
            int k = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::max(1, runSaves[kind.name])));
            auto delay = std::chrono::microseconds(rng() % 4000);
            while (countBegins(journal) < k && !waitFor(pid, std::chrono::milliseconds(0)) &&
                   Clock::now() - t0 < std::chrono::duration<double>(span * 1.5))
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            std::this_thread::sleep_for(delay);
        } else {
            std::uniform_real_distribution<double> at(0.0, span);
            std::this_thread::sleep_for(std::chrono::duration<double>(at(rng)));
        }
        ::kill(pid, term ? SIGTERM : SIGKILL);
        if (term) {
            ++c.terms;
            if (!waitFor(pid, std::chrono::seconds(10))) {
                ++c.freeze;
                std::printf("crashtest: freeze: the %s run did not quit within 10 s of SIGTERM\n", kind.name);
                ::kill(pid, SIGKILL);
                waitFor(pid, std::chrono::seconds(10));
            }
        } else {
            waitFor(pid, std::chrono::seconds(10));
        }
        ++c.kills;

        std::string output;
        files::readAllText(logFile, output);
        for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
            if (output.find(report) != std::string::npos) {
                ++c.sanitizer;
                std::printf("crashtest: sanitizer: %s after kill %d\n", report, i);
                break;
            }
        files::recoverDataFolder(folder);
        Journal j = replay(journal, folder, start);
        c.savesBegun += countBegins(journal);
        if (!j.lastFinished) ++c.midSave;
        const State after = readState(folder);

        for (const auto& [name, text] : after) {
            nlohmann::json doc;
            if (isJsonName(name) && !serial::parseJson(text, doc)) {
                ++c.torn;
                std::printf("crashtest: torn: %s%s after kill %d\n", folder.c_str(), name.c_str(), i);
            }
        }
        bool same = after == j.done || (j.begun && after == *j.begun);
        if (term && !j.lastFinished) same = false; // a SIGTERM must let the last save finish
        if (!same) {
            ++c.mixed;
            std::printf("crashtest: mixed: %s after kill %d (%s)\n", folder.c_str(), i,
                        term ? "SIGTERM" : "SIGKILL");
            for (const char* name : kSaveNames) {
                auto a = after.find(name);
                auto d = j.done.find(name);
                bool eqDone =
                    (a == after.end()) == (d == j.done.end()) && (a == after.end() || a->second == d->second);
                std::printf("    %-26s %s\n", name, eqDone ? "as after the last finished save" : "differs");
            }
        }
        for (const auto& e : fs::directory_iterator(folder)) {
            std::string n = e.path().filename().string();
            if (files::isTempFileName(n) || "/" + n == files::kCommitRecordName) {
                ++c.stray;
                std::printf("crashtest: stray: %s after kill %d\n", e.path().c_str(), i);
            }
        }
        if (j.begun && after == *j.begun && after != j.done) ++c.completed;
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    std::printf("crashtest: seed %u, %d kills (%d by SIGTERM), %d saves begun, %d kills inside a save "
                "(%d of them found after it)\n",
                seed, c.kills, c.terms, c.savesBegun, c.midSave, c.completed);
    std::printf("crashtest: torn %d, mixed %d, stray %d, freeze %d, sanitizer %d\n", c.torn, c.mixed, c.stray,
                c.freeze, c.sanitizer);
    return c.torn + c.mixed + c.stray + c.freeze + c.sanitizer == 0 ? 0 : 1;
}
