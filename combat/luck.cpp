/*
 * Keeps a chance that carries over from try to try, and a panel to test it with. Luck moves
 * currentLuck on at every draw; LuckTest strikes blows against the Luck on its own object and
 * compares packed values each frame, so its labels also follow changes made elsewhere.
 */
#include "combat/luck.h"

#include "engine/core/describe.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

using namespace seven;

SEVEN_DESCRIBE(Luck) {
    d.field("baseLuck", &Luck::baseLuck, "chance gained per try, in hundredths");
    d.field("currentLuck", &Luck::currentLuck,
            "the chance now, in hundredths; set from baseLuck on creation");
}
SEVEN_REGISTER_COMPONENT(Luck);

SEVEN_DESCRIBE(LuckTest) {
    d.field("baseDamage", &LuckTest::baseDamage, "damage of a simulated blow");
    d.field("txtBaseLuck", &LuckTest::txtBaseLuck, "shows the luck gained per try").required();
    d.field("txtCurrentLuck", &LuckTest::txtCurrentLuck, "shows the chance now").required();
    d.field("txtBaseDamage", &LuckTest::txtBaseDamage, "shows the blow's damage").required();
    d.field("txtDamageOutput", &LuckTest::txtDamageOutput, "shows the last blow").required();
    d.field("btnSimulate", &LuckTest::btnSimulate, "strikes a simulated blow").required();
    d.op("OnSimulate", &LuckTest::OnSimulate, "one simulated blow");
}
SEVEN_REGISTER_COMPONENT(LuckTest);

void Luck::awake() {
    currentLuck = baseLuck;
}

bool Luck::IsLuckyThisTime() {
    // Both ends count: Random::range's upper bound is exclusive, so 101 makes 100 reachable.
    int r = world().context().random().range(1, 101);
    // A chance of 100 is certain to hit, and one of 0 or less cannot, since the draw is at least
    // 1.
    bool lucky = r <= currentLuck;
    // In 64 bits, so a hand-set chance near the int limits cannot overflow.
    long long next = lucky ? static_cast<long long>(baseLuck) + currentLuck - 100
                           : std::min<long long>(static_cast<long long>(baseLuck) + currentLuck, 100);
    // With baseLuck 20, misses take the chance from 20 to 40 to 60; a hit at 60 leaves 60 + 20 -
    // 100 = -20. The next two tries then miss for certain, bringing it to 0 and 20, which is how a
    // hit is paid back.
    currentLuck = static_cast<int>(std::clamp<long long>(next, INT32_MIN, INT32_MAX));
    return lucky;
}

void LuckTest::awake() {
    luck = Ref<Luck>(gameObject().getComponent<Luck>());
    if (!luck) log::warning("LuckTest on \"" + gameObject().name + "\" has no Luck beside it");
    if (Button* b = btnSimulate.get()) b->addListener([this] { OnSimulate(); });
    // Should the Luck beside it set its chance only after this point, the next update sees a
    // different hash and redraws.
    lastHash = ComputeHash();
    RefreshUI();
}

LuckTest::Hash LuckTest::ComputeHash() const {
    // Only has to notice a change of any of the three values: pack them, no mixing needed.
    auto u = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)); };
    const Luck* l = luck.get();
    // The step through 32 unsigned bits matters for negative values: widened directly, a baseLuck
    // of -1 would fill the upper half too and hide any change of baseDamage.
    return {u(baseDamage) << 32 | u(l ? l->baseLuck : 0), u(l ? l->currentLuck : 0)};
}

void LuckTest::update() {
    Hash h = ComputeHash();
    if (h == lastHash) return;
    RefreshUI();
    lastHash = h;
}

void LuckTest::RefreshUI() {
    if (Label* t = txtBaseDamage.get()) t->text = std::to_string(baseDamage);
    if (Luck* l = luck.get()) {
        if (Label* t = txtBaseLuck.get()) t->text = std::to_string(l->baseLuck);
        if (Label* t = txtCurrentLuck.get()) t->text = std::to_string(l->currentLuck);
    }
}

void LuckTest::OnSimulate() {
    Luck* l = luck.get();
    if (!l) return;
    // Doubled in 64 bits, so a baseDamage above half the int range does not overflow.
    long long damage = baseDamage;
    if (l->IsLuckyThisTime()) damage *= 2;
    if (Label* t = txtDamageOutput.get()) t->text = std::to_string(damage);
    if (Label* t = txtCurrentLuck.get()) t->text = std::to_string(l->currentLuck);
}
