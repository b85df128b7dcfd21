// The item records and their pictures: every slot has its range of items, every piece has its
// skin on the hero, an inventory icon and a picture to lie on the ground, the numbers that
// save files refer to stay put, and each slot's items get better as they ask for more levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "data/content_loader.h"
#include "data/content_records.h"
#include "engine/core/content_db.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/skeleton/figure_mesh.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"

using namespace seven;

namespace {

// Loads all records for one test. The Item pointers it hands out belong to db, so they are good
// only while this object lives.
struct Records {
    std::vector<std::string> warnings;
    Records() {
        log::setQuiet(true);
        // Every message is kept, whatever its warning flag, so a clean load has to log nothing at
        // all. The lambda holds this object's pointer, which is why the destructor takes the
        // capture away.
        log::setCapture([this](std::string_view m, bool) { warnings.emplace_back(m); });
        loadContentRecords(db, seven::contentDir() + "/records");
    }
    ~Records() { log::setCapture(nullptr); }
    std::vector<const Item*> items() const { return db.all<Item>(); }
    ContentDb db;
};

// An item with no skin to wear is what these tests treat as a consumable; there is no separate
// flag.
bool consumable(const Item& i) {
    return i.skinPhrase.empty();
}

// What one skin draws, posed at the setup pose: its triangles' corners and colours.
std::string drawn(const std::shared_ptr<const SkeletonData>& data, const std::string& skinName,
                  FigureMesh& mesh) {
    // The caller's mesh is left holding this skin's picture, so its bounds can be read after the
    // call.
    Skeleton sk(data);
    sk.setSkin(data->findSkin(skinName));
    sk.setToSetupPose();
    sk.updateWorldTransform();
    mesh.build(sk);
    // Positions are rounded to thousandths, so 0.1234 is written as 123 and tiny float differences
    // do not make two equal pictures look different. Colours are cast to int to print as numbers
    // rather than characters.
    std::ostringstream out;
    for (const FigureBatch& b : mesh)
        for (const Vertex& v : b.vertices)
            out << std::lround(v.pos.x * 1000) << ',' << std::lround(v.pos.y * 1000) << '#'
                << int(v.color.r8()) << int(v.color.g8()) << int(v.color.b8()) << ';';
    return out.str();
}

} // namespace

TEST(ItemArt, IdentityNumbersThatSavesReferToStayPut) {
    Records r;
    // Saves hold these numbers, so changing a row to match an edited record would break existing
    // saves. Add rows for new items and leave the old ones alone.
    const std::map<std::string, int> ids = {
        {"items/stick", 38620},        {"items/sword", 38621},        {"items/scythe", 38622},
        {"items/axe", 38623},          {"items/mace", 38624},         {"items/helmet_set_1", 38630},
        {"items/armor_set_1", 38631},  {"items/gloves_set_1", 38632}, {"items/boots_set_1", 38633},
        {"items/helmet_set_2", 38640}, {"items/armor_set_2", 38641},  {"items/gloves_set_2", 38642},
        {"items/boots_set_2", 38643},  {"items/shield_set_1", 38650}, {"items/shield_set_2", 38651},
        {"items/shield_set_3", 38652}, {"items/shield_set_4", 38653}, {"items/honey", 38660},
        {"items/honey_medium", 38661}, {"items/honey_large", 38662},  {"items/helmet_set_3", 38670},
        {"items/armor_set_3", 38671},  {"items/gloves_set_3", 38672}, {"items/boots_set_3", 38673},
        {"items/helmet_set_4", 38680}, {"items/armor_set_4", 38681},  {"items/gloves_set_4", 38682},
        {"items/boots_set_4", 38683}};
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    for (const auto& [path, id] : ids) {
        const Item* item = r.db.getPath<Item>(path);
        ASSERT_NE(item, nullptr) << path;
        EXPECT_EQ(item->instanceID, id) << path;
        EXPECT_EQ(item->itemID, id) << path << ": the carried number matches the identity";
    }
    // The loop above proves that each row has its item; equal counts then prove that no item lacks
    // a row.
    EXPECT_EQ(r.items().size(), ids.size()) << "a new item gets its own row here";
}

TEST(ItemArt, EverySlotOffersFourPiecesAndThereAreThreeHoneyJars) {
    Records r;
    std::map<int, int> pieces;
    std::set<int> jarStrengths;
    for (const Item* i : r.items()) {
        if (consumable(*i)) {
            EXPECT_GT(i->health, 0) << i->assetPath << ": a consumable heals";
            // A set keeps distinct values, so two jars that heal the same amount count once.
            jarStrengths.insert(i->health);
        } else {
            ++pieces[i->itemType];
        }
    }
    // A slot with no items reads as 0 from the map and fails here instead of being skipped.
    for (int slot = 0; slot <= 5; ++slot)
        EXPECT_GE(pieces[slot], 4) << "slot " << slot;
    EXPECT_GE(jarStrengths.size(), 3u) << "jars of different strengths";
}

TEST(ItemArt, EachPieceShowsOnTheHeroInTheInventoryAndOnTheGround) {
    Records r;
    // The skeletons are loaded afresh while the capture is active, so the warnings check below
    // covers them as well as the records.
    clearSkeletonCache();
    auto hero = loadSkeletonData("skeletons/hero");
    auto icons = loadSkeletonData("skeletons/icons");
    auto ground = loadSkeletonData("skeletons/item_pickup");
    ASSERT_FALSE(hero->empty());
    ASSERT_FALSE(icons->empty());
    ASSERT_FALSE(ground->empty());
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    std::set<std::string> pictures;
    FigureMesh mesh;
    for (const Item* i : r.items()) {
        SCOPED_TRACE(i->assetPath);
        // The icon is the asset path, so code holding either finds the picture.
        EXPECT_EQ(i->icon, i->assetPath);
        ASSERT_TRUE(icons->findSkin(i->icon));
        ASSERT_TRUE(ground->findSkin(i->icon)) << "a consumable lies on the ground by its icon";
        if (!consumable(*i)) {
            EXPECT_TRUE(hero->findSkin(i->skinPhrase)) << i->skinPhrase;
            EXPECT_TRUE(icons->findSkin(i->skinPhrase));
            EXPECT_TRUE(ground->findSkin(i->skinPhrase)) << "a lying item shows its skinPhrase";
        }
        // Icons are fitted into a unit box (outlines stand a little outside), so a UI slot
        // shows each one at the same size.
        std::string picture = drawn(icons, i->icon, mesh);
        Vec2 lo, hi;
        ASSERT_TRUE(mesh.bounds(lo, hi));
        // The longer side is measured, so a long thin item and a square one are held to the same
        // range of 0.95 to 1.15.
        EXPECT_GT(std::max(hi.x - lo.x, hi.y - lo.y), 0.95f);
        EXPECT_LT(std::max(hi.x - lo.x, hi.y - lo.y), 1.15f);
        // insert reports false when the same text is already in the set, meaning that an earlier
        // item drew exactly this picture.
        EXPECT_TRUE(pictures.insert(picture).second) << "two items share one picture";
    }
}

TEST(ItemArt, WithinEachSlotAHigherLevelPieceIsTheBetterOne) {
    Records r;
    // One score across all the stats, so pieces with different strengths can be compared. Speed is
    // a small fraction and is scaled up to weigh in: 0.25 adds 5.
    auto worth = [](const Item* i) {
        return i->health + i->armor + i->dodge + i->luck + i->damageMax + i->criticalDamage +
               static_cast<int>(std::lround(i->movementSpeed * 20.0f));
    };
    std::map<int, std::vector<const Item*>> bySlot;
    for (const Item* i : r.items())
        bySlot[consumable(*i) ? -1 : i->itemType].push_back(i);
    for (auto& [slot, list] : bySlot) {
        SCOPED_TRACE(slot);
        // Level decides the order and price settles ties, so of two pieces asking for the same
        // level the dearer must be the better.
        std::sort(list.begin(), list.end(), [](const Item* a, const Item* b) {
            return a->requiresLevel != b->requiresLevel ? a->requiresLevel < b->requiresLevel
                                                        : a->value < b->value;
        });
        // Comparing neighbours is enough: if each step strictly rises, the whole list does. A list
        // with one item has nothing to compare.
        for (std::size_t k = 1; k < list.size(); ++k) {
            EXPECT_GT(worth(list[k]), worth(list[k - 1]))
                << list[k]->assetPath << " after " << list[k - 1]->assetPath;
            EXPECT_GT(list[k]->value, list[k - 1]->value) << list[k]->assetPath;
            EXPECT_LE(list[k]->damageMin, list[k]->damageMax) << list[k]->assetPath;
        }
    }
}
