/*
 * Checks the text helpers: wrapping messages to 350 pixels, proper case, splitting paths into name
 * and folder, finding and blanking control characters, and the default month titles. Widths are
 * measured with TenPerChar, so every width is a plain character count times ten. Lines splits
 * wrapped output at CR LF so that each line can be measured on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/text_utils.h"
#include "core/utf8.h"

namespace kesta {
namespace {

// Ten pixels per character: a line of 35 characters is exactly 350 pixels.
int TenPerChar(std::string_view t)
{
    // Counts code points, not bytes, so 'é' weighs ten pixels, like 'x'.
    return static_cast<int>(CodePointCount(t) * 10);
}

std::string Rep(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        // Splits only at CR LF, the break WrapMessage writes. Text without one, including empty
        // text, gives a single element.
        const auto brk = text.find("\r\n", from);
        lines.push_back(text.substr(from, brk == std::string::npos ? std::string::npos : brk - from));
        if (brk == std::string::npos) return lines;
        from = brk + 2;
    }
}

TEST(WrapMessage, Cases)
{
    // x34 is 340 pixels: one blank more reaches 350, so any word after it must start a new line.
    const std::string x34 = Rep("x", 34);
    struct Case {
        const char* what;
        std::string text;
        std::string wrapped;
    } cases[] = {
        {"exactly 350 pixels", Rep("x", 30) + " yyyy", Rep("x", 30) + " yyyy"},
        {"one character more", Rep("x", 30) + " yyyyy", Rep("x", 30) + "\r\nyyyyy"},
        {"cut at the second blank of a gap", Rep("x", 33) + "  yyyy", Rep("x", 33) + " \r\nyyyy"},
        {"leading blanks of a cut line go", x34 + "   " + Rep("y", 20) + " " + Rep("z", 20),
         x34 + " \r\n" + Rep("y", 20) + "\r\n" + Rep("z", 20)},
        {"the last line keeps its blanks", x34 + "   yyyyy", x34 + " \r\n yyyyy"},
        {"a long word gets a line of its own", Rep("w", 40) + " a b", Rep("w", 40) + "\r\na b"},
        {"no blanks, no break", Rep("w", 60), Rep("w", 60)},
        {"existing breaks count by their widest part", Rep("x", 30) + "\r\n" + Rep("y", 30),
         Rep("x", 30) + "\r\n" + Rep("y", 30)},
        {"wrapping after an existing break", Rep("x", 20) + "\r\n" + Rep("y", 30) + " " + Rep("z", 10),
         Rep("x", 20) + "\r\n" + Rep("y", 30) + "\r\n" + Rep("z", 10)},
        {"characters, not bytes", Rep("é", 30) + " " + Rep("ü", 5), Rep("é", 30) + "\r\n" + Rep("ü", 5)},
        {"empty", "", ""},
    };
    // 30 x, a blank and yyyy make 35 characters, or 350 pixels, which fits. One more y gives 360,
    // so the blank becomes the break. In a gap of blanks, the first blank stays on the earlier
    // line and the next becomes the break. Further leading blanks go when that line is cut again,
    // but stay on the last line.
    for (const auto& c : cases) EXPECT_EQ(WrapMessage(c.text, TenPerChar), c.wrapped) << c.what;
}

TEST(WrapMessage, LongMessageBreaksAtWholeWords)
{
    std::string text;
    const char* words[] = {"The", "schedule", "could", "not", "be", "saved", "because", "the", "disk", "is", "full"};
    // Forty words are joined by single blanks, so rejoining the lines with one blank rebuilds the
    // text exactly only if each break took the place of one blank.
    for (int i = 0; i < 40; ++i) text += std::string(i ? " " : "") + words[i % 11];
    const auto lines = Lines(WrapMessage(text, TenPerChar));
    ASSERT_GT(lines.size(), 5u);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(TenPerChar(line), 350) << line;
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_NE(line.back(), ' ') << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text);
}

TEST(WrapMessage, UsesTheInstalledWidth)
{
    // The measure is shared by every later WrapMessage call, so the one in force is saved here and
    // put back at the end.
    const TextWidthFn saved = MessageWidthFunction();
    SetMessageWidthFunction([](std::string_view t) { return static_cast<int>(t.size() * 70); });
    // At 70 per byte, 'aa bb' is 5 bytes, or 350, which fits; 'aa bb cc' is 560, so the break
    // comes before cc.
    EXPECT_EQ(WrapMessage("aa bb cc dd"), "aa bb\r\ncc dd");
    SetMessageWidthFunction(nullptr);  // ignored: a measure is always in force
    EXPECT_EQ(WrapMessage("aa bb cc dd"), "aa bb\r\ncc dd");
    SetMessageWidthFunction(saved);
}

TEST(ProperCase, Cases)
{
    struct Case {
        const char* text;
        const char* proper;
    } cases[] = {
        {"JOHN O'NEIL-SMITH", "John O'neil-Smith"},
        {"c:\\my files\\may 2004.kst", "C:\\My Files\\May 2004.kst"},
        {"/home/ann/my files/may 2004.kst", "/Home/Ann/My Files/May 2004.kst"},
        {".[abc]", "[Abc]"},
        {"jean_PAUL[x", "Jean_Paul[X"},
        {"", ""},
        {"a", "A"},
        {"élise MÜLLER", "Élise MÜller"},  // letters outside A to Z keep their case further on
        {"ÉCOLE", "École"},
        {"9 lives", "9 Lives"},
    };
    // Per the cases, a blank, slash, backslash, hyphen or '[' starts a capital, while an
    // apostrophe does not. A leading dot is dropped, and A to Z letters after the first are
    // lowered.
    for (const auto& c : cases) EXPECT_EQ(ProperCase(c.text), c.proper) << c.text;
}

TEST(FileNameFromPath, Cases)
{
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"/data/May 2004.kst", "May 2004.kst", "/data"},
        {"/data/", "", "/data"},
        {"", "", ""},
        {"Schedule.kst", "Schedule.kst", ""},
        {"/Schedule.kst", "Schedule.kst", "/"},
        {"C:\\Data\\May 2004.kst", "C:\\Data\\May 2004.kst", ""},  // a backslash is part of a Linux file name
        {"/srv/a\\b.kst", "a\\b.kst", "/srv"},
    };
    // A folder keeps no trailing slash except the root itself. A path without a slash is all name
    // and has no folder.
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameFromPath(c.path), c.name) << c.path;
        EXPECT_EQ(FolderFromPath(c.path), c.folder) << c.path;
    }
}

// What the editors refuse and what a value read from or written to a file
// becomes. Bytes of multi-byte characters are never taken for controls.
TEST(ControlCharacters, AreRefusedInFieldsAndBlankedInValues)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string text;
        bool breaksField;
        std::string blanked;
    } cases[] = {
        {"plain", "Anna-Lena O'Neil", false, "Anna-Lena O'Neil"},
        {"accents, euro and CJK", "Zoë € 李", false, "Zoë € 李"},
        {"C1 range as UTF-8", "\u0085x\u009f", false, "\u0085x\u009f"},
        {"field separator", "Al|B", true, "Al|B"},
        {"form feed", "Ann\fe", true, "Ann e"},
        {"vertical tab", "Independence\vDay", true, "Independence Day"},
        {"escape sequence", "\x1b[31mRed", true, " [31mRed"},
        {"bell and delete", "a\ab\x7f", true, "a b "},
        {"tab", "9am\t5pm", true, "9am 5pm"},
        {"NUL", "a\0b"s, true, "a b"},
        {"CR LF is one blank", "one\r\ntwo", true, "one two"},
        {"lone CR and LF", "a\rb\nc\n\rd", true, "a b c  d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BreaksFileField(c.text), c.breaksField);
        // HoldsControlCharacter is BreaksFileField without the '|' separator.
        EXPECT_EQ(HoldsControlCharacter(c.text), c.breaksField && c.text.find('|') == std::string::npos);
        // Each control becomes one blank and CR LF together becomes one, so '\n\r' gives two
        // blanks.
        EXPECT_EQ(BlankControlCharacters(c.text), c.blanked);
    }
}

TEST(SetDefaultMonthTitles, SetsTheFiveTextsOfTheWorkingMonth)
{
    WorkingState s;
    InitCalendarTables(s);
    s.gCurrentMonth = 5;
    s.gCurrentYear = 2004;
    s.gCalendarTitle = "Mine";
    s.gOutlookBody = "Body";
    s.gCalendarNotes = "Notes";
    s.gGridNotes = "Grid notes";
    // Four titles get the month, the year and 'Kesta Schedule', and the email body gets its
    // sentence. The Outlook body and both note texts keep what they held.
    SetDefaultMonthTitles(s);
    for (const std::string* t : {&s.gCalendarTitle, &s.gGridTitle, &s.gEmailSubject, &s.gOutlookSubject})
        EXPECT_EQ(*t, "May 2004 Kesta Schedule");
    EXPECT_EQ(s.gEmailBody, "You have been assigned the following shifts for the month of May 2004:");
    EXPECT_EQ(s.gOutlookBody, "Body");
    EXPECT_EQ(s.gCalendarNotes, "Notes");
    EXPECT_EQ(s.gGridNotes, "Grid notes");
}

}  // namespace
}  // namespace kesta
