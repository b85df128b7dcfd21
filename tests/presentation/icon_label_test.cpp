// The language-free layout setting: with it on every control shows its icon and its text;
// off, thumb controls show their icon and menu buttons their text.
#include <gtest/gtest.h>

#include "data/settings.h"
#include "engine/ui/label.h"
#include "engine/ui/on_screen_button.h"
#include "engine/ui/ui_rect.h"
#include "presentation/icon_label.h"
#include "tests/core/test_world.h"
#include "tests/render/recording_canvas.h"

using namespace seven;

namespace {
int drawn(Drawable& d) {
    test::RecordingCanvas c;
    d.draw(c);
    return static_cast<int>(c.triangles.size());
}
} // namespace

TEST(IconLabel, TheSettingDecidesWhetherControlsShowIconTextOrBoth) {
    activeSettings() = Settings{};
    test::TestWorld world;
    // A menu button: 440 x 62 with its text filling it.
    GameObject* menu = world.createObject("Resume");
    auto* mr = menu->addComponent<UiRect>();
    mr->size = {440, 62};
    GameObject* text = world.createObject("Text", menu);
    auto* tr = text->addComponent<UiRect>();
    tr->stretch = true;
    tr->size = {0, 0};
    text->addComponent<Label>()->text = "Resume";
    auto* menuIcon = menu->addComponent<IconLabel>();
    menuIcon->icon = "play";
    // A thumb button with its own picture and a word under it.
    GameObject* thumb = world.createObject("DashButton");
    thumb->addComponent<UiRect>()->size = {124, 124};
    auto* button = thumb->addComponent<OnScreenButton>();
    button->label = "DASH";
    button->icon = "dash";
    button->alwaysShown = true;
    auto* thumbIcon = thumb->addComponent<IconLabel>();
    thumbIcon->plain = "icon";
    world.enterScene(menu);
    world.enterScene(thumb);

    struct Case {
        bool iconLabels;
        bool menuIcon, menuText, thumbText;
    };
    for (Case c :
         {Case{false, false, true, false}, Case{true, true, true, true}, Case{false, false, true, false}}) {
        SCOPED_TRACE(c.iconLabels ? "icons with text" : "plain");
        activeSettings().iconLabels = c.iconLabels;
        world.runFrame(1.0f / 60.0f);
        EXPECT_EQ(menuIcon->showsIcon(), c.menuIcon);
        EXPECT_EQ(drawn(*menuIcon) > 0, c.menuIcon) << "the icon is drawn exactly when shown";
        EXPECT_EQ(text->activeSelf(), c.menuText);
        Rect textRect = tr->screenRect();
        if (c.menuIcon)
            EXPECT_GT(textRect.min.x, mr->screenRect().min.x + 60.0f) << "the text makes room for the icon";
        else
            EXPECT_EQ(textRect.min.x, mr->screenRect().min.x) << "the text fills the button";
        EXPECT_EQ(button->label, c.thumbText ? "DASH" : "");
        EXPECT_EQ(thumbIcon->showsIcon(), true) << "a thumb control always shows its picture";
    }
    activeSettings() = Settings{};
}
