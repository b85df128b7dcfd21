// The text field: typing UTF-8, whole code points under backspace, delete and the caret, the
// limit in code points, the platform's text input turned on and off, and the submit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/input/input_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"

using namespace seven;
using K = TextEdit::Kind;

namespace {

// Tests text editing at two levels: edits applied straight to a TextField, and presses, focus
// moves and keys sent through UiInput, which passes typed edits to the field being edited. A field
// accepts typed edits after beginEdit, and starting one field ends the other. Each start and end
// calls the context's textInput hook, which the fixture replaces with a recorder, so tests can
// compare the exact sequence of keyboard requests.
class Typing : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        world.context().textInput = [this](bool on, Vec2 min, Vec2 size) {
            // An entry reads like "on 100,100 300x40", the field's corner and size in whole
            // pixels, or just "off".
            hook.push_back(on ? "on " + std::to_string(int(min.x)) + "," + std::to_string(int(min.y)) + " " +
                                    std::to_string(int(size.x)) + "x" + std::to_string(int(size.y))
                              : "off");
        };
    }
    void TearDown() override {
        world.clear(); // fields still typing turn the keyboard off as they go
        world.context().textInput = nullptr;
        log::setQuiet(false);
    }

    /// A 300x40 field with its top-left corner at `at` and a label inside.
    TextField* field(const std::string& name, Vec2 at = {100, 100}, int maxChars = 0) {
        GameObject* o = world.createObject(name);
        auto* r = o->addComponent<UiRect>();
        r->anchor = {0, 0};
        r->pivot = {0, 0};
        r->offset = at;
        r->size = {300, 40};
        o->addComponent<Image>();
        GameObject* l = world.createObject(name + "Text", o);
        auto* lr = l->addComponent<UiRect>();
        lr->stretch = true;
        lr->size = {0, 0};
        auto* label = l->addComponent<Label>();
        auto* f = o->addComponent<TextField>();
        f->label.reset(label);
        f->maxChars = maxChars;
        f->placeholder = "Your name";
        world.enterScene(o);
        world.runFrame(1.0f / 60);
        return f;
    }
    // Applies the edits directly, without UiInput, so focus and routing play no part.
    void type(TextField* f, std::initializer_list<TextEdit> edits) {
        for (const auto& e : edits)
            f->apply(e);
    }

    test::TestWorld world;
    UiInput input;
    // Declared after the world and so destroyed before it, which is why TearDown clears the world
    // while the hook can still write here.
    std::vector<std::string> hook;
};

} // namespace

TEST_F(Typing, EditsByWholeCodePointsWhereverTheCaretIs) {
    TextField* f = field("Name");
    f->beginEdit();
    // Two-, three- and four-byte code points: backspace must never leave half of one behind.
    type(f, {TextEdit::insert("Žo"), TextEdit::insert("日"), TextEdit::insert("🙂")});
    EXPECT_EQ(f->text, "Žo日🙂");
    // The caret counts code points, not bytes: these four take 2 + 1 + 3 + 4 = 10 bytes.
    EXPECT_EQ(f->caret(), 4u);
    type(f, {TextEdit::key(K::Backspace)});
    EXPECT_EQ(f->text, "Žo日");
    // The caret goes from 3 back to 1, just after "Ž"; the insert then moves it to 2.
    type(f, {TextEdit::key(K::Left), TextEdit::key(K::Left), TextEdit::insert("é")});
    EXPECT_EQ(f->text, "Žéo日");
    EXPECT_EQ(f->caret(), 2u);
    type(f, {TextEdit::key(K::Delete)}); // the "o" after the caret
    EXPECT_EQ(f->text, "Žé日");
    type(f, {TextEdit::key(K::Home), TextEdit::key(K::Backspace), TextEdit::key(K::Delete)});
    EXPECT_EQ(f->text, "é日") << "backspace at the start removes nothing";
    // At the end of the text Delete and Right have nothing to act on, so the "!" lands last.
    type(f,
         {TextEdit::key(K::End), TextEdit::key(K::Delete), TextEdit::key(K::Right), TextEdit::insert("!")});
    EXPECT_EQ(f->text, "é日!");
    EXPECT_TRUE(utf8::valid(f->text));
    EXPECT_EQ(f->label->text, "é日!");
}

TEST_F(Typing, KeepsToMaxCharsInCodePointsAndDropsWhatIsNotText) {
    // The "\x01" and "b" literals are split because a hex escape takes in every hex digit that
    // follows it, and b is one. In "\xc3(" the first byte calls for a continuation byte that "("
    // is not, so the lead byte is dropped and "(" stays. The bytes ed a0 80 would decode to
    // U+D800, a surrogate.
    struct Case {
        int maxChars;
        std::string start;
        std::vector<std::string> typed;
        std::string result;
    } cases[] = {
        {3, "", {"日本語です"}, "日本語"}, // cut inside one insert, at a code point
        {3, "ab", {"🙂🙂"}, "ab🙂"}, // room for one four-byte point
        {3, "abc", {"d"}, "abc"},          // full: nothing more goes in
        {0,
         "",
         {"a\x01"
          "b\tc\x7f"},
         "abc"}, // control characters are dropped
        {0,
         "",
         {"x\xff"
          "y\xc3("},
         "xy("}, // bytes that are not UTF-8 are dropped
        {0,
         "",
         {"\xed\xa0\x80"
          "z"},
         "z"}, // an encoded surrogate is not text
        {5,
         "",
         {"\xc2\x85"
          "ok"},
         "ok"}, // a C1 control (NEL) is dropped
    };
    for (const auto& c : cases) {
        // Fields from earlier cases stay in the world until TearDown, so the case index gives each
        // a name of its own.
        TextField* f = field("F" + std::to_string(&c - cases), {100, 100}, c.maxChars);
        // Setting text works without editing and leaves the caret at the end, which is why the
        // typed emoji follows "ab".
        f->setText(c.start);
        f->beginEdit();
        for (const auto& t : c.typed)
            f->apply(TextEdit::insert(t));
        EXPECT_EQ(f->text, c.result) << "case " << (&c - cases);
        EXPECT_TRUE(utf8::valid(f->text));
    }
    // Set texts obey the same rules as typed ones.
    TextField* f = field("Set", {100, 100}, 4);
    // The limit cuts after four code points, eight bytes, long before the newline is reached.
    f->setText("Ярослава\n");
    EXPECT_EQ(f->text, "Ярос");
    EXPECT_EQ(f->caret(), 4u);
}

TEST_F(Typing, PressTurnsTheSystemKeyboardOnAndAPressElsewhereOff) {
    TextField* f = field("Name", {100, 100});
    EXPECT_FALSE(f->editing());
    f->apply(TextEdit::insert("x"));
    EXPECT_EQ(f->text, "") << "no typing before editing starts";

    // The field covers x 100 to 400 and y 100 to 140, so this press lands inside it.
    input.pointerDown(world, {150, 120});
    input.pointerUp(world, {150, 120});
    EXPECT_TRUE(f->editing());
    EXPECT_EQ(input.focused(), &f->gameObject());
    EXPECT_TRUE(input.textEdit(world, TextEdit::insert("Ива")));
    EXPECT_EQ(f->text, "Ива");

    input.pointerDown(world, {900, 600}); // nothing there
    input.pointerUp(world, {900, 600});
    EXPECT_FALSE(f->editing());
    // With no field editing, the edit is not taken and the call says so by returning false.
    EXPECT_FALSE(input.textEdit(world, TextEdit::insert("n")));
    EXPECT_EQ(f->text, "Ива");
    EXPECT_EQ(hook, (std::vector<std::string>{"on 100,100 300x40", "off"}));

    // Hiding the field mid-typing turns the keyboard off too.
    f->beginEdit();
    f->gameObject().setActive(false);
    // Editing ends inside setActive itself; no frame is run in between.
    EXPECT_FALSE(f->editing());
    EXPECT_EQ(hook.back(), "off");
    // Two sessions, each one "on" and one "off": a field that ended twice would add a fifth entry.
    EXPECT_EQ(hook.size(), 4u);
}

TEST_F(Typing, EnterSubmitsTheTextOnceAndOnlyOneFieldTypes) {
    TextField* a = field("A", {100, 100});
    TextField* b = field("B", {100, 200});
    std::vector<std::string> submitted, changes;
    a->addSubmitListener([&](const std::string& t) { submitted.push_back(t); });
    a->addChangeListener([&](const std::string& t) { changes.push_back(t); });
    a->beginEdit();
    b->beginEdit();
    EXPECT_FALSE(a->editing()) << "one caret per world";
    EXPECT_EQ(UiInput::editingField(world), b);
    a->beginEdit();
    EXPECT_FALSE(b->editing());
    input.textEdit(world, TextEdit::insert("Ян"));
    input.textEdit(world, TextEdit::key(K::Submit));
    input.textEdit(world, TextEdit::key(K::Submit)); // editing ended: goes nowhere
    EXPECT_EQ(submitted, (std::vector<std::string>{"Ян"}));
    // A two-letter insert is one change, and submitting adds no further change.
    EXPECT_EQ(changes, (std::vector<std::string>{"Ян"}));
    EXPECT_FALSE(a->editing());
    // The field losing the caret says "off" before the next says "on"; the other way round, the
    // last request would leave the keyboard off while a field is typing.
    EXPECT_EQ(hook, (std::vector<std::string>{"on 100,100 300x40", "off", "on 100,200 300x40", "off",
                                              "on 100,100 300x40", "off"}));
}

TEST_F(Typing, LabelShowsThePlaceholderWhileEmpty) {
    TextField* f = field("Name");
    Label* l = f->label.get();
    EXPECT_EQ(l->text, "Your name");
    EXPECT_EQ(l->color, f->placeholderColor);
    f->setText("Olga");
    EXPECT_EQ(l->text, "Olga");
    // The label is shared by the placeholder and the text, so its colour has to switch along with
    // its words.
    EXPECT_EQ(l->color, f->textColor);
    f->clear();
    EXPECT_EQ(l->text, "Your name");
}

TEST_F(Typing, PadFocusAndSubmitStartTypingWithoutAPointer) {
    TextField* f = field("Name", {100, 100});
    EXPECT_TRUE(input.navigate(world, {0, 1}));
    EXPECT_EQ(input.focused(), &f->gameObject());
    EXPECT_TRUE(f->focused()) << "its frame shows the focus ring";
    // Focus alone does not start typing; submit on the focused field does, taking the place of a
    // press.
    EXPECT_TRUE(input.submit(world));
    EXPECT_TRUE(f->editing());
    EXPECT_TRUE(input.cancel(world));
    EXPECT_FALSE(f->editing());
    EXPECT_EQ(input.focused(), &f->gameObject()) << "cancel first ends the typing, then the focus";
    EXPECT_TRUE(input.cancel(world));
    EXPECT_EQ(input.focused(), nullptr);
    EXPECT_FALSE(f->focused());
}

TEST_F(Typing, WhileTypingTheKeysAreTheFields) {
    TextField* f = field("Name", {100, 100});
    // A second field gives Tab somewhere to go, so the focus check below could fail if Tab were
    // acted on.
    field("Other", {100, 200});
    f->beginEdit();
    auto& in = world.context().input();
    in.press("<Keyboard>/tab");
    in.press("<Keyboard>/enter");
    // Presses are queued until a frame begins, so without this handleKeys would not see Tab and
    // Enter as pressed.
    in.beginFrame(0.1);
    input.handleKeys(world, in, {TextEdit::insert("Вера"), TextEdit::key(K::Backspace)});
    // The same call carries both the raw keys and the typed edits; the edits apply in order, so
    // Backspace takes the last letter of "Вера".
    EXPECT_EQ(f->text, "Вер");
    EXPECT_TRUE(f->editing()) << "Enter reaches the field only as its typed Submit";
    EXPECT_EQ(input.focused(), nullptr) << "Tab did not move the focus away";
    input.handleKeys(world, in, {TextEdit::key(K::Submit)});
    EXPECT_FALSE(f->editing());
}
