// The world: the objects of the current scene, the clock, the frame loop, the sequences,
// the physics world and scene changes. One World exists per running game (and per test); it
// runs in an engine context (context.h) that holds what outlives its scenes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace seven {

class EngineContext;
class Physics;
class FrameHooks;
class Camera;

/// Clock of the world. All values in seconds.
struct Time {
    float deltaTime = 0.0f;         ///< Scaled frame time of this frame (0 while the scale is 0).
    float unscaledDeltaTime = 0.0f; ///< Real frame time.
    float fixedDeltaTime = 0.02f;   ///< Physics step, game time.
    float timeScale = 1.0f;         ///< Game time scale; 0 stops game time and game-time waits.
    double time = 0.0;              ///< Game time since the world started.
    double unscaledTime = 0.0;      ///< Unscaled time since the world started.
    long long frameCount = 0;       ///< Frames run so far.
    bool inFixedStep = false;       ///< True while physics-step work runs.
};

/// Hooks the application plugs into the frame (input polling, rendering, tracing).
class FrameHooks {
  public:
    virtual ~FrameHooks() = default;
    virtual void beginFrame(World& w) {} ///< Before step 1 (input for this frame).
    virtual void render(World& w) {}     ///< Step 9.
    virtual void sceneStarted(World& w, const std::string& name) {}
    virtual void endFrame(World& w) {} ///< After step 10.
};

class World {
  public:
    /// An empty world in `context` (templates, scenes, content, input and the data folder come
    /// from there). The context must outlive the world.
    explicit World(EngineContext& context);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time time;

    /// Runs one frame of `dt` unscaled seconds (see frame.h for the order).
    void runFrame(float dt);

    // --- objects ---
    /// Makes an empty object in the scene (active, at the origin, no parent).
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    /// Makes the object enter the scene: creation callbacks of its tree (used after building a tree).
    void enterScene(GameObject* root);
    /// Removes an object and its children now: they are hidden at once, their Refs test empty,
    /// onDestroy runs, and the memory is freed at the end of the frame.
    void destroy(GameObject* obj);
    /// Removes an object after `delaySeconds` of game time.
    void destroy(GameObject* obj, float delaySeconds);

    /// First active object with the tag, or nullptr.
    GameObject* findWithTag(const std::string& tag) const;
    /// Every active object with the tag, in creation order.
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    /// First active object with the name, or nullptr. "A/B" finds child B of a root named A.
    GameObject* find(const std::string& name) const;
    /// First object with the name, active or not.
    GameObject* findIncludingInactive(const std::string& name) const;
    /// The root objects (no parent) in creation order.
    std::vector<GameObject*> roots() const;
    /// All objects in creation order (valid until the end of the frame).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    /// The context this world runs in.
    EngineContext& context() const { return *context_; }

    /// Cameras on objects active in the scene, in the order they became active (valid until the
    /// next change of an object's activity). Camera keeps the list (engine/render/camera.cpp), so
    /// that finding the main camera each frame walks the cameras, not every object.
    const std::vector<Camera*>& activeCameras() const { return cameras_; }
    /// Adds (`active`) or removes a camera of the list; adding one twice keeps one entry.
    void setCameraActive(Camera* camera, bool active);

    /// Makes an instance of a template of the context at a position and rotation, optionally
    /// under a parent. Logs and returns nullptr for an unknown template.
    GameObject* instantiate(const std::string& templatePath, Vec2 position = {}, float rotation = 0.0f,
                            GameObject* parent = nullptr);

    // --- scenes ---
    /// Requests a load of a scene of the context by name. It takes effect at the end of the
    /// frame, or, when the scene holds exit gates (scene_exit.h), at the end of the frame in
    /// which they have closed. A later request before the load replaces the name. An unknown
    /// name logs one line and the current scene goes on. A request ends any pause: the time
    /// scale goes back to 1 so that the closing transition plays.
    void loadScene(const std::string& name);
    /// Loads a scene now (start-up and tests): clears the world and builds the scene, with the
    /// time scale back at 1 (a paused scene never leaks into the next one).
    bool loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    /// The scene a request is waiting to load; empty when none is.
    const std::string& pendingScene() const { return pendingScene_; }
    /// Asks the application to close at the end of the frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Physics& physics() { return *physics_; }
    void setHooks(FrameHooks* hooks) { hooks_ = hooks; }
    FrameHooks* hooks() const { return hooks_; }

    /// Number of sequences still running in the world.
    int runningSequences() const;
    /// Removes every object (at once; used between scenes and by tests).
    void clear();

  private:
    friend class Behaviour;
    friend class GameObject;
    friend class LoadContext;
    friend class SeqHandle;

    struct SeqEntry {
        void* handle; // coroutine_handle<Seq::promise_type> address; null once ended
        Behaviour* owner;
        std::weak_ptr<const bool> ownerAlive;
        long long order;                           // start order, for a stable resume order
        std::shared_ptr<detail::SeqStatus> status; // what its handles read
        bool cancelled = false;                    // stopped while it was running; freed when it suspends
    };
    struct DelayedRemoval {
        Ref<GameObject> target;
        double at;
    };

    void objectActivated(GameObject* o);
    void objectDeactivated(GameObject* o);
    void behaviourEnabled(Behaviour* b);
    void behaviourDisabled(Behaviour* b);
    void queueStart(Behaviour* b);
    void runPendingStarts();
    void runFixedSteps();
    void resumeSequences();
    void stopSequences(Behaviour* owner);
    void stopSequence(void* frame);
    SeqHandle addSequence(Behaviour* owner, Seq seq);
    bool isOnStack(void* frame) const;
    void compactSequences();
    void abortAllSequences();
    void endOfFrame();
    void destroyTree(GameObject* obj);
    void syncClock();
    bool exitGatesClosed() const;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<Behaviour*> updateList_, fixedList_, lateList_, startList_;
    std::vector<Camera*> cameras_;
    std::vector<SeqEntry> sequences_;
    std::vector<DelayedRemoval> delayed_;
    long long seqOrder_ = 0;
    // Sequences whose code is on the call stack right now (a sequence may start another, whose
    // first step runs inside it); they are marked cancelled instead of freed when stopped.
    std::vector<void*> onStack_;
    bool resuming_ = false; // step 6 walks sequences_ by index: no erasing meanwhile
    double fixedAccumulator_ = 0.0;
    EngineContext* context_;
    Physics* physics_ = nullptr;
    FrameHooks* hooks_ = nullptr;
    std::string sceneName_;
    std::string pendingScene_;
    std::vector<Ref<Component>> exitGates_; // gates the pending load waits for
    double exitAskedAt_ = 0.0;              // unscaled time of the first pending request
    bool quitRequested_ = false;
    bool listsDirty_ = false;
};

/// Builds a scene into a world (see scene_registry.h).
using SceneBuilder = std::function<void(World&)>;

// The physics module provides these (engine/physics); the world owns one Physics.
namespace physics_hooks {
Physics* create();
void destroy(Physics* p);
void step(Physics& p, float dt);   ///< One fixed step of dt seconds.
void dispatchTriggers(Physics& p); ///< Trigger notifications of the last step.
} // namespace physics_hooks

} // namespace seven
