// The look screens' scenes step through the looks file's arrays: a look added to or renamed in
// content/records/looks.json must reach "CharacterCreation" and the hub's pop-up too, and the
// head types fixed in code must be the ones the looks file writes down.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "appearance/character_creation_manager.h"
#include "engine/core/content_dir.h"

using nlohmann::json;

namespace {

json readContent(const std::string& rel) {
    std::ifstream in(seven::contentDir() + "/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str(), nullptr, false);
}

// The component `type` on the scene's top-level object `name`.
json componentOf(const json& scene, const std::string& name, const std::string& type) {
    for (const json& o : scene["objects"])
        if (o.value("name", "") == name)
            for (const json& c : o["components"])
                if (c.value("type", "") == type) return c;
    return json();
}

} // namespace

TEST(LookScreens, CreationSceneStepsThroughTheLooksFile) {
    const json cc = readContent("records/looks.json")["characterCreation"];
    const json m = componentOf(readContent("scenes/CharacterCreation.json"), "CharacterCreationManager",
                               "CharacterCreationManager");
    ASSERT_TRUE(m.is_object());
    for (const char* kind : {"hairs", "heads", "mouths", "bodies", "eyelashes", "moustaches"}) {
        EXPECT_EQ(m[kind], cc[kind]) << kind;
        EXPECT_EQ(m[std::string(kind) + "Name"], cc[std::string(kind) + "Name"]) << kind;
    }
    EXPECT_EQ(m["avatars"], cc["avatars"]);
    EXPECT_EQ(m["skinLabel"].size(), 6u);
}

TEST(LookScreens, HubPopUpOffersEveryHairMouthAndBodyOfCreation) {
    // A look made at creation must be one the pop-up can step away from: a switch takes off
    // only the entries it knows.
    const json looks = readContent("records/looks.json");
    const json& cc = looks["characterCreation"];
    const json& pop = looks["customisation"];
    const json m = componentOf(readContent("scenes/Menu.json"), "MenuManager", "MenuManager");
    ASSERT_TRUE(m.is_object());
    const std::pair<const char*, const char*> kinds[] = {
        {"hairs", "hair"}, {"mouths", "mouth"}, {"bodies", "body"}};
    for (const auto& [creation, popUp] : kinds) {
        const std::vector<std::string> offered = m[popUp].get<std::vector<std::string>>();
        for (const json& e : cc[creation])
            EXPECT_NE(std::find(offered.begin(), offered.end(), "hero/" + e.get<std::string>()),
                      offered.end())
                << popUp << ": " << e;
        EXPECT_EQ(m[std::string(popUp) + "Name"].size(), offered.size()) << popUp;
    }
    EXPECT_EQ(m["head"], pop["head"]);
    EXPECT_EQ(m["moustache"], pop["moustache"]);
    EXPECT_EQ(m["eyelash"], pop["eyelash"]);
    const std::vector<std::string> hair = m["hair"].get<std::vector<std::string>>();
    auto part2 = std::find(hair.begin(), hair.end(), "hero/hair_2_part2");
    ASSERT_NE(part2, hair.end());
    ASSERT_NE(part2, hair.begin());
    EXPECT_EQ(*(part2 - 1), "hero/hair_2_part1") << "the second part follows the part it goes with";
}

TEST(LookScreens, HeadTypesInCodeAreTheLooksFilesHeadTypes) {
    const json types = readContent("records/looks.json")["headTypes"];
    ASSERT_EQ(types.size(), 3u);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(json(CharacterCreationManager::headTypeSkins(t)), types[static_cast<std::size_t>(t)]) << t;
    // Every piece of a head type is one of the nine names a head change takes off.
    for (int t = 0; t < 3; ++t)
        for (const std::string& s : CharacterCreationManager::headTypeSkins(t))
            EXPECT_NE(std::find(CharacterCreationManager::kHeadAndHairSet.begin(),
                                CharacterCreationManager::kHeadAndHairSet.end(), s),
                      CharacterCreationManager::kHeadAndHairSet.end())
                << s;
}
