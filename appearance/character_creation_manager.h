// The character creation screen ("CharacterCreation"): the player steps through six kinds of
// look on a large live figure of the hero, picks an avatar picture and types a name; Done
// makes the result the hero's base look, saves and goes on to the hub.
//
// The choices are indices into the scene's arrays, stored in the hero record (`HeroStats`)
// so the screen shows them again. A choice is a skin name "hero/" + entry in the hero's
// `CombinedSkin` list; one entry of each kind is worn at a time.
//
// Opening, on the first update (after every start, so the hero has read its files whatever
// the order of the scene's objects):
//   1. the hero's look goes back to its base look ("/SkinResetData.json", the default look
//      when that file is missing or broken);
//   2. the record's indices are copied in and wrapped into their arrays' ranges;
//   3. the choices are put on: the head type first (it brings its own hair), then hair,
//      mouth, body, eyelashes, moustache, so the saved hair is the one that shows;
//   4. the name field shows the saved name (its placeholder reads "Your username" and it keeps
//      at most 16 characters), and the avatar picture the saved avatar.
// Every frame after that the hero's figure is refreshed, so a change shows in its frame.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"

namespace seven {
class Random;
class SkeletonGraphic;
class World;
} // namespace seven
class CombinedSkin;
class PlayerController;
struct HeroStats;

class CharacterCreationManager : public seven::Behaviour {
    SEVEN_COMPONENT(CharacterCreationManager)
  public:
    /// Kinds of look, the values of `skinID`.
    enum Kind { Hair = 0, Head, Mouth, Body, Eyelash, Moustache, KindCount };

    seven::Ref<PlayerController> player; ///< The hero: its record and its CombinedSkin.
    int currentHair = 0, currentHead = 0, currentMouth = 0, currentBody = 0, currentEyelash = 0,
        currentMoustache = 0;
    int currentAvatar = 0;
    int skinID = 0; ///< The kind the arrows change (Kind).
    /// Per kind, skin names without "hero/"; `heads` is used for its length (head types are fixed).
    std::vector<std::string> hairs, heads, mouths, bodies, eyelashes, moustaches;
    /// Per kind, the display name of each entry, index for index.
    std::vector<std::string> hairsName, headsName, mouthsName, bodiesName, eyelashesName, moustachesName;
    std::vector<std::string> avatars;                      ///< Skins of the avatar picture's skeleton.
    seven::Ref<seven::SkeletonGraphic> currentAvatarImage; ///< Shows avatars[currentAvatar].
    std::vector<seven::Ref<seven::Label>> skinLabel;       ///< Six labels, by kind: the chosen display name.
    seven::Ref<seven::TextField> heroName;                 ///< The name field; the typed name is its text.
    seven::Ref<seven::Label>
        heroNamePlaceholder;        ///< Optional; reads "Your username" while the name is empty.
    std::string nextScene = "Menu"; ///< Loaded by Done.

    /// Sets the kind the arrows change; a value outside 0..5 logs and keeps the old one.
    void SelectSkinType(int selectedID);
    /// Moves the current kind's index by `valueChange` (wrapping at both ends; 0 re-applies
    /// the choice, moving its names to the end of the list), puts the choice on in place of
    /// every entry of that kind, stores the index in the hero record and shows its name.
    /// A head change takes off all of the head-and-hair set and every hair, puts on the head
    /// type's pieces and hair, and makes that hair the chosen hair.
    void PutOnSkin(int valueChange);
    /// Moves the avatar index with wrap-around, shows the picture and stores the index.
    void changeAvatar(int valueChange);
    /// Stores the name field's text, cleaned (cleanHeroName), as the record's name; a name that
    /// cleans to nothing keeps the record's name, or "Hero" when it has none.
    void SetHeroName();
    /// Re-applies all six kinds in the opening order; `skinID` ends at 5.
    void SetData();
    /// Copies the record's seven indices, each wrapped into its array's range.
    void LoadFromHero();
    /// The Done control: SetHeroName, the hero's look becomes its base look
    /// (SaveToJsonSkinResetData), the hero saves, and `nextScene` loads.
    void Done();

    /// For the built-in player: a random choice of every kind and avatar, the given name, then
    /// Done. Draws from `rng`. Meant for an opened screen (after its first update, when the
    /// hero has read its files); called earlier it opens the screen first.
    void CreateRandomHero(seven::Random& rng, const std::string& name);
    /// The built-in player's entry: on the open character creation screen of `world`, makes a
    /// hero with random choices drawn from the world's generator and `name` ("" draws one of a
    /// few hero names), then Done loads the hub. False, changing nothing, while the world shows
    /// no such screen or it has not opened yet (call again next frame).
    static bool createRandomHero(seven::World& world, const std::string& name = "");
    /// One of a few names of the old tales' heroes.
    static std::string randomHeroName(seven::Random& rng);

    /// The nine skin names of the head-and-hair set, in the order a head change takes them off.
    static const std::array<const char*, 9> kHeadAndHairSet;
    /// The skin names head type `type` puts on (0 and any unknown type: the round head).
    static std::vector<std::string> headTypeSkins(int type);
    /// Wraps `index` into 0..count-1 (count > 0), whatever its sign or size.
    static int wrapIndex(int index, int count);

    /// True once the screen has opened (its first update ran).
    bool opened() const { return opened_; }

  protected:
    void start() override;
    void update() override;

  private:
    struct KindView {
        std::vector<std::string>* names;
        std::vector<std::string>* display;
        int* index;
        int HeroStats::*record;
    };
    KindView view(int kind);
    CombinedSkin* look() const;
    HeroStats* record() const;
    void open();
    void applyAll();
    void stepKind(int kind, int valueChange);
    void stepHead(int valueChange, bool takeItsHair);
    void takeOffKind(CombinedSkin& cs, int kind);
    void showLabel(int kind);
    void showAvatar();

    bool opened_ = false;
    std::array<bool, KindCount> warnedEmpty_{}; // an empty array is told once
};
