// The navigation state of one World: its walk grid, its agents, a per-step neighbour index
// for separation, the per-step budget of path searches and a per-step cache of tag lookups.
//
// It lives as a component on a hidden object named "NavSystem" that never enters the scene
// (so find-by-tag and find-by-name never see it). It is made on first use and goes with the
// world's objects: a scene change or the world's end frees it, and the next use makes a new
// one. Agents hold it through a Ref, so nothing dangles when it goes first.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/nav/nav_grid.h"

namespace seven {

class NavAgent;

class NavSystem : public Component {
  public:
    /// Cells one physics step may spend on path searches, over all agents of the world.
    static constexpr int kSearchBudgetPerStep = 24000;
    /// Separation acts within this many times the sum of two agents' radii.
    static constexpr float kSeparationReach = 1.5f;

    NavSystem();
    ~NavSystem() override;
    const char* typeName() const override { return "NavSystem"; }

    /// The system of a world, made on first use.
    static NavSystem& of(World& world);
    /// The system of a world if it exists (never makes one; safe while the world is going).
    static NavSystem* find(World& world);

    NavGrid& grid() { return *grid_; } ///< The world's walk grid.

    /// Registers an active agent (NavAgent::onEnable). Returns a serial for staggering work.
    int add(NavAgent* agent);
    /// Unregisters an agent (NavAgent::onDisable).
    void remove(NavAgent* agent);
    int agentCount() const { return static_cast<int>(agents_.size()); } ///< Active agents.

    /// Called by each agent at the start of its physics-step work with its own last step
    /// number; returns the current step number (a new step begins when an agent comes round
    /// a second time).
    long long beginStep(long long lastStepOfAgent);
    /// The first active object with the tag, looked up once per step and tag; nullptr for none.
    GameObject* findTagged(const std::string& tag);
    /// Whether a path search may run now (the step's budget is not spent).
    bool searchAllowed() const { return budgetLeft_ > 0; }
    /// Charges the budget with the cells a search expanded; `seconds` is the real time it took.
    void chargeSearch(int expanded, double seconds = 0.0) {
        budgetLeft_ -= std::max(1, expanded);
        ++searches_;
        searchSeconds_ += seconds;
    }
    /// Path searches run and the real seconds they took, since the system was made (benchmarks).
    long long searches() const { return searches_; }
    double searchSeconds() const { return searchSeconds_; }

    /// Fewer active agents than this search on their own: a field costs a search of the whole
    /// grid, which a handful of searches toward one target undercut.
    static constexpr int kFieldMinAgents = 24;

    /// The flow field agents seeking `tag` with `radius` share, made toward `to`: remade when
    /// the grid changed or when it is `interval` seconds old at `now`, so one search per target
    /// per re-plan interval serves every agent (a route down a field the target has since
    /// left ends at the target when the field's goal sees it, else it is partial until the
    /// next field). Its search is charged to the step's budget; its time counts in the
    /// searching agent's. nullptr with fewer than kFieldMinAgents agents, or when the grid
    /// allows none (empty, or too large): the agent then searches on its own. Valid until the
    /// next call.
    NavField* field(const std::string& tag, Vec2 to, float radius, double now, double interval);
    /// Turns flow fields off (every agent searches on its own) or on (the default); benchmarks.
    void setFlowFields(bool on) { flowFields_ = on; }
    bool flowFields() const { return flowFields_; }
    /// Flow fields built since the system was made.
    long long fieldBuilds() const { return fieldBuilds_; }

    /// A nearby agent and its position at the start of the step.
    struct Neighbour {
        const NavAgent* agent;
        Vec2 position;
    };
    /// Fills `out` with the other active agents within `reach` of `p` (positions as at the
    /// start of the step). The list is valid until the next call.
    void neighbours(const NavAgent* self, Vec2 p, float reach, std::vector<Neighbour>& out);

    void onRemoved() override;

  private:
    struct Entry {
        std::int64_t key;
        int agent;
    };
    void buildIndex();
    std::int64_t keyOf(int cx, int cy) const {
        return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
    }
    void unlist();
    long long searches_ = 0;
    double searchSeconds_ = 0.0;

    std::unique_ptr<NavGrid> grid_;
    std::vector<NavAgent*> agents_;
    std::vector<Vec2> positions_; // snapshot for the neighbour index, by agent slot
    std::vector<Entry> index_;    // sorted by key
    float indexCell_ = 1.0f;
    long long step_ = 0;
    long long indexStep_ = -1;
    long long tagStep_ = -1;
    struct TagLookup {
        Ref<GameObject> object;
        bool none = false; // nothing had the tag when looked up this step
    };
    std::map<std::string, TagLookup> tags_;
    struct FieldEntry {
        NavField field;
        double madeAt = 0.0;
    };
    std::map<std::pair<std::string, float>, FieldEntry> fields_;
    bool flowFields_ = true;
    long long fieldBuilds_ = 0;
    int budgetLeft_ = kSearchBudgetPerStep;
    int serial_ = 0;
    World* world_ = nullptr;
};

} // namespace seven
