/*
 * Plays a short scripted scene: a trigger activates the manager's object, start checks the cast
 * and launches one master sequence, and that launches overlapping smaller ones for animation, text
 * and walking. The walking sequence only sets shared fields; update does the moving. At the end
 * the interface and the game's camera come back, while the cinematic bars slide away when their
 * animator's "OutTrig" is set.
 */
#include "presentation/cutscene_manager.h"

#include "engine/core/describe.h"

#include <cmath>

#include "data/tags.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

#include <algorithm>

using namespace seven;

SEVEN_DESCRIBE(CutsceneManager) {
    d.field("actors", &CutsceneManager::actors, "the actors; the script plays the first");
    d.field("markers", &CutsceneManager::markers, "where the actor walks, by index (two needed)");
    d.field("timer", &CutsceneManager::timer, "distance the actor may move this frame, units");
    d.field("maxSpeed", &CutsceneManager::maxSpeed, "base walking speed, units per second");
    d.field("isMoving", &CutsceneManager::isMoving);
    d.field("ID", &CutsceneManager::ID, "the marker walked to");
    d.field("speedMulti", &CutsceneManager::speedMulti, "speed factor of the current walk");
    d.field("playerUI", &CutsceneManager::playerUI, "the hero's interface, hidden while it plays");
    d.field("textField", &CutsceneManager::textField, "where the lines show").required();
    d.field("cameraMain", &CutsceneManager::cameraMain, "the game's camera, back at the end");
    d.field("cameraCutscene", &CutsceneManager::cameraCutscene, "the camera while it plays");
    d.field("kaszeta", &CutsceneManager::kaszeta, "the cinematic frame (animator bool \"OutTrig\")")
        .required();
}
SEVEN_REGISTER_COMPONENT(CutsceneManager);

SEVEN_DESCRIBE(TriggerCutscene) {
    d.field("cutsceneGO", &TriggerCutscene::cutsceneGO,
            "the object with the CutsceneManager, hidden until then")
        .required();
}
SEVEN_REGISTER_COMPONENT(TriggerCutscene);

SEVEN_DESCRIBE(CinematicFrame) {
    d.field("top", &CinematicFrame::top, "the upper bar, anchored to the top edge").required();
    d.field("bottom", &CinematicFrame::bottom, "the lower bar, anchored to the bottom edge").required();
    d.field("slideInTime", &CinematicFrame::slideInTime, "seconds");
    d.field("slideOutTime", &CinematicFrame::slideOutTime, "seconds");
}
SEVEN_REGISTER_COMPONENT(CinematicFrame);

namespace {
void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
} // namespace

Animator* CutsceneManager::animatorOf(GameObject* o) const {
    return o ? o->getComponentInChildren<Animator>() : nullptr;
}

void CutsceneManager::start() {
    int liveMarkers = 0;
    for (const auto& m : markers)
        liveMarkers += m ? 1 : 0;
    // The script walks to markers 0 and 1, so those two must exist whatever else the list holds.
    // Returning here leaves the cameras and the hero's interface untouched.
    if (actors.empty() || !actors[0] || liveMarkers < 2 || markers.size() < 2 || !markers[0] || !markers[1]) {
        log::warning("Cutscene on \"" + gameObject().name +
                     "\" needs an actor and two markers; it does not play");
        return;
    }
    playable_ = true;
    playing_ = true;
    startSequence(StartCutscene());
    // Clearing this after the sequence has been started does no harm, because the script waits a
    // full second before it launches any walk. The base speed is set to 1 here, replacing the
    // scene's value, so a walk's speed factor is its speed in units per second.
    isMoving = false;
    maxSpeed = 1.0f;
    setActive(playerUI, false);
    setActive(cameraCutscene, true);
}

// Launched sequences run alongside this one, so their delays count from the launch. Counted from
// the start: heal at 1.1 s, first line from 2.1 to 3.1, walk to marker 0 at 3.2, walk to marker 1
// at 5.2, attack and second line at 7.0, closing at 10.0 and done at 10.8, each give or take a
// frame.
Seq CutsceneManager::StartCutscene() {
    setActive(kaszeta, true);
    co_await wait(1.0f);
    startSequence(StartAnim(0.1f, "HealTrigger"));
    startSequence(WriteText(1.1f, 1.0f, " *siorb, siorb * "));
    co_await wait(2.0f);
    startSequence(MoveMe(0.2f, 0, 3.0f, actors[0]));
    co_await wait(2.0f);
    startSequence(StartAnim(2.0f, "atkTrigger"));
    startSequence(WriteText(2.0f, 0.9f, " Take that n00b! "));
    startSequence(MoveMe(0.2f, 1, 1.0f, actors[0]));
    co_await wait(4.0f);
    startSequence(KaszetaOut(1.0f));
}

// The name is taken by value because the body resumes after the caller's temporary string is gone;
// a reference would dangle after the first wait. WriteText takes its text by value for the same
// reason.
Seq CutsceneManager::StartAnim(float delay, std::string animName) {
    co_await wait(delay);
    if (Animator* a = animatorOf(actors.empty() ? nullptr : actors[0].get())) a->setBool(animName, true);
}

// There is one set of walk fields, so a later call redirects a walk still under way. The target
// only receives the animator's speed; update moves actors[0], so the two must be the same object.
Seq CutsceneManager::MoveMe(float delay, int markerID, float speed, Ref<GameObject> target) {
    co_await wait(delay);
    timer = 0.0f;
    speedMulti = speed;
    if (Animator* a = animatorOf(target.get())) a->setFloat("Speed", speed);
    ID = markerID;
    isMoving = true;
}

Seq CutsceneManager::WriteText(float delay, float timeToRead, std::string text) {
    co_await wait(delay);
    if (Label* t = textField.get()) t->text = text;
    co_await wait(timeToRead);
    // Clears whatever the field holds by then, so a line that began while this one was showing
    // would be wiped early; the script keeps its lines apart.
    if (Label* t = textField.get()) t->text.clear();
}

Seq CutsceneManager::KaszetaOut(float delay) {
    co_await wait(delay);
    setActive(cameraCutscene, false);
    if (Animator* a = animatorOf(kaszeta.get())) a->setBool("OutTrig", true);
    // Gives the bars time to slide out before the interface returns. A slideOutTime above 0.8
    // would leave them still moving at that point.
    co_await wait(0.8f);
    setActive(cameraMain, true);
    setActive(playerUI, true);
    // Cleared last, so anyPlaying stays true until the interface and camera are back.
    playing_ = false;
}

// Walks every object in the world on each call. A manager whose object is inactive does not count,
// even if it was stopped in the middle of its script.
bool CutsceneManager::anyPlaying(const World& world) {
    for (const auto& o : world.objects())
        if (o->activeInHierarchy())
            if (auto* c = o->getComponent<CutsceneManager>(); c && c->playing()) return true;
    return false;
}

void CutsceneManager::update() {
    timer = maxSpeed * world().time.deltaTime * speedMulti;
    if (!playable_ || !isMoving) return;
    // The index is valid because playable_ is set only after start has found a first actor; the
    // object behind it can still vanish, hence the null check below.
    GameObject* actor = actors[0].get();
    GameObject* marker = (ID >= 0 && ID < static_cast<int>(markers.size())) ? markers[ID].get() : nullptr;
    if (!actor || !marker) {
        isMoving = false; // the scene lost its actor or marker: stand still rather than walk nowhere
        return;
    }
    Vec2 from = actor->position();
    Vec2 to = marker->position();
    Vec2 d = to - from;
    float dist = std::sqrt(d.x * d.x + d.y * d.y);
    // The last step lands exactly on the marker instead of overshooting, and a distance of zero
    // never reaches the division. With 5 units to go towards (3, 4) and a step of 0.05, the actor
    // moves by (0.03, 0.04).
    Vec2 next = dist <= timer ? to : from + d * (timer / dist);
    actor->setPosition(next);
    // A negative x scale mirrors the figure while the marker lies to its left. The size is fixed
    // at 0.1 and replaces any scale the scene gave the actor.
    actor->transform.localScale = next.x > to.x ? Vec2{-0.1f, 0.1f} : Vec2{0.1f, 0.1f};
    Vec2 left = to - next;
    // Compares squared lengths, so the limit is a distance of 0.00001 units.
    if (left.x * left.x + left.y * left.y < 1e-10f) {
        isMoving = false;
        if (Animator* a = animatorOf(actor)) a->setFloat("Speed", 0.0f);
    }
}

void TriggerCutscene::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().tag != tags::kPlayer) return;
    if (GameObject* c = cutsceneGO.get()) c->setActive(true);
}

// Each showing starts with both bars fully outside; placing them at once avoids a frame at their
// old position.
void CinematicFrame::onEnable() {
    shown_ = 0.0f;
    place();
}

void CinematicFrame::update() {
    // Only the Animator on this very object is read, so that is the one on which KaszetaOut's
    // "OutTrig" has to arrive.
    Animator* a = gameObject().getComponent<Animator>();
    bool out = a && a->getBool("OutTrig");
    float dt = world().time.deltaTime;
    // shown_ moves between 0 and 1 at a constant rate, so a change of direction continues from the
    // current place. The lower limit on the times avoids dividing by zero.
    if (out)
        shown_ = std::max(0.0f, shown_ - dt / std::max(slideOutTime, 1e-3f));
    else
        shown_ = std::min(1.0f, shown_ + dt / std::max(slideInTime, 1e-3f));
    place();
}

void CinematicFrame::place() {
    // Each bar hangs on its edge and moves out by its own height; eased so the motion settles.
    float e = shown_ * shown_ * (3.0f - 2.0f * shown_);
    // Up is negative, so the top bar leaves upward and the bottom bar downward. At shown_ = 0.25,
    // e is about 0.156, and a bar 100 high sits about 84 beyond its resting place.
    if (UiRect* t = top.get()) t->offset.y = -t->size.y * (1.0f - e);
    if (UiRect* b = bottom.get()) b->offset.y = b->size.y * (1.0f - e);
}
