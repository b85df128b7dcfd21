/*
 * Drives a world: its frame, its sequences, the life of its objects and the change of scene.
 * runFrame moves the time, then calls starts, fixed steps, updates, due sequences, delayed
 * removals, late updates and rendering in a fixed order. Callbacks may create, hide or remove
 * objects at nearly any point, so the walks go by index and removal only marks an object.
 * endOfFrame later drops the marked ones from the lists and frees them, and after that loads a
 * requested scene once its exit gates allow it. Only clear frees objects at once.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

#include "engine/core/context.h"
#include "engine/core/coro.h"
#include "engine/core/frame_work.h"
#include "engine/core/log.h"
#include "engine/core/scene_exit.h"
#include "engine/core/scene_registry.h"

namespace seven {

// The clock is static and so shared by all worlds. A world copies its own time in with syncClock
// before it runs sequence code, because wait() and nextFrame() read these values when they are
// called.
double SequenceClock::gameTime = 0.0;
double SequenceClock::unscaledTime = 0.0;
long long SequenceClock::frame = 0;

namespace {
// Upper limit of fixed steps in one frame; time still owed beyond it is dropped in runFixedSteps.
constexpr int kMaxPhysicsSteps = 8;
// Tolerance in seconds for comparing summed times. Without it a wait or step that rounding leaves
// a hair short would slip to the next frame.
constexpr double kTimeEpsilon = 1e-6;

Seq::Handle handleOf(void* address) {
    return Seq::Handle::from_address(address);
}
} // namespace

World::World(EngineContext& context) : context_(&context), physics_(physics_hooks::create()) {}

// clear comes first because its callbacks and clean-ups run while physics_ still exists. The
// second abort ends sequences that those clean-ups may have started in turn.
World::~World() {
    clear();
    abortAllSequences();
    graveyard_.clear();
    physics_hooks::destroy(physics_);
    physics_ = nullptr;
}

void World::syncClock() {
    SequenceClock::gameTime = time.time;
    SequenceClock::unscaledTime = time.unscaledTime;
    SequenceClock::frame = time.frameCount;
}

void World::runFrame(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    if (hooks_) hooks_->beginFrame(*this);

    // 1. time
    time.frameCount++;
    time.unscaledDeltaTime = dt;
    time.unscaledTime += dt;
    time.deltaTime = dt * std::max(0.0f, time.timeScale);
    time.time += time.deltaTime;
    syncClock();

    // 2.-4. starts and physics steps
    runPendingStarts();
    // Starts run on both sides of the fixed steps. The second pass starts behaviours enabled
    // during a step, so they already get their update in this frame.
    runFixedSteps();
    runPendingStarts();

    // 5. per-frame work
    // enableCalled_ is set exactly while the behaviour is enabled and active in the scene.
    // The list may grow while it is walked; new entries wait for their start anyway.
    for (std::size_t i = 0, n = updateList_.size(); i < n; ++i) {
        Behaviour* b = updateList_[i];
        if (b->enableCalled_ & b->started_ & !b->noUpdate_) b->update();
    }

    // 6. due sequences
    resumeSequences();

    // 7. delayed removals
    for (std::size_t i = 0; i < delayed_.size(); ++i) {
        // `at` is in game time, so a time scale of 0 holds back a pending delay. destroy runs
        // callbacks that may append to delayed_, hence the indexing anew on each access and the
        // erase only after the walk.
        if (delayed_[i].at <= time.time + kTimeEpsilon) {
            if (auto* o = delayed_[i].target.get()) destroy(o);
            delayed_[i].target.reset();
        }
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](auto& d) { return !d.target; }),
                   delayed_.end());

    // 8. late work
    for (std::size_t i = 0; i < lateList_.size(); ++i) {
        Behaviour* b = lateList_[i];
        if (!b->enableCalled_ || b->noLateUpdate_ || !b->started_) continue;
        b->lateUpdate();
    }

    // 9. rendering
    if (hooks_) hooks_->render(*this);

    // 10. end of frame
    endOfFrame();
    if (hooks_) hooks_->endFrame(*this);
}

void World::runPendingStarts() {
    // The size is read anew on each pass, so behaviours enabled by a start() join the end of the
    // list and are started in the same walk.
    for (std::size_t i = 0; i < startList_.size(); ++i) {
        Behaviour* b = startList_[i];
        // Cleared before the checks: a behaviour that is hidden now is skipped, and
        // behaviourEnabled can queue it again when it is next shown.
        b->startQueued_ = false;
        if (!b->alive() || b->started_ || !b->isActiveAndEnabled()) continue;
        // Set before the call, so start() runs at most once even if it disables and enables its
        // own behaviour.
        b->started_ = true;
        b->start();
    }
    startList_.clear();
}

void World::runFixedSteps() {
    // Time left over carries to the next frame. With a step of 0.02 and 0.05 accumulated, two
    // steps run and 0.01 remains.
    fixedAccumulator_ += time.deltaTime;
    int steps = 0;
    const float step = time.fixedDeltaTime;
    while (fixedAccumulator_ + kTimeEpsilon >= step) {
        fixedAccumulator_ -= step;
        // The ninth pass gives up before doing any work, so a frame runs at most eight steps.
        if (++steps > kMaxPhysicsSteps) {
            // A stall: drop the backlog instead of spiralling.
            fixedAccumulator_ = 0.0;
            break;
        }
        time.inFixedStep = true;
        for (std::size_t i = 0; i < fixedList_.size(); ++i) {
            Behaviour* b = fixedList_[i];
            if (!b->enableCalled_ || b->noFixedUpdate_ || !b->started_) continue;
            b->fixedUpdate();
        }
        physics_hooks::step(*physics_, step);
        physics_hooks::dispatchTriggers(*physics_);
        time.inFixedStep = false;
        // After a single step, runFrame's next call to runPendingStarts does this work. With more
        // steps, behaviours made meanwhile must be started here for the later steps to reach their
        // fixedUpdate.
        if (steps > 1) runPendingStarts();
    }
    // The tolerance lets a step run slightly early, which can leave a tiny negative remainder.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
}

// ---------------------------------------------------------------- sequences
//
// Ending a sequence always goes: mark its state, empty its entry, then free the frame. Freeing
// runs its clean-up, which may start, stop or hide things and so change sequences_; by then
// the list is already consistent and nothing holds a reference into it.

namespace {
// Only a Running state is overwritten, so a sequence already marked Aborted while on the stack
// stays so. The status is settled before the frame is destroyed: a clean-up that asks its own
// handle sees the sequence as ended, and with world null a stop() does nothing.
void endFrame(void* frame, const std::shared_ptr<detail::SeqStatus>& status, SeqState end) {
    if (status) {
        if (status->state == SeqState::Running) status->state = end;
        status->world = nullptr;
    }
    if (frame) handleOf(frame).destroy();
}
} // namespace

// Tells whether a sequence is executing right now, perhaps beneath other calls. Its frame must not
// be destroyed then, so the stopping functions only set `cancelled` and leave the freeing to
// addSequence or resumeSequences, whichever resumed it.
bool World::isOnStack(void* frame) const {
    return std::find(onStack_.begin(), onStack_.end(), frame) != onStack_.end();
}

void World::compactSequences() {
    // The step-6 walk and any sequence on the stack find their entries by position or handle;
    // emptied entries are dropped once nothing walks the list.
    if (resuming_ || !onStack_.empty()) return;
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s.handle; }),
                     sequences_.end());
}

SeqHandle World::addSequence(Behaviour* owner, Seq seq) {
    syncClock();
    // From here the world owns the frame and must destroy it, which happens through endFrame.
    Seq::Handle h = seq.release();
    auto status = std::make_shared<detail::SeqStatus>();
    status->world = this;
    status->frame = h.address();
    // Listed before the first resume, so a sequence that stops itself or hides its owner during
    // its first step is found and marked.
    sequences_.push_back({h.address(), owner, owner->token(), seqOrder_++, status});
    onStack_.push_back(h.address());
    h.resume();
    onStack_.pop_back();
    // The vector may have changed while the first step ran; find the entry by handle.
    for (std::size_t i = sequences_.size(); i-- > 0;) {
        SeqEntry& e = sequences_[i];
        if (e.handle != h.address()) continue;
        // Covers a sequence that ended without waiting, one stopped during its first step, and one
        // whose owner is gone or hidden by the time it suspends. Anything else stays listed for
        // resumeSequences.
        if (h.done() || e.cancelled || !owner->alive() || !owner->gameObject().activeInHierarchy()) {
            // Cancelled outweighs done: a sequence that hides its own object and then runs to its
            // end is Aborted, not Finished.
            const SeqState end = h.done() && !e.cancelled ? SeqState::Finished : SeqState::Aborted;
            // Moved out because compactSequences may erase the entry, after which `e` no longer
            // refers to it.
            auto st = std::move(e.status);
            e.handle = nullptr;
            compactSequences();
            endFrame(h.address(), st, end);
        }
        break;
    }
    return SeqHandle(std::move(status));
}

void World::resumeSequences() {
    syncClock();
    resuming_ = true;
    // Walked by index. Sequences started meanwhile are appended and not resumed before a later
    // frame; nothing is erased until the walk is over, so entry i stays at i (unless the world
    // is cleared by a sequence, hence the checks).
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count && i < sequences_.size(); ++i) {
        void* frame = sequences_[i].handle;
        if (!frame || sequences_[i].cancelled) continue;
        Seq::Handle root = handleOf(frame);
        const WaitState& w = root.promise().wait;
        bool due = false;
        switch (w.kind) {
        case WaitState::Kind::GameTime:
            // The frame test makes a wait of 0 last: begun in frame 10, its time is already
            // reached, but it is due only from frame 11.
            due = time.time + kTimeEpsilon >= w.until && time.frameCount > w.afterFrame;
            break;
        case WaitState::Kind::Unscaled:
            due = time.unscaledTime + kTimeEpsilon >= w.until && time.frameCount > w.afterFrame;
            break;
        case WaitState::Kind::Frame:
            due = time.frameCount > w.afterFrame;
            break;
        case WaitState::Kind::None:
            due = true;
            break;
        }
        if (!due) continue;
        // The frame that is suspended may be a nested Seq, and that one must be resumed, not the
        // root awaiting it. When it ends, its final awaiter passes control to the outer frame.
        // Whether the sequence is over is still asked of the root.
        auto inner = root.promise().innermost;
        onStack_.push_back(frame);
        if (inner)
            inner.resume();
        else
            root.resume();
        onStack_.pop_back();
        std::size_t at = i;
        if (at >= sequences_.size() || sequences_[at].handle != frame) {
            // The sequence cleared the world: its entry was kept, elsewhere in the list.
            at = 0;
            while (at < sequences_.size() && sequences_[at].handle != frame)
                ++at;
            if (at == sequences_.size()) continue;
        }
        SeqEntry& e = sequences_[at];
        // Neither done nor cancelled means that it has reached another wait and keeps its entry.
        if (!root.done() && !e.cancelled) continue;
        const SeqState end = e.cancelled ? SeqState::Aborted : SeqState::Finished;
        auto st = std::move(e.status);
        e.handle = nullptr;
        endFrame(frame, st, end);
    }
    resuming_ = false;
    compactSequences();
}

// Works in two passes. The first empties the owner's entries and collects their frames, the second
// frees them in list order, since a clean-up may change sequences_ and would upset the first loop.
void World::stopSequences(Behaviour* owner) {
    std::vector<std::pair<void*, std::shared_ptr<detail::SeqStatus>>> ended;
    for (auto& s : sequences_) {
        if (s.owner != owner || !s.handle || s.cancelled) continue;
        if (isOnStack(s.handle)) {
            s.cancelled = true; // freed once it suspends
            s.status->state = SeqState::Aborted;
            continue;
        }
        ended.emplace_back(s.handle, std::move(s.status));
        s.handle = nullptr;
    }
    if (ended.empty()) return;
    compactSequences();
    for (auto& [frame, status] : ended)
        endFrame(frame, status, SeqState::Aborted);
}

// Finds the entry by the address of its root frame. After endFrame the loop must not go on,
// because the clean-up may have changed the list.
void World::stopSequence(void* frame) {
    for (auto& s : sequences_) {
        if (s.handle != frame || s.cancelled) continue;
        if (isOnStack(frame)) {
            s.cancelled = true;
            s.status->state = SeqState::Aborted;
            return;
        }
        auto st = std::move(s.status);
        s.handle = nullptr;
        compactSequences();
        endFrame(frame, st, SeqState::Aborted);
        return;
    }
}

void World::abortAllSequences() {
    // Frames on the stack (a sequence that cleared the world) stay listed, cancelled, and are
    // freed when they suspend.
    std::vector<SeqEntry> all;
    // With the list swapped out, a clean-up that starts a sequence adds to the new sequences_ and
    // not to the list being walked.
    all.swap(sequences_);
    for (auto& s : all) {
        if (!s.handle) continue;
        if (isOnStack(s.handle)) {
            s.cancelled = true;
            s.status->state = SeqState::Aborted;
            sequences_.push_back(std::move(s));
            continue;
        }
        endFrame(s.handle, s.status, SeqState::Aborted);
    }
}

int World::runningSequences() const {
    int n = 0;
    for (auto& s : sequences_)
        if (s.handle && !s.cancelled) ++n;
    return n;
}

void SeqHandle::stop() {
    // endFrame sets `world` to null, so a handle that outlives its sequence or the world does not
    // reach through a stale pointer.
    if (!s_ || s_->state != SeqState::Running || !s_->world) return;
    s_->world->stopSequence(s_->frame);
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(const std::string& name, GameObject* parent) {
    // objects_ owns the object through a unique_ptr, so the returned pointer survives growth of
    // the vector. The object is not in the scene yet: its callbacks wait for enterScene.
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    frame_work::add(frame_work::Work::ObjectsMade);
    GameObject* o = objects_.back().get();
    if (parent) o->setParent(parent, false);
    return o;
}

void World::enterScene(GameObject* root) {
    if (!root || root->removed()) return;
    // Mark the whole tree first so that callbacks that look around see their siblings.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->inScene_ = true;
        for (auto* c : o->children_)
            stack.push_back(c);
    }
    // A root without a parent is treated as if under an active one.
    root->refreshActive(root->parent_ ? root->parent_->activeInScene_ : true);
}

// Each component hears onActiveChanged(true) before its behaviour is enabled; objectDeactivated
// goes the other way round. The index loop allows for callbacks that add components.
void World::objectActivated(GameObject* o) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        c->onActiveChanged(true);
        if (!o->activeInScene_) return; // a callback hid the object again
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabled_) behaviourEnabled(b);
    }
}

void World::objectDeactivated(GameObject* o) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            if (b->enableCalled_) {
                // Cleared before the callback, so an onDisable that hides the object again does
                // not run twice.
                b->enableCalled_ = false;
                b->onDisable();
            }
            // Follows onDisable, and runs for disabled behaviours too, since theirs may still have
            // sequences under way.
            stopSequences(b);
        }
        c->onActiveChanged(false);
    }
}

// Calls awake once in the behaviour's life, then onEnable each time it becomes enabled, and queues
// start for the next runPendingStarts.
void World::behaviourEnabled(Behaviour* b) {
    if (!b->awoken_) {
        b->awoken_ = true;
        b->awake();
        // awake may have disabled the behaviour or hidden its object; onEnable then waits for the
        // next time.
        if (!b->isActiveAndEnabled()) return;
    }
    if (b->enableCalled_) return;
    b->enableCalled_ = true;
    b->onEnable();
    // A behaviour keeps its place in the lists while disabled and the walks skip it by
    // enableCalled_, so enabling it again must not add a second entry.
    if (!b->inUpdateList_) {
        b->inUpdateList_ = true;
        updateList_.push_back(b);
        fixedList_.push_back(b);
        lateList_.push_back(b);
    }
    queueStart(b);
}

// Disabling a behaviour by itself leaves its sequences running; they stop when the object is
// hidden, in objectDeactivated.
void World::behaviourDisabled(Behaviour* b) {
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    b->onDisable();
}

void World::queueStart(Behaviour* b) {
    if (b->started_ || b->startQueued_) return;
    b->startQueued_ = true;
    startList_.push_back(b);
}

// Goes children first, so a child's onDestroy runs while its parent is not yet marked removed.
// onDestroy is kept for behaviours whose awake has run. Memory stays valid until endOfFrame or
// clear frees it.
void World::destroyTree(GameObject* obj) {
    for (std::size_t i = 0; i < obj->children_.size(); ++i)
        destroyTree(obj->children_[i]);
    for (auto& c : obj->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->onDestroy();
        c->onRemoved();
    }
    obj->markRemoved();
    listsDirty_ = true;
}

void World::destroy(GameObject* obj) {
    if (!obj || obj->removed()) return;
    // Hide first so onDisable runs and sequences stop, then tell everyone it goes.
    if (obj->inScene_ && obj->activeInScene_) {
        // activeSelf_ is switched off only for the hiding and then restored, so callbacks during
        // the removal read the object's own setting.
        bool self = obj->activeSelf_;
        obj->activeSelf_ = false;
        obj->refreshActive(false);
        obj->activeSelf_ = self;
    }
    if (obj->removed()) return; // removed by its own onDisable
    destroyTree(obj);
    if (obj->parent_ && !obj->parent_->removed()) {
        auto& sib = obj->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
    }
    obj->parent_ = nullptr;
}

void World::destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->removed()) return;
    // Holds a Ref, since the object may be removed before its time. A delay of 1.5 asked for at
    // game time 10 falls due in the first frame that reaches 11.5; a negative delay counts as 0.
    delayed_.push_back({Ref<GameObject>(obj), time.time + std::max(0.0f, delaySeconds)});
}

void World::endOfFrame() {
    if (listsDirty_) {
        listsDirty_ = false;
        // The lists hold plain pointers, so dead behaviours leave them before the graveyard is
        // emptied. Those with the `skip` flag set leave as well, which shortens the walks.
        auto dropDead = [](std::vector<Behaviour*>& list, bool Behaviour::*skip) {
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [skip](Behaviour* b) { return !b->alive() || b->*skip; }),
                       list.end());
        };
        dropDead(updateList_, &Behaviour::noUpdate_);
        dropDead(fixedList_, &Behaviour::noFixedUpdate_);
        dropDead(lateList_, &Behaviour::noLateUpdate_);
        startList_.erase(
            std::remove_if(startList_.begin(), startList_.end(), [](Behaviour* b) { return !b->alive(); }),
            startList_.end());
        // Stable, because the searches by name and tag depend on the order of objects_ for which
        // match comes first.
        auto firstDead =
            std::stable_partition(objects_.begin(), objects_.end(), [](auto& o) { return !o->removed(); });
        for (auto it = firstDead; it != objects_.end(); ++it)
            graveyard_.push_back(std::move(*it));
        objects_.erase(firstDead, objects_.end());
        sequences_.erase(
            std::remove_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s.handle; }),
            sequences_.end());
    } else if (time.frameCount % 64 == 0) {
        // Drop behaviours that never think from the per-frame lists now and then.
        listsDirty_ = true;
    }
    graveyard_.clear();

    // A scene is loaded here, after the frame's walks have finished, because clear empties the
    // lists they go through.
    if (!pendingScene_.empty() && exitGatesClosed()) {
        // Taken out as a separate string: loadSceneNow clears pendingScene_ while still using its
        // name argument.
        std::string name = std::exchange(pendingScene_, {});
        exitGates_.clear();
        loadSceneNow(name);
    }
}

// A gate that has been removed or hidden no longer holds up the load. After kMaxExitWait of
// unscaled time the load goes ahead whatever the gates say.
bool World::exitGatesClosed() const {
    if (time.unscaledTime - exitAskedAt_ >= kMaxExitWait) return true;
    for (const auto& g : exitGates_) {
        Component* c = g.get();
        if (c && c->gameObject().activeInHierarchy() && !dynamic_cast<SceneExitGate*>(c)->exitReady())
            return false;
    }
    return true;
}

void World::setCameraActive(Camera* camera, bool active) {
    // Asking twice for the same state changes nothing, so a camera is listed at most once.
    auto it = std::find(cameras_.begin(), cameras_.end(), camera);
    if (active && it == cameras_.end()) cameras_.push_back(camera);
    if (!active && it != cameras_.end()) cameras_.erase(it);
}

GameObject* World::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->activeInScene_ && !o->removed() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInScene_ && !o->removed() && o->tag == tag) out.push_back(o.get());
    return out;
}

GameObject* World::find(const std::string& name) const {
    // A slash makes the name a path from an active root: for "A/B/C" the root is "A" and "B/C" is
    // handed to its findChild. The object found must itself be active.
    auto slash = name.find('/');
    if (slash != std::string::npos) {
        GameObject* root = nullptr;
        std::string head = name.substr(0, slash);
        for (auto& o : objects_)
            if (!o->parent_ && o->activeInScene_ && !o->removed() && o->name == head) root = o.get();
        GameObject* c = root ? root->findChild(name.substr(slash + 1)) : nullptr;
        return c && c->activeInScene_ ? c : nullptr;
    }
    for (auto& o : objects_)
        if (o->activeInScene_ && !o->removed() && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::findIncludingInactive(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->removed() && o->name == name) return o.get();
    return nullptr;
}

// Returns a separate list, which lets clear remove objects while going through it.
std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->removed()) out.push_back(o.get());
    return out;
}

GameObject* World::instantiate(const std::string& templatePath, Vec2 position, float rotation,
                               GameObject* parent) {
    return context_->templates().instantiate(*this, templatePath, position, rotation, parent);
}

// ---------------------------------------------------------------- scenes

void World::loadScene(const std::string& name) {
    // Refused before anything is changed, so an unknown name leaves the scene and an earlier
    // request as they were.
    if (!context_->scenes().has(name)) {
        log::warning("Scene \"" + name + "\" is not registered; staying in \"" + sceneName_ + "\"");
        return;
    }
    // With a time scale of 0 left in place, game time would stand still while the gates close.
    time.timeScale = 1.0f;
    // A further request before the load replaces only the name; the gates already closing and
    // their time limit carry on.
    bool first = pendingScene_.empty();
    pendingScene_ = name;
    if (!first) return;
    // The gates present now close once; the load waits for them (see scene_exit.h).
    exitAskedAt_ = time.unscaledTime;
    exitGates_.clear();
    for (auto& o : objects_) {
        if (!o->activeInScene_ || o->removed()) continue;
        for (auto& c : o->components())
            if (dynamic_cast<SceneExitGate*>(c.get())) exitGates_.emplace_back(c.get());
    }
    // Called only after all gates are collected, since beginExit may create objects and so change
    // objects_. The Ref is tested because one gate's callback may remove another.
    for (std::size_t i = 0; i < exitGates_.size(); ++i)
        if (Component* c = exitGates_[i].get()) dynamic_cast<SceneExitGate*>(c)->beginExit(name);
}

bool World::loadSceneNow(const std::string& name) {
    if (!context_->scenes().has(name)) {
        log::warning("Scene \"" + name + "\" is not registered");
        return false;
    }
    // The next scene's owners read what this one saved, so its writes must be on disk first.
    context_->saves().waitAll();
    clear();
    // Drops a request made by callbacks during clear, so that it does not replace the scene about
    // to be built.
    pendingScene_.clear();
    exitGates_.clear();
    time.timeScale = 1.0f;
    sceneName_ = name;
    // The hook runs with the new name set and the world still empty, before build adds the
    // objects.
    if (hooks_) hooks_->sceneStarted(*this, name);
    context_->scenes().build(*this, name);
    return true;
}

void World::clear() {
    // Hide and remove every root; removal runs the callbacks, then free everything now.
    for (GameObject* r : roots())
        destroy(r);
    listsDirty_ = true;
    updateList_.clear();
    fixedList_.clear();
    lateList_.clear();
    startList_.clear();
    delayed_.clear();
    // Comes before the objects are freed, because clean-ups may still read their owners.
    abortAllSequences();
    for (auto& o : objects_)
        graveyard_.push_back(std::move(o));
    objects_.clear();
    graveyard_.clear();
    // Time left from the old scene must not cause a fixed step in the next one.
    fixedAccumulator_ = 0.0;
}

} // namespace seven
