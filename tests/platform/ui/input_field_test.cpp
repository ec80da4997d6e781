/*
 * Feeds clicks, keys and text through the UI fixture into a text field and checks its text, caret
 * and events. Text is stored as UTF-8 and the caret is a byte offset, while limits and caret steps
 * go by whole code points. Typing needs focus, which a click gives and Return or a click elsewhere
 * ends; setting text from code works without it. The last test checks the UTF-8 helpers directly.
 */
#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/utf8.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ts::testing {
namespace {

// U+1F600, four bytes in UTF-8.
const std::string kGrin = "\xF0\x9F\x98\x80";
// U+00E9, two bytes.
const std::string kEAcute = "\xC3\xA9";

class InputFieldTest : public UiFixture {
  protected:
    InputFieldTest()
        : canvas(MakeCanvas()),
          field(MakeWidget<InputField>("Plate", canvas.transform(), 100, 100, 300, 40)) {
        field.onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field.onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    // Members are built in this order, and field is created under canvas, so canvas has to stay
    // first.
    Canvas& canvas;
    InputField& field;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingWithMultiByteTextAndALimitNeverSplitsACodePoint) {
    field.characterLimit = 3;
    Click({200, 120});
    ASSERT_TRUE(field.isFocused());
    // The letter a takes one byte, the emoji four and b one; c would be a fourth code point and is
    // dropped.
    Type("a" + kGrin + "bc");
    EXPECT_EQ(field.text(), "a" + kGrin + "b") << "three code points, six bytes";
    EXPECT_EQ(field.caretPosition(), field.text().size());
    Type("z");
    EXPECT_EQ(field.text(), "a" + kGrin + "b") << "full";

    Key(KeyCode::Backspace);
    EXPECT_EQ(field.text(), "a" + kGrin);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field.text(), "a") << "the four-byte character goes at once";

    // Caret movement steps over whole characters.
    field.SetText(kEAcute + kGrin + "x");
    Key(KeyCode::Home);
    Key(KeyCode::RightArrow);
    // Two, not one, because the accented letter before the caret takes two bytes.
    EXPECT_EQ(field.caretPosition(), 2u);
    Key(KeyCode::Delete);
    EXPECT_EQ(field.text(), kEAcute + "x");
    Type(kGrin);
    EXPECT_EQ(field.text(), kEAcute + kGrin + "x") << "typed at the caret";
    Key(KeyCode::End);
    // The text is 7 bytes long. Two steps left go from 7 to 6 and then, over the emoji, to 2, so
    // Backspace removes the accented letter.
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field.text(), kGrin + "x");
    EXPECT_EQ(changes.back(), kGrin + "x");
    EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldTest, LimitCutsLongTextAtACodePointBoundary) {
    field.characterLimit = 2;
    // True is expected even though the text is cut: two code points, six bytes, are kept.
    EXPECT_TRUE(field.SetText(kEAcute + kGrin + kGrin + "x"));
    EXPECT_EQ(field.text(), kEAcute + kGrin);
    EXPECT_EQ(Utf8CodePointCount(field.text()), 2u);
}

TEST_F(InputFieldTest, ContentTypesFilterEveryWayOfPuttingTextIn) {
    struct Case {
        ContentType type;
        std::string in, out;
    };
    const Case cases[] = {
        {ContentType::Standard, "ZNK 42\t\n" + kEAcute, "ZNK 42" + kEAcute},
        {ContentType::IntegerNumber, "-12-3a4", "-1234"},
        {ContentType::IntegerNumber, "5-", "5"},
        {ContentType::DecimalNumber, "-3.1.4", "-3.14"},
        {ContentType::Alphanumeric, "ZNK-42 " + kEAcute + "x", "ZNK42x"},
    };
    for (const Case& c : cases) {
        field.contentType = c.type;
        // SetText and AssignText must filter alike. In "-12-3a4" only the leading minus survives,
        // and the digits close up to "-1234".
        field.SetText(c.in);
        EXPECT_EQ(field.text(), c.out) << c.in;
        field.AssignText(c.in);
        EXPECT_EQ(field.text(), c.out) << c.in;
    }
    // Nothing goes in front of a leading minus sign.
    field.contentType = ContentType::IntegerNumber;
    field.SetText("-5");
    field.MoveCaretToStart();
    // The caret is at 0, before the minus, so both the digit and a second minus are refused.
    field.Type("7-");
    EXPECT_EQ(field.text(), "-5");
}

TEST_F(InputFieldTest, BrokenUtf8IsShownAsReplacementCharactersAndLogged) {
    LogCapture log;
    // The literal is split before c because c is a hex digit and would otherwise be read as part
    // of the \x80 escape.
    field.SetText(
        "ab\xC3(\xED\xA0\x80"
        "c");  // a truncated sequence and an encoded surrogate
    // One replacement per bad byte: the lone \xC3 gives one and the surrogate's three bytes give
    // three, while the bracket between them is kept.
    EXPECT_EQ(field.text(),
              "ab\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
              "c");
    EXPECT_TRUE(log.Contains("not UTF-8"));
}

TEST_F(InputFieldTest, EditEndsOnReturnOrAClickElsewhere) {
    Click({200, 120});
    Type("ZNK42");
    Key(KeyCode::Return);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"ZNK42"}));
    Key(KeyCode::Return);
    EXPECT_EQ(ends.size(), 1u) << "Return with nothing focused ends nothing";

    Click({200, 120});
    Type("!");
    Click({900, 600});
    EXPECT_FALSE(field.isFocused());
    // Clicking back in keeps the old text, so the exclamation mark is added to it and the second
    // end event carries the whole text.
    EXPECT_EQ(ends, (std::vector<std::string>{"ZNK42", "ZNK42!"}));
    Type("?");
    EXPECT_EQ(field.text(), "ZNK42!") << "typing reaches only a focused field";

    // A second field takes the keyboard from the first, ending its edit.
    InputField& other = MakeWidget<InputField>("Name", canvas.transform(), 100, 200, 300, 40);
    Click({200, 120});
    Click({200, 220});
    EXPECT_TRUE(other.isFocused());
    // The third end event comes from losing focus alone, as the text had not changed since the
    // second.
    EXPECT_EQ(ends.size(), 3u);
    EXPECT_TRUE(ui().TypingActive());
}

TEST_F(InputFieldTest, HeldBackspaceRepeats) {
    const std::string start(40, 'x');
    field.SetText(start);
    Click({200, 120});
    engine.input().FeedKey(KeyCode::Backspace, true);
    Frames(20);  // a third of a second: only the press itself
    EXPECT_EQ(field.text().size(), 39u);
    Frames(40);  // another two thirds: repeats at 30 a second after the first half second
    // One second in, the repeats have run for half a second, about 15 at 30 a second, so 39 falls
    // to about 24. The range leaves room for rounding at frame edges.
    EXPECT_GE(field.text().size(), 23u);
    EXPECT_LE(field.text().size(), 26u);
    size_t held = field.text().size();
    // After release the count must stay where it was.
    engine.input().FeedKey(KeyCode::Backspace, false);
    Frames(10);
    EXPECT_EQ(field.text().size(), held);
}

TEST(Utf8, RejectsMalformedSequences) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"stray continuation", "\x80"},          {"truncated", "\xE2\x82"},
        {"overlong slash", "\xC0\xAF"},          {"surrogate", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"}, {"bad lead byte", "\xFF"},
    };
    for (const Case& c : cases) EXPECT_FALSE(Utf8DecodeAt(c.bytes, 0).valid) << c.name;
    Utf8Char grin = Utf8DecodeAt(kGrin, 0);
    EXPECT_TRUE(grin.valid);
    EXPECT_EQ(grin.codePoint, U'\U0001F600');
    EXPECT_EQ(grin.length, 4u);
    // Stepping back over broken bytes moves one byte at a time.
    std::string mixed = "a" + kGrin + "\x80\x80";
    // The string is 1 + 4 + 2 = 7 bytes, so from the end the step goes to 6. From 5, just after
    // the emoji, it goes back all four bytes to 1.
    EXPECT_EQ(Utf8PreviousBoundary(mixed, mixed.size()), mixed.size() - 1);
    EXPECT_EQ(Utf8PreviousBoundary(mixed, 5), 1u);
}

}  // namespace
}  // namespace ts::testing
