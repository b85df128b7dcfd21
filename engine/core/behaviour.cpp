/*
 * Passes a behaviour's switch and sequence requests on to the world, which keeps the one list of
 * sequences that starting, stopping and counting all work on.
 */
#include "engine/core/behaviour.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace seven {

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the world is told, so code run by the calls below already sees the new value.
    enabled_ = on;
    if (!gameObject().activeInHierarchy() || !alive()) return;
    if (on)
        world().behaviourEnabled(this);
    else
        world().behaviourDisabled(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && alive() && gameObject().activeInHierarchy();
}

SeqHandle Behaviour::startSequence(Seq seq) {
    if (!seq.valid()) return {};
    if (!alive() || !gameObject().activeInHierarchy()) {
        log::warning("Sequence not started: object '" + gameObject().name + "' is hidden or removed");
        auto never = std::make_shared<detail::SeqStatus>();
        // Aborted rather than empty, so the caller can tell a refused start from an invalid Seq.
        never->state = SeqState::Aborted;
        return SeqHandle(std::move(never));
    }
    return world().addSequence(this, std::move(seq));
}

void Behaviour::stopAllSequences() {
    world().stopSequences(this);
}

int Behaviour::runningSequences() const {
    int n = 0;
    for (auto& e : world().sequences_)
        if (e.owner == this && e.handle && !e.cancelled) ++n;
    return n;
}

} // namespace seven
