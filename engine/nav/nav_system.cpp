/*
 * Gives each world one navigation system and does the work its agents share. Agents drive it: add
 * and remove keep the slot list, and beginStep advances the step number and refills the search
 * budget. The tag cache and the neighbour index remember the step they were filled in and refill
 * on the first query of a new one, so an agent calls beginStep before it queries. Flow fields age
 * by time instead and outlive steps.
 */
#include "engine/nav/nav_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"

namespace seven {

namespace {

/// The live system of each world. Entries leave when their system is removed.
std::unordered_map<World*, NavSystem*>& registry() {
    static std::unordered_map<World*, NavSystem*> map;
    return map;
}

} // namespace

NavSystem::NavSystem() = default;

NavSystem::~NavSystem() {
    unlist();
}

NavSystem* NavSystem::find(World& world) {
    auto& map = registry();
    auto it = map.find(&world);
    // A system that is no longer alive may still be listed; it counts as absent, and of() then
    // replaces its entry.
    if (it == map.end() || !it->second->alive()) return nullptr;
    return it->second;
}

NavSystem& NavSystem::of(World& world) {
    if (NavSystem* s = find(world)) return *s;
    GameObject* holder = world.createObject("NavSystem");
    auto* s = holder->addComponent<NavSystem>();
    s->world_ = &world;
    s->grid_ = std::make_unique<NavGrid>(&world.physics());
    registry()[&world] = s;
    return *s;
}

NavGrid& NavGrid::of(World& world) {
    return NavSystem::of(world).grid();
}

void NavSystem::unlist() {
    auto& map = registry();
    if (world_) {
        auto it = map.find(world_);
        // The world may by now be listed with a newer system, whose entry must stay.
        if (it != map.end() && it->second == this) map.erase(it);
    }
    world_ = nullptr;
}

void NavSystem::onRemoved() {
    unlist();
}

int NavSystem::add(NavAgent* agent) {
    assert(agent && agent->slot_ < 0 && "NavSystem::add: agent already registered");
    agent->slot_ = static_cast<int>(agents_.size());
    agents_.push_back(agent);
    indexStep_ = -1;
    return serial_++;
}

void NavSystem::remove(NavAgent* agent) {
    int slot = agent->slot_;
    if (slot < 0 || slot >= static_cast<int>(agents_.size()) || agents_[slot] != agent) return;
    // The last agent fills the gap: removing slot 1 of 4 moves the agent in slot 3 to slot 1. When
    // the removed agent is itself the last, the next line rewrites its own slot, so slot_ is
    // cleared only after that.
    agents_[slot] = agents_.back();
    agents_[slot]->slot_ = slot;
    agents_.pop_back();
    agent->slot_ = -1;
    // Slots moved: the neighbour index is stale.
    indexStep_ = -1;
}

// With step_ at 8, the first agent to pass 8 has come round again and opens step 9; the others,
// also passing 8, then just receive 9 and leave the budget alone.
long long NavSystem::beginStep(long long lastStepOfAgent) {
    if (lastStepOfAgent == step_) {
        ++step_;
        budgetLeft_ = kSearchBudgetPerStep;
    }
    return step_;
}

GameObject* NavSystem::findTagged(const std::string& tag) {
    if (tagStep_ != step_) {
        tagStep_ = step_;
        tags_.clear();
    }
    auto it = tags_.find(tag);
    if (it != tags_.end()) {
        // A miss holds for the whole step, so an object tagged later in the step is found in the
        // next one.
        if (it->second.none) return nullptr;
        GameObject* o = it->second.object.get();
        if (o && o->activeInHierarchy()) return o;
        // The one found earlier in this step has gone: look again.
    }
    GameObject* found = world_ ? world_->findWithTag(tag) : nullptr;
    tags_[tag] = {Ref<GameObject>(found), found == nullptr};
    return found;
}

NavField* NavSystem::field(const std::string& tag, Vec2 to, float radius, double now, double interval) {
    if (!flowFields_ || !grid_ || agentCount() < kFieldMinAgents) return nullptr;
    NavGrid& g = *grid_;
    FieldEntry& e = fields_[{tag, radius}];
    // The target's place is not part of the key: a field made at 10.0 with an interval of 0.5 is
    // reused until 10.5 even if the target moves.
    if (e.field.goal >= 0 && e.field.builds == g.builds() && now < e.madeAt + interval) return &e.field;
    const bool built = g.buildField(to, radius, e.field);
    e.madeAt = now;
    ++fieldBuilds_;
    budgetLeft_ -= std::max(1, e.field.expanded);
    return built ? &e.field : nullptr;
}

void NavSystem::buildIndex() {
    indexStep_ = step_;
    positions_.resize(agents_.size());
    index_.clear();
    float maxRadius = 0.1f;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        positions_[i] = agents_[i]->gameObject().position();
        // The floor of 0.1 and the cap of 5 keep the cell width between 0.3 and 15, so it is never
        // zero and one huge agent cannot put everyone in the same cell.
        maxRadius = std::max(maxRadius, std::min(agents_[i]->radius, 5.0f));
    }
    // Cells as wide as the longest reach, so a query looks at the 3x3 cells around it.
    indexCell_ = kSeparationReach * 2.0f * maxRadius;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        int cx = NavGrid::toCell(positions_[i].x / indexCell_);
        int cy = NavGrid::toCell(positions_[i].y / indexCell_);
        index_.push_back({keyOf(cx, cy), static_cast<int>(i)});
    }
    std::sort(index_.begin(), index_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

void NavSystem::neighbours(const NavAgent* self, Vec2 p, float reach, std::vector<Neighbour>& out) {
    out.clear();
    if (indexStep_ != step_) buildIndex();
    // The 3x3 cells cover only one cell width in each direction, so a longer reach would find some
    // agents and miss others at the same distance.
    reach = std::min(reach, indexCell_);
    int cx = NavGrid::toCell(p.x / indexCell_);
    int cy = NavGrid::toCell(p.y / indexCell_);
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x) {
            std::int64_t key = keyOf(x, y);
            auto it = std::lower_bound(index_.begin(), index_.end(), key,
                                       [](const Entry& e, std::int64_t k) { return e.key < k; });
            for (; it != index_.end() && it->key == key; ++it) {
                const NavAgent* other = agents_[it->agent];
                if (other == self) continue;
                Vec2 q = positions_[it->agent];
                if ((q - p).lengthSquared() <= reach * reach) out.push_back({other, q});
            }
        }
}

} // namespace seven
