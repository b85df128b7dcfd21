// The enemy's wounds and death, and the poison and electricity that blessed weapons bring.
#include "combat/enemy_controller.h"

#include "battle/level_manager.h"
#include "combat/overcolor_effector.h"
#include "data/tags.h"
#include "engine/anim/animator.h"
#include "engine/core/context.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/world_label.h"
#include "hero/player_controller.h"
#include "presentation/audio_manager.h"

using namespace seven;

namespace {
void show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->setActive(on);
}
void setLoop(const Ref<GameObject>& carrier, bool on) {
    if (GameObject* c = carrier.get())
        if (auto* am = c->getComponent<AudioManager>()) am->isLoop = on;
}
} // namespace

void EnemyController::TakeDamage(float amount) {
    // Killed() is called from this method alone, so stopping here keeps a late poison tick from
    // counting the kill or giving experience twice.
    if (isDead) return;
    std::string shown = shortestNumber(amount);
    log::info("i hit it for: " + shown);
    if (Label* l = dmgTakenText.get()) {
        // The label's own size and colour are saved once, before ShowCritical can overwrite them.
        // Later blows start from that saved look, so a critical style does not carry over to a
        // plain number.
        if (!numberStyleKept_) {
            numberStyleKept_ = true;
            numberSize_ = l->fontSize;
            numberColor_ = l->color;
        }
        l->text = shown;
        l->fontSize = numberSize_;
        l->color = numberColor_;
        // Blows in quick succession take turns at three places, so a number never lands on
        // the one before it.
        if (auto* wl = dynamic_cast<WorldLabel*>(l)) {
            static constexpr Vec2 kPlaces[] = {{0.0f, 0.0f}, {34.0f, -26.0f}, {-34.0f, -14.0f}};
            wl->screenOffset = kPlaces[hitsShown_++ % 3];
            wl->onActiveChanged(true); // pops again even while the last number still shows
        }
    }
    CurrentHealth -= amount;
    playSound(getHitAudio.get());
    if (OvercolorEffector* fx = damageEffect.get()) {
        fx->DamageAnimation();
        setAnimBool("isDamage", true);
    }
    // Health is fractional, and a remainder below one whole point counts as death: 10.5 less 10
    // leaves 0.5 and kills. The flag goes up before Killed() so that damage arriving from then on
    // is ignored.
    if (CurrentHealth < 1.0f) {
        isDead = true;
        Killed();
    }
    // The killing blow shows its number too: with the default 0 s delay and 2 s display it is done
    // before the removal at 4 s.
    startSequence(DmgNumsShow());
}

// Call this after TakeDamage, which writes the text it adds to: "35" becomes "35!". The size is
// worked out from the saved plain size, so 20 gives 29 however often it is called.
void EnemyController::ShowCritical() {
    Label* l = dmgTakenText.get();
    if (!l) return;
    l->text += "!";
    l->fontSize = (numberSize_ > 0.0f ? numberSize_ : l->fontSize) * 1.45f;
    l->color = Color::hex(0xff7a2a);
}

void EnemyController::Killed() {
    playSound(dieAudio.get());
    // The removal is only scheduled here; the object stays for 4 s, which gives the death
    // animation and effect started below time to play.
    world().destroy(&gameObject(), 4.0f);
    if (LevelManager* lm = levelManager.get()) lm->CreatureKilled();
    canMove = false;
    setAnimBool("isMoving", false);
    setAnimBool("isDead", true);
    setAnimBool("die", true);
    show(deathVFX, true);
    if (NavAgent* a = agent()) a->canMove = false;
    if (GameObject* h = world().findWithTag(tags::kPlayer))
        if (auto* pc = h->getComponent<PlayerController>())
            pc->GetExp(creature ? static_cast<float>(creature->expGive) : 0.0f);
}

Seq EnemyController::DmgNumsShow() {
    // Set up before the first wait, so the panel is hidden even if the sequence is cut short.
    Cleanup hidden([this] { show(dmgNums, false); });
    co_await wait(dmgNumsShowDelay);
    show(dmgNums, true);
    co_await wait(dmgNumsShowTime);
}

void EnemyController::GetPoisoned() {
    // Set, not added to: a second poisoning starts another series instead of raising the count.
    // With the defaults one series deals 5 x 10 = 50 damage over 10 s.
    numOfPoisonStacks = 5;
    startSequence(TakingPoisonDamage());
}

Seq EnemyController::TakingPoisonDamage() {
    isPoisoned = true;
    show(poisonGO, true);
    // Each poisoning counts its own ticks against the shared stack count, so overlapping
    // series each deal all of theirs; the first to finish (or be cut short) takes the effect off.
    Cleanup cured([this] {
        isPoisoned = false;
        show(poisonGO, false);
    });
    for (int tick = 0; tick < numOfPoisonStacks; ++tick) {
        // The wait comes first, so the poisoning blow itself brings no tick. After death the loop
        // still runs on, but TakeDamage ignores it.
        co_await wait(poisonTickDelay);
        TakeDamage(static_cast<float>(poisonDamage));
    }
}

void EnemyController::GetElectrified() {
    GetThunderstriked();
    startSequence(TakingElectrifiedSlow());
}

void EnemyController::GetThunderstriked() {
    // Drawn before the flag is set: only an enemy still charged from an earlier blow is struck.
    if (world().context().random().fork().range(0, 2) != 1 || !isElectrified) return;
    // Without a template the strike still deals its damage, only with no effect to see.
    if (!thundeStrike.path.empty())
        world().instantiate(thundeStrike.path, gameObject().position(), gameObject().rotation());
    TakeDamage(static_cast<float>(thunderStrikeDamage));
}

Seq EnemyController::TakingElectrifiedSlow() {
    isElectrified = true;
    setLoop(audioElectrified, true);
    show(electrifiedGO, true);
    if (NavAgent* a = agent()) a->maxSpeed = 0.5f;
    Cleanup discharged([this] {
        isElectrified = false;
        setLoop(audioElectrified, false);
        show(electrifiedGO, false);
        if (NavAgent* a = agent()) a->maxSpeed = 1.0f;
    });
    co_await wait(electrifiedDelay);
}

Seq EnemyController::DamageNumbers() {
    // range's upper bound is exclusive, so three effects give 0 to 2, but an empty list would have
    // no valid index to draw.
    if (dmgNumVFX.empty()) co_return;
    Ref<GameObject> fx = dmgNumVFX[static_cast<std::size_t>(
        world().context().random().fork().range(0, static_cast<int>(dmgNumVFX.size())))];
    show(fx, true);
    Cleanup hidden([fx] { show(fx, false); });
    co_await wait(1.0f);
}

Seq EnemyController::DamageColor() {
    if (SpriteRenderer* s = m_SpriteRenderer.get()) s->color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    Cleanup white([this] {
        if (SpriteRenderer* s = m_SpriteRenderer.get()) s->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    });
    co_await wait(0.1f);
}
