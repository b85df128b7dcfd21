/*
 * Dresses a hero figure in random skins by taking pieces off and putting pieces on its
 * CombinedSkin, and fills a random avatar and nickname beside it. start() checks the lists once
 * and sets usable_, without which update() does nothing. From then on update() starts SkinSwitcher
 * whenever canChange is set, and each run makes one pass() and then waits. The ID and flag fields
 * carry state between passes: they tell the next pass which pieces to remove, so they must match
 * what was put on.
 */
#include "appearance/skin_randomizer_video.h"

#include "engine/core/describe.h"

#include <algorithm>

#include "appearance/combined_skin.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/label.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(SkinRandomizerVideo) {
    d.field("hero", &SkinRandomizerVideo::hero, "the figure; its PlayerController gives the look").required();
    d.field("switcherSpeed", &SkinRandomizerVideo::switcherSpeed, "seconds between two combinations");
    d.field("canChange", &SkinRandomizerVideo::canChange);
    d.field("canChangeAcc", &SkinRandomizerVideo::canChangeAcc);
    d.field("avatars", &SkinRandomizerVideo::avatars, "avatar pictures (skins of the avatar figure)");
    d.field("avatarSlot", &SkinRandomizerVideo::avatarSlot, "shows the drawn avatar");
    d.field("nick", &SkinRandomizerVideo::nick, "shows the drawn nickname");
    d.field("nicks", &SkinRandomizerVideo::nicks);
    d.field("hair", &SkinRandomizerVideo::hair, "at least four; entry 3 is worn with entry 2");
    d.field("hairID", &SkinRandomizerVideo::hairID);
    d.field("head", &SkinRandomizerVideo::head, "at least four; entry 3 is worn with entry 2");
    d.field("headID", &SkinRandomizerVideo::headID);
    d.field("mouth", &SkinRandomizerVideo::mouth);
    d.field("mouthID", &SkinRandomizerVideo::mouthID);
    d.field("body", &SkinRandomizerVideo::body);
    d.field("bodyID", &SkinRandomizerVideo::bodyID);
    d.field("moustache", &SkinRandomizerVideo::moustache);
    d.field("isMoustacheOn", &SkinRandomizerVideo::isMoustacheOn);
    d.field("eyelash", &SkinRandomizerVideo::eyelash);
    d.field("isEyelashOn", &SkinRandomizerVideo::isEyelashOn);
    d.field("armor", &SkinRandomizerVideo::armor);
    d.field("boots", &SkinRandomizerVideo::boots);
    d.field("gloves", &SkinRandomizerVideo::gloves);
    d.field("helmet", &SkinRandomizerVideo::helmet);
    d.field("isArmorOn", &SkinRandomizerVideo::isArmorOn);
    d.field("areBootsOn", &SkinRandomizerVideo::areBootsOn);
    d.field("areGlovesOn", &SkinRandomizerVideo::areGlovesOn);
    d.field("isHelmetOn", &SkinRandomizerVideo::isHelmetOn);
    d.field("equipSword", &SkinRandomizerVideo::equipSword, "carried");
    d.field("equipScythe", &SkinRandomizerVideo::equipScythe, "carried");
    d.field("equipShield", &SkinRandomizerVideo::equipShield, "carried");
    d.field("weaponsID", &SkinRandomizerVideo::weaponsID, "carried");
    d.op("EquipWeapon", &SkinRandomizerVideo::EquipWeapon, "does nothing");
}
SEVEN_REGISTER_COMPONENT(SkinRandomizerVideo);

namespace {
constexpr const char* kWaist = "hero/waist_material";
constexpr const char* kStraws = "hero/straws";

bool coin(Random& r) {
    return r.range(0, 2) == 1;
}
// The upper bound of range is exclusive, so the result is a valid index: a list of three gives 0,
// 1 or 2. The list must not be empty; callers check that first or rely on start().
int draw(Random& r, const std::vector<std::string>& list) {
    return r.range(0, static_cast<int>(list.size()));
}
// Gives nullptr for an index outside the list, which the on and off helpers of pass() skip, so an
// ID set in the scene may be out of range.
const std::string* at(const std::vector<std::string>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}
} // namespace

// Looked up anew at each use and never kept, so SkinSwitcher simply skips its pass when the hero,
// its controller or its look is gone.
CombinedSkin* SkinRandomizerVideo::skin() {
    GameObject* h = hero.get();
    auto* pc = h ? h->getComponent<PlayerController>() : nullptr;
    return pc ? pc->combinedSkin.get() : nullptr;
}

void SkinRandomizerVideo::start() {
    // Every list is drawn over its own length; the ones a pass cannot do without are checked
    // once here, so a thin scene shows its figure unchanged instead of reading past an end.
    std::string missing;
    if (!skin())
        missing = "a hero with a look";
    else if (body.empty())
        missing = "bodies";
    else if (mouth.empty())
        missing = "mouths";
    else if (hair.size() < 4)
        missing = "four hair pieces";
    else if (head.size() < 4)
        missing = "four head pieces";
    if (!missing.empty()) {
        log::warning("SkinRandomizerVideo on \"" + gameObject().name + "\" has no " + missing +
                     "; the showcase stands still");
        return;
    }
    usable_ = true;
    if (canChangeAcc) startSequence(AccountSwitcher());
}

void SkinRandomizerVideo::update() {
    // canChange is the lock between runs: SkinSwitcher clears it first and sets it again after its
    // wait, so one run is under way at a time. Clearing it from outside between runs pauses the
    // showcase.
    if (usable_ && canChange) startSequence(SkinSwitcher());
}

Seq SkinRandomizerVideo::AccountSwitcher() {
    canChangeAcc = false;
    Random rng = world().context().random().fork();
    if (!avatars.empty())
        if (SkeletonGraphic* slot = avatarSlot.get()) {
            // The figure is redrawn only when setSkin accepts the name; an unknown avatar leaves
            // the picture as it was.
            if (Skeleton* s = slot->skeleton();
                s && s->setSkin(avatars[static_cast<std::size_t>(draw(rng, avatars))]))
                slot->applyState();
        }
    if (!nicks.empty())
        if (Label* n = nick.get()) n->text = nicks[static_cast<std::size_t>(draw(rng, nicks))];
    co_await wait(switcherSpeed);
    canChangeAcc = true;
}

Seq SkinRandomizerVideo::SkinSwitcher() {
    canChange = false;
    if (CombinedSkin* s = skin()) {
        Random rng = world().context().random().fork();
        pass(*s, rng);
    }
    co_await wait(switcherSpeed);
    canChange = true;
}

void SkinRandomizerVideo::pass(CombinedSkin& skin, Random& rng) {
    auto worn = [&](const std::string& name) {
        const auto& list = *skin.skinsToCombine;
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    auto off = [&](const std::string* name) {
        if (name) skin.TakeOff(*name);
    };
    auto on = [&](const std::string* name) {
        if (name) skin.PutOn(*name);
    };

    // Body, with the waist cloth except on the third body.
    int r = draw(rng, body);
    // The old body must come off before bodyID is overwritten, since bodyID is the only record of
    // it. With bodyID 0 and a draw of 2, body 0 and the waist come off and body 2 goes on without
    // the waist.
    off(at(body, bodyID));
    skin.TakeOff(kWaist);
    bodyID = r;
    on(at(body, r));
    if (r != 2) skin.PutOn(kWaist);

    off(at(mouth, mouthID));
    mouthID = draw(rng, mouth);
    on(at(mouth, mouthID));

    auto facial = [&](const std::string& piece, bool& isOn) {
        if (piece.empty()) return;
        if (coin(rng)) {
            // The piece may still be worn from the last pass, as nothing takes it off beforehand;
            // the test keeps it from being put on twice.
            if (!worn(piece)) skin.PutOn(piece);
            isOn = true;
        } else {
            skin.TakeOff(piece);
            isOn = false;
        }
    };
    facial(moustache, isMoustacheOn);
    facial(eyelash, isEyelashOn);

    // All four entries come off, not just the drawn one, because entry 3 is put on beside entry 2
    // and no ID records it.
    for (int k = 0; k < 4; ++k) {
        off(at(hair, k));
        off(at(head, k));
    }
    // Draws 0, 1 or 2. Entry 3 is never drawn by itself, which is why the lists need four entries
    // but the range stops at three.
    hairID = rng.range(0, 3);
    on(at(hair, hairID));
    if (hairID == 2) on(at(hair, 3));
    skin.PutOn(kStraws);
    headID = rng.range(0, 3);
    on(at(head, headID));
    if (headID == 2) on(at(head, 3));

    // Holds references, so clearing isOn through a copied Piece changes the component's own flag.
    struct Piece {
        const std::string& name;
        bool& isOn;
    };
    for (Piece p : {Piece{armor, isArmorOn}, Piece{boots, areBootsOn}, Piece{gloves, areGlovesOn},
                    Piece{helmet, isHelmetOn}})
        if (p.isOn) {
            skin.TakeOff(p.name);
            p.isOn = false;
        }
    // An empty name skips the coin toss altogether, so leaving a piece out also shifts the random
    // numbers that later pieces get. The same holds for the boots, gloves and helmet below.
    if (!armor.empty() && coin(rng)) {
        // The armour replaces the body.
        off(at(body, bodyID));
        skin.TakeOff(kWaist);
        skin.PutOn(armor);
        // bodyID keeps the body drawn above although the armour hides it; the next pass takes the
        // armour off through this flag and puts a fresh body on.
        isArmorOn = true;
    }
    for (Piece p : {Piece{boots, areBootsOn}, Piece{gloves, areGlovesOn}})
        if (!p.name.empty() && coin(rng)) {
            skin.PutOn(p.name);
            p.isOn = true;
        }

    off(at(head, 3));
    off(at(hair, 2));
    skin.TakeOff(kStraws);

    if (!helmet.empty() && coin(rng)) {
        skin.PutOn(helmet);
        isHelmetOn = true;
    }
    ++passes_;
}
