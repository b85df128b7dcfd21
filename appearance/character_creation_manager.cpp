/*
 * Runs the screen on which the hero's hair, head, mouth, body, eyelash, moustache, avatar and name
 * are chosen. A choice moves an index through a list of skin names, swaps the matching skins in
 * the hero's CombinedSkin and writes the index to the hero's HeroStats; view ties these pieces
 * together for a kind. The first update opens the screen from the hero's record, the operations
 * then change it, and Done takes the name, saves the hero and loads the next scene. update also
 * refreshes the skeleton each frame.
 */
#include "appearance/character_creation_manager.h"

#include <algorithm>
#include <iterator>

#include "appearance/combined_skin.h"
#include "appearance/hero_name.h"
#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/find_component.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"
#include "hero/player_controller.h"
#include "presentation/scene_links.h"

using namespace seven;

SEVEN_DESCRIBE(CharacterCreationManager) {
    d.field("player", &CharacterCreationManager::player, "the hero whose look and record change").required();
    d.field("currentHair", &CharacterCreationManager::currentHair);
    d.field("currentHead", &CharacterCreationManager::currentHead);
    d.field("currentMouth", &CharacterCreationManager::currentMouth);
    d.field("currentBody", &CharacterCreationManager::currentBody);
    d.field("currentEyelash", &CharacterCreationManager::currentEyelash);
    d.field("currentMoustache", &CharacterCreationManager::currentMoustache);
    d.field("currentAvatar", &CharacterCreationManager::currentAvatar);
    d.field("skinID", &CharacterCreationManager::skinID, "kind the arrows change: 0 hair .. 5 moustache");
    d.field("hairs", &CharacterCreationManager::hairs, "skin names without \"hero/\"");
    d.field("heads", &CharacterCreationManager::heads, "only its length counts: the head types");
    d.field("mouths", &CharacterCreationManager::mouths);
    d.field("bodies", &CharacterCreationManager::bodies);
    d.field("eyelashes", &CharacterCreationManager::eyelashes);
    d.field("moustaches", &CharacterCreationManager::moustaches);
    // An entry added to a skin list needs its display name at the same place here; where this list
    // is shorter, showLabel falls back to another text.
    d.field("hairsName", &CharacterCreationManager::hairsName, "display names, index for index");
    d.field("headsName", &CharacterCreationManager::headsName);
    d.field("mouthsName", &CharacterCreationManager::mouthsName);
    d.field("bodiesName", &CharacterCreationManager::bodiesName);
    d.field("eyelashesName", &CharacterCreationManager::eyelashesName);
    d.field("moustachesName", &CharacterCreationManager::moustachesName);
    d.field("avatars", &CharacterCreationManager::avatars, "skins of the avatar picture's skeleton");
    d.field("currentAvatarImage", &CharacterCreationManager::currentAvatarImage);
    d.field("skinLabel", &CharacterCreationManager::skinLabel, "six labels, by kind");
    d.field("heroName", &CharacterCreationManager::heroName);
    d.field("heroNamePlaceholder", &CharacterCreationManager::heroNamePlaceholder);
    d.field("nextScene", &CharacterCreationManager::nextScene, "scene Done loads").sceneName();
    d.op("SelectSkinType", &CharacterCreationManager::SelectSkinType);
    d.op("PutOnSkin", &CharacterCreationManager::PutOnSkin);
    d.op("changeAvatar", &CharacterCreationManager::changeAvatar);
    d.op("SetHeroName", &CharacterCreationManager::SetHeroName);
    d.op("SetData", &CharacterCreationManager::SetData);
    d.op("LoadFromHero", &CharacterCreationManager::LoadFromHero);
    d.op("Done", &CharacterCreationManager::Done);
}
SEVEN_REGISTER_COMPONENT(CharacterCreationManager);

namespace {
// The scene's lists leave this prefix out, so it is added before a name goes to CombinedSkin.
// kHeadAndHairSet and headTypeSkins hold full names already.
constexpr const char* kPrefix = "hero/";
// Hair 1 of the scene's list is the first part of a two-part hair; the second part goes with it.
constexpr const char* kTwoPartHair = "hair_2_part1";
constexpr const char* kSecondPart = "hero/hair_2_part2";
constexpr const char* kPlaceholder = "Your username";
// Indexed by kind number, so the order must match the kinds from Hair to Moustache.
constexpr const char* kKindNames[] = {"hair", "head", "mouth", "body", "eyelash", "moustache"};

bool wears(const CombinedSkin& cs, const std::string& name) {
    const auto& list = *cs.skinsToCombine;
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Removes every copy of the skin. The loop ends only because RemoveSkin takes at least one copy
// off per call.
void takeOffAll(CombinedSkin& cs, const std::string& name) {
    while (wears(cs, name))
        cs.RemoveSkin(name);
}
} // namespace

// The union of what headTypeSkins returns for its three types. A piece added there must be added
// here too, or it would stay on when another head is chosen.
const std::array<const char*, 9> CharacterCreationManager::kHeadAndHairSet = {
    "hero/head",         "hero/head_2",       "hero/head_2_shadow", "hero/head_3",   "hero/hair",
    "hero/hair_2_part1", "hero/hair_2_part2", "hero/hair_3",        "hero/head_band"};

// The default covers type 0 and also any type above 2, so a heads list with more than three
// entries shows the first head again for the extra ones.
std::vector<std::string> CharacterCreationManager::headTypeSkins(int type) {
    switch (type) {
    case 1:
        return {"hero/head_2", "hero/head_2_shadow", "hero/hair_2_part1", "hero/hair_2_part2"};
    case 2:
        return {"hero/head_3", "hero/hair_3", "hero/head_band"};
    default:
        return {"hero/head", "hero/hair"};
    }
}

// In C++ the remainder keeps the sign of the index, hence the correction: -1 in a list of 5 gives
// -1, then 4. An empty list gives 0, which is not a valid index into it, so callers check for
// emptiness before they use the result.
int CharacterCreationManager::wrapIndex(int index, int count) {
    if (count <= 0) return 0;
    int r = index % count;
    return r < 0 ? r + count : r;
}

// ---------------------------------------------------------------- links

CombinedSkin* CharacterCreationManager::look() const {
    // Null both without a hero and when the hero has no CombinedSkin. The step methods then leave
    // the skins alone but still move the index and the label.
    auto* p = player.get();
    return p ? p->combinedSkin.get() : nullptr;
}

// Points into the hero itself, so a write through it changes the live record at once; the files
// are written only in Done.
HeroStats* CharacterCreationManager::record() const {
    auto* p = player.get();
    return p ? &p->heroStats : nullptr;
}

// Bundles the skin list, the display list, the current index and the record's member for one kind,
// so that stepping, loading and labelling need no code per kind. Any unknown number ends up as
// Moustache, so the kind has to be range-checked before it gets here.
CharacterCreationManager::KindView CharacterCreationManager::view(int kind) {
    switch (kind) {
    case Hair:
        return {&hairs, &hairsName, &currentHair, &HeroStats::currentHair};
    case Head:
        return {&heads, &headsName, &currentHead, &HeroStats::currentHead};
    case Mouth:
        return {&mouths, &mouthsName, &currentMouth, &HeroStats::currentMouth};
    case Body:
        return {&bodies, &bodiesName, &currentBody, &HeroStats::currentBody};
    case Eyelash:
        return {&eyelashes, &eyelashesName, &currentEyelash, &HeroStats::currentEyelash};
    default:
        return {&moustaches, &moustachesName, &currentMoustache, &HeroStats::currentMoustache};
    }
}

// ---------------------------------------------------------------- lifecycle

void CharacterCreationManager::start() {
    if (!player.get())
        log::warning("CharacterCreationManager: no hero linked; the screen changes nothing");
    else if (!look())
        log::warning("CharacterCreationManager: the hero has no CombinedSkin; its look cannot change");
    // Too few labels are only reported, because showLabel skips a kind that has none.
    if (skinLabel.size() < KindCount)
        log::warning("CharacterCreationManager: " + std::to_string(skinLabel.size()) +
                     " kind labels for six kinds; the rest show nothing");
}

void CharacterCreationManager::update() {
    // Opening waits for the first update: by then every start has run, so the hero has read
    // its files wherever it stands in the scene.
    if (!opened_) {
        // CreateRandomHero tests the same flag, so the screen opens once, and a later update does
        // not load the record over choices already made.
        opened_ = true;
        open();
    }
    if (auto* cs = look()) cs->RefreshSkeleton();
}

// The order matters: the hero loads its data, the indices are copied from its record, and only
// then are the skins put on. applyAll writes the indices back to the record, so running it before
// LoadFromHero would replace the saved look with the scene's starting values.
void CharacterCreationManager::open() {
    if (auto* p = player.get()) p->LoadFromJsonSkinReset();
    LoadFromHero();
    applyAll();
    if (auto* f = heroName.get()) {
        f->placeholder = kPlaceholder;
        f->maxChars = static_cast<int>(kHeroNameMaxChars);
        if (auto* rec = record()) f->setText(rec->name);
    }
    if (auto* l = heroNamePlaceholder.get()) {
        l->text = kPlaceholder;
        // The separate placeholder label shows only if there is no name field or the field is
        // empty.
        l->enabled = !heroName.get() || heroName->text.empty();
    }
    showAvatar();
}

// ---------------------------------------------------------------- operations

void CharacterCreationManager::SelectSkinType(int selectedID) {
    // A bad number leaves the kind selected before in place.
    if (selectedID < 0 || selectedID >= KindCount) {
        log::warning("CharacterCreationManager: no kind of look " + std::to_string(selectedID));
        return;
    }
    skinID = selectedID;
}

// The change may be any step, usually one forward or back, and wraps at both ends. Head takes its
// own path because a head is made of several skins and brings its own hair.
void CharacterCreationManager::PutOnSkin(int valueChange) {
    if (skinID == Head)
        stepHead(valueChange, true);
    else if (skinID >= 0 && skinID < KindCount)
        stepKind(skinID, valueChange);
    else
        log::warning("CharacterCreationManager: no kind of look " + std::to_string(skinID));
}

void CharacterCreationManager::takeOffKind(CombinedSkin& cs, int kind) {
    // Every entry of the kind, every copy: a base look edited elsewhere (or the default look
    // under a record that survived) may hold another entry than the index says.
    for (const std::string& e : *view(kind).names)
        takeOffAll(cs, kPrefix + e);
    // Goes with any hair, so changing from the two-part hair to another does not leave half of it
    // on.
    if (kind == Hair) takeOffAll(cs, kSecondPart);
}

// Moves one kind by valueChange and puts the new entry on: with 5 entries, index 4 and a change of
// 1 lead to 0. A change of 0 puts the current entry on again, which applyAll relies on.
void CharacterCreationManager::stepKind(int kind, int valueChange) {
    KindView v = view(kind);
    const int n = static_cast<int>(v.names->size());
    if (n == 0) {
        // An empty list is reported once per kind, not at each press.
        if (!warnedEmpty_[static_cast<std::size_t>(kind)])
            log::warning(std::string("CharacterCreationManager: no ") + kKindNames[kind] + " to choose from");
        warnedEmpty_[static_cast<std::size_t>(kind)] = true;
        return;
    }
    // The old skins must come off before the new one goes on, since takeOffKind removes every
    // entry of the list and would take the new one too.
    CombinedSkin* cs = look();
    if (cs) takeOffKind(*cs, kind);
    *v.index = wrapIndex(wrapIndex(*v.index, n) + valueChange, n);
    const std::string& entry = (*v.names)[static_cast<std::size_t>(*v.index)];
    if (cs) {
        cs->PutOn(kPrefix + entry);
        if (kind == Hair && entry == kTwoPartHair) cs->PutOn(kSecondPart);
    }
    if (auto* rec = record()) rec->*v.record = *v.index;
    showLabel(kind);
}

// Replaces the whole head with its pieces. An empty heads list counts as 3, the number of types
// headTypeSkins knows; from head 0 a change of -1 gives head 2, which is head_3, hair_3 and
// head_band.
void CharacterCreationManager::stepHead(int valueChange, bool takeItsHair) {
    const int n = heads.empty() ? 3 : static_cast<int>(heads.size());
    CombinedSkin* cs = look();
    if (cs) {
        for (const char* name : kHeadAndHairSet)
            takeOffAll(*cs, name);
        takeOffKind(*cs, Hair); // a hair chosen before would cover the new head's own
    }
    currentHead = wrapIndex(wrapIndex(currentHead, n) + valueChange, n);
    const std::vector<std::string> pieces = headTypeSkins(currentHead);
    if (cs)
        for (const std::string& s : pieces)
            cs->PutOn(s);
    // Kept, so reopening the screen shows the head chosen here.
    if (auto* rec = record()) rec->currentHead = currentHead;
    showLabel(Head);
    // applyAll passes false, because the hair in the record has to survive and is put on right
    // afterwards.
    if (!takeItsHair) return;
    // The head's own hair is now the one worn: the hair choice and its label follow it.
    for (std::size_t i = 0; i < hairs.size(); ++i)
        if (std::find(pieces.begin(), pieces.end(), kPrefix + hairs[i]) != pieces.end()) {
            // The hair skin is already on as one of the pieces, so only the index, the record and
            // the label change. For head 1 the match is the entry "hair_2_part1". If no entry
            // matches, the hair index stays as it was.
            currentHair = static_cast<int>(i);
            if (auto* rec = record()) rec->currentHair = currentHair;
            showLabel(Hair);
            break;
        }
}

void CharacterCreationManager::applyAll() {
    // The head comes first because stepHead takes all hair off; the chosen hair then replaces the
    // head's own. With an empty hair list stepKind returns early and the head's own hair stays on.
    stepHead(0, false);
    for (int kind : {Hair, Mouth, Body, Eyelash, Moustache}) {
        skinID = kind;
        stepKind(kind, 0);
    }
    // The arrows therefore act on the moustache after opening or SetData, until SelectSkinType
    // picks another kind.
    skinID = Moustache;
}

void CharacterCreationManager::SetData() {
    applyAll();
}

// Copies only the indices, so the skins and labels stay as they are until applyAll runs. A saved
// index of 7 in a list of 5 becomes 2. Without a hero the present indices are kept.
void CharacterCreationManager::LoadFromHero() {
    HeroStats* rec = record();
    if (!rec) return;
    // A hand-edited save, or a scene with shorter arrays than the one that saved, may hold
    // any index: wrap each into its array before it is used.
    for (int kind = 0; kind < KindCount; ++kind) {
        KindView v = view(kind);
        int n = static_cast<int>(v.names->size());
        // Matches the fallback in stepHead; a count of 0 would turn any saved head into 0.
        if (kind == Head && n == 0) n = 3;
        *v.index = wrapIndex(rec->*v.record, n);
    }
    currentAvatar = wrapIndex(rec->currentAvatar, static_cast<int>(avatars.size()));
}

// The avatar is a separate picture, so the hero's CombinedSkin is not touched.
void CharacterCreationManager::changeAvatar(int valueChange) {
    const int n = static_cast<int>(avatars.size());
    if (n == 0) {
        log::warning("CharacterCreationManager: no avatar pictures to choose from");
        return;
    }
    currentAvatar = wrapIndex(wrapIndex(currentAvatar, n) + valueChange, n);
    showAvatar();
    if (auto* rec = record()) rec->currentAvatar = currentAvatar;
}

void CharacterCreationManager::SetHeroName() {
    HeroStats* rec = record();
    if (!rec) return;
    // A missing field gives an empty name. An empty result after cleaning keeps the name already
    // in the record, and "Hero" is used only if that is empty as well.
    std::string name = cleanHeroName(heroName.get() ? heroName->text : std::string());
    if (!name.empty())
        rec->name = std::move(name);
    else if (rec->name.empty())
        rec->name = "Hero";
    // Shows the name that was really kept, which may differ from the typed one.
    if (auto* f = heroName.get()) f->setText(rec->name);
}

// The name is taken first so that it is in the record when the saves run. If nextScene is not
// registered, the hero is still saved and the screen stays open.
void CharacterCreationManager::Done() {
    SetHeroName();
    if (auto* p = player.get()) {
        p->SaveToJsonSkinResetData();
        p->SaveToJson();
    }
    if (sceneIsRegistered(world(), nextScene, "CharacterCreationManager")) world().loadScene(nextScene);
}

void CharacterCreationManager::CreateRandomHero(Random& rng, const std::string& name) {
    if (!opened_) {
        opened_ = true;
        open();
    }
    skinID = Head;
    // PutOnSkin takes a change, not a target, so the current index is subtracted from the one
    // drawn: from head 2 with 0 drawn, the change is -2.
    PutOnSkin(rng.range(0, heads.empty() ? 3 : static_cast<int>(heads.size())) - currentHead);
    // Hair is drawn after the head because the head step may set currentHair; the difference must
    // be taken from that new value.
    for (int kind : {Hair, Mouth, Body, Eyelash, Moustache}) {
        KindView v = view(kind);
        skinID = kind;
        PutOnSkin(rng.range(0, static_cast<int>(v.names->size())) - *v.index);
    }
    if (!avatars.empty()) changeAvatar(rng.range(0, static_cast<int>(avatars.size())) - currentAvatar);
    // The name goes through the field because Done reads it back from there and cleans it like a
    // typed one.
    if (auto* f = heroName.get()) f->setText(name);
    Done();
}

std::string CharacterCreationManager::randomHeroName(Random& rng) {
    static const char* const kNames[] = {"Ilya",   "Dobrynya", "Alyosha",   "Vasilisa",
                                         "Mikula", "Marya",    "Svyatogor", "Nastasya"};
    // Counted from the array, so a name can be added without another change. The range's upper end
    // has to be exclusive for the index to stay within the list.
    constexpr int n = static_cast<int>(std::size(kNames));
    return kNames[rng.range(0, n)];
}

// Returns false and changes nothing when the screen is absent, not yet opened or inactive, so a
// caller can try again on a later frame. An empty name means one is drawn from the list.
bool CharacterCreationManager::createRandomHero(World& world, const std::string& name) {
    auto* m = findComponent<CharacterCreationManager>(world);
    if (!m || !m->opened() || !m->gameObject().activeInHierarchy()) return false;
    Random& rng = world.context().random();
    m->CreateRandomHero(rng, name.empty() ? randomHeroName(rng) : name);
    return true;
}

// ---------------------------------------------------------------- display

void CharacterCreationManager::showLabel(int kind) {
    if (kind < 0 || static_cast<std::size_t>(kind) >= skinLabel.size()) return;
    auto* l = skinLabel[static_cast<std::size_t>(kind)].get();
    if (!l) return;
    KindView v = view(kind);
    // With index 3 and only two display names, a kind other than Head shows the skin's own name,
    // while Head shows "Head 4", counted from 1.
    const auto i = static_cast<std::size_t>(*v.index);
    // A display list shorter than its names shows the skin's own name rather than nothing.
    if (i < v.display->size())
        l->text = (*v.display)[i];
    else if (kind == Head)
        l->text = "Head " + std::to_string(i + 1);
    else if (i < v.names->size())
        l->text = (*v.names)[i];
}

void CharacterCreationManager::showAvatar() {
    auto* img = currentAvatarImage.get();
    if (!img || avatars.empty()) return;
    const std::string& skin =
        avatars[static_cast<std::size_t>(wrapIndex(currentAvatar, static_cast<int>(avatars.size())))];
    // Set even when the picture has no skeleton at the moment, so the choice is kept in the
    // component; an existing skeleton is switched directly below.
    img->initialSkin = skin;
    if (auto* sk = img->skeleton(); sk && !sk->setSkin(skin))
        log::warning("CharacterCreationManager: the avatar pictures have no skin \"" + skin + "\"");
    if (auto* sk = img->skeleton()) sk->setToSetupPose();
}
