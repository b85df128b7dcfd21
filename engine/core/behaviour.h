// Behaviours: components with game code.
//
// The callbacks, in the order the engine makes them (see frame.h for one frame):
//   1. awake()          once, when the object first enters the scene active (creation);
//   2. onEnable()       each time the behaviour becomes active (after awake the first time);
//   3. start()          once, before the behaviour's first fixedUpdate/update (the first frame);
//   4. fixedUpdate()    every physics step (0.02 s of game time) while active;
//   5. onTriggerEnter/Exit(other)  after the physics step in which a trigger area met or left `other`;
//   6. update()         every frame while active;
//   7. lateUpdate()     every frame after all updates and due sequences (cameras);
//   8. onDisable()      each time it becomes inactive (hidden, disabled or removed);
//   9. onDestroy()      once, when its object is removed.
// A behaviour that does not override update/fixedUpdate/lateUpdate costs nothing per frame:
// the base version marks it and the world drops it from that list.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace seven {

class Collider2D;

class Behaviour : public Component {
  public:
    Behaviour() { behaviour_ = true; }
    ~Behaviour() override;

    /// Own enabled flag; a disabled behaviour gets no per-frame calls (its sequences keep running).
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and its object active in the scene.
    bool isActiveAndEnabled() const;

    /// Starts a timed sequence owned by this behaviour: it runs at once up to its first wait.
    /// Returns its handle (already Finished if it ended in that first step). Starting on a
    /// hidden object logs a warning, runs nothing and returns an Aborted handle; an empty Seq
    /// gives an empty handle. Hiding or removing the object stops it (see sequence.h).
    SeqHandle startSequence(Seq seq);
    /// Stops every sequence this behaviour owns (Aborted; their clean-up runs, in start order).
    void stopAllSequences();
    /// Number of this behaviour's sequences still running (tests, dump).
    int runningSequences() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() { noFixedUpdate_ = true; }
    virtual void update() { noUpdate_ = true; }
    virtual void lateUpdate() { noLateUpdate_ = true; }
    virtual void onTriggerEnter(Collider2D& other) {}
    virtual void onTriggerExit(Collider2D& other) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false; // onEnable delivered and onDisable not yet
    bool noUpdate_ = false, noFixedUpdate_ = false, noLateUpdate_ = false;
    bool inUpdateList_ = false;
};

} // namespace seven
