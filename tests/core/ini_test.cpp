/*
 * Tests the field splitting helpers, IniDocument and the file functions built on them. SplitString
 * and NextToken split on a delimiter, and EMPTY_TOKEN_SENTINEL changes where a split stops.
 * IniDocument parses text, matches section and key names without case and keeps values verbatim.
 * For duplicate keys and repeated sections the first one wins, edits show in both lookups and
 * Text(), and Text() ends every line with CRLF. The file tests work in a temporary folder, and a
 * failed write leaves the file's content and permission bits unchanged.
 */
#include "core/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// One SplitString case: the input, its delimiter and the fields expected at indexes 1 to n, since
// index 0 is always an empty placeholder.
struct SplitCase {
    const char* text;
    const char* delimiter;
    std::vector<std::string> fields;  // fields 1..n
};

TEST(SplitString, FieldsFollowTheDelimiterRules)
{
    const std::string s = EMPTY_TOKEN_SENTINEL;
    const std::vector<SplitCase> cases = {
        {"", "|", {""}},
        {"no delimiter", "|", {"no delimiter"}},
        {"9am-5pm|2", "|", {"9am-5pm", "2"}},
        {"|x", "|", {"", "x"}},
        {"a||c", "|", {"a", "", "c"}},
        {"a|b|", "|", {"a", "b", ""}},
        {"a::b", "::", {"a", "b"}},
        {"Adams|Ann|", "|", {"Adams", "Ann", ""}},
    };
    for (const auto& c : cases) {
        FieldArray f;
        // SplitString returns the field count n and fills f with n+1 entries; for example "a||c"
        // gives n=3 and f = {"", "a", "", "c"}, and "" gives n=1 with one empty field.
        const int n = SplitString(c.text, c.delimiter, f);
        ASSERT_EQ(n, static_cast<int>(c.fields.size())) << c.text;
        ASSERT_EQ(f.size(), c.fields.size() + 1) << c.text;
        EXPECT_EQ(f[0], "") << c.text;
        for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(f[i + 1], c.fields[i]) << c.text;
    }

    // The sentinel as a field: kept in the first position, and in a later one
    // it ends the split with the rest of the text as the last field.
    FieldArray f;
    EXPECT_EQ(SplitString(s + "|Jones|x", "|", f), 3);
    EXPECT_EQ(f[1], s);
    EXPECT_EQ(SplitString("Smith|" + s + "|x|y", "|", f), 2);
    EXPECT_EQ(f[1], "Smith");
    EXPECT_EQ(f[2], "x|y");

    // An empty delimiter splits nothing: the count is 0 and f keeps only the placeholder.
    EXPECT_EQ(SplitString("a|b", "", f), 0);
    EXPECT_EQ(f, FieldArray{""});
}

TEST(NextToken, ShortensTheTextOrGivesTheSentinel)
{
    // NextToken returns the text before the delimiter and leaves the remainder in t. Once no
    // delimiter remains, it returns the sentinel and leaves t as it was, so "cd" never comes back
    // as a token.
    std::string t = "ab::cd";
    EXPECT_EQ(NextToken(t, "::"), "ab");
    EXPECT_EQ(t, "cd");
    EXPECT_EQ(NextToken(t, "::"), EMPTY_TOKEN_SENTINEL);
    EXPECT_EQ(t, "cd");
}

TEST(IniDocument, MatchesNamesWithoutCaseAndKeepsValuesVerbatim)
{
    // The text mixes CRLF, LF and bare CR line ends, and the last line has none. An entry before
    // any section, a ';' line, a line without '=' and a line with an empty key are all dropped.
    const auto doc = IniDocument::Parse(
        "stray=before any section\r\n"
        "[Agents]\r\n"
        "1=Adams|Ann|\r\n"
        "  2 =  Baker |\"Bob\"| \r\n"
        "1=second one is not seen\n"
        "; a comment=not an entry\r"
        "no equals sign\r"
        "=no key\n"
        "[settings]\n"
        "Version=4.0.10\n"
        "Empty=\n"
        "[AGENTS]\n"
        "3=repeated section adds nothing\n"
        "[Last]\n"
        "k=v no line end");
    EXPECT_EQ(doc.Value("agents", "1"), "Adams|Ann|");
    // The spaces around the key are dropped, but the value keeps its leading and trailing spaces
    // and its quotes.
    EXPECT_EQ(doc.Value("Agents", "2"), "  Baker |\"Bob\"| ");
    // The duplicate key 1 and the entries under the repeated [AGENTS] section add nothing to the
    // list.
    EXPECT_EQ(doc.Keys("AGENTS"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(doc.Value("Settings", "VERSION"), "4.0.10");
    // Find tells an empty value, an optional holding "", from a missing key or section, which
    // gives nullopt.
    EXPECT_EQ(doc.Find("Settings", "Empty"), std::optional<std::string>(""));
    EXPECT_EQ(doc.Find("Settings", "Missing"), std::nullopt);
    EXPECT_EQ(doc.Find("Nowhere", "1"), std::nullopt);
    EXPECT_EQ(doc.Value("Last", "k"), "v no line end");
    EXPECT_FALSE(doc.HasSection("stray"));
    EXPECT_TRUE(doc.Keys("Missing").empty());
}

TEST(IniDocument, LongValuesAndLongKeyListsAreNotCut)
{
    std::string text = "[Big]\r\n";
    const std::string longValue(5000, 'x');
    text += "v=" + longValue + "\r\n";
    for (int i = 1; i <= 3000; ++i) text += "key number " + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    const auto doc = IniDocument::Parse(text);
    EXPECT_EQ(doc.Value("Big", "v"), longValue);
    const auto keys = doc.Keys("Big");
    // There are 3001 keys, v plus the 3000 numbered ones, returned whole and in file order.
    ASSERT_EQ(keys.size(), 3001u);
    EXPECT_EQ(keys.back(), "key number 3000");
}

TEST(IniDocument, NumberKeysAreMatchedAsTextsWhateverTheirSize)
{
    // Number-like keys stay text: "1", "01" and "+1" are three keys, and 4294967296 is kept as
    // written. The later "2" and "1" lines are duplicates and are dropped.
    auto doc = IniDocument::Parse(
        "[S]\n1=one\n01=zero one\n+1=plus one\n999999999=big\n4294967296=bigger\n 2 =two\n2=second two\n"
        "1=again\nX=x\n");
    const std::vector<std::string> keys = {"1", "01", "+1", "999999999", "4294967296", "2", "X"};
    EXPECT_EQ(doc.Keys("S"), keys);
    const std::vector<std::string> values = {"one", "zero one", "plus one", "big", "bigger", "two", "x"};
    std::vector<std::string> seenKeys, seenValues;
    // ForEachEntry visits each key once in file order with its value, and finds the section named
    // "s" without regard to case.
    doc.ForEachEntry("s", [&](std::string_view k, std::string_view v) {
        seenKeys.emplace_back(k);
        seenValues.emplace_back(v);
    });
    EXPECT_EQ(seenKeys, keys);
    EXPECT_EQ(seenValues, values);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(doc.Value("S", keys[i]), values[i]) << keys[i];
    // The lookup key " 2 " finds the entry stored as "2".
    EXPECT_EQ(doc.Value("S", " 2 "), "two");
    EXPECT_EQ(doc.Find("S", "3"), std::nullopt);
    EXPECT_EQ(doc.Find("S", "0"), std::nullopt);
    int calls = 0;
    // Neither walk calls back for a missing section.
    doc.ForEachEntry("Missing", [&](std::string_view, std::string_view) { ++calls; });
    doc.ForEachCounted("Missing", [&](std::size_t, std::string_view) { ++calls; });
    EXPECT_EQ(calls, 0);

    // A number far beyond the section's size, then the section grows past it:
    // the key is still found and replaced, never added twice.
    doc.Set("S", "100", "hundred");
    // Keys 3 to 200 other than 100 add 197 entries, and 100 is one more, so 198 are added. The
    // total is 7 + 198 = 205, and the two later Sets on existing keys add none.
    for (int i = 3; i <= 200; ++i)
        if (i != 100) doc.Set("S", std::to_string(i), "n");
    EXPECT_EQ(doc.Value("S", "100"), "hundred");
    doc.Set("S", "100", "changed");
    doc.Set("S", "999999999", "changed");
    EXPECT_EQ(doc.Keys("S").size(), keys.size() + 198);
    // Parsing the written text again gives the same values and the same key order.
    const auto reread = IniDocument::Parse(doc.Text());
    EXPECT_EQ(reread.Value("S", "100"), "changed");
    EXPECT_EQ(reread.Value("S", "999999999"), "changed");
    EXPECT_EQ(reread.Value("S", "1"), "one");
    EXPECT_EQ(reread.Keys("S"), doc.Keys("S"));
}

TEST(IniDocument, CountedValuesFollowTheNumberOfKeys)
{
    // Keys 1, 2 and 4 and a name: four keys, so keys 1 to 4 are read; key 3 is
    // missing and reads empty.
    auto doc = IniDocument::Parse("[A]\n2=two\n1=one\nname=x\n4=four\n[B]\n1=b\n");
    std::vector<std::string> values;
    // ForEachCounted takes the key count (4, the name included) and calls back for indexes 1 to 4,
    // looking up each index as a key.
    doc.ForEachCounted("A", [&](std::size_t i, std::string_view v) {
        EXPECT_EQ(i, values.size() + 1);
        values.emplace_back(v);
    });
    EXPECT_EQ(values, (std::vector<std::string>{"one", "two", "", "four"}));
    EXPECT_EQ(doc.KeyCount("a"), 4u);
    // A key added to the first section leaves the second one's entries whole.
    doc.Set("A", "3", "three");
    values.clear();
    doc.ForEachCounted("A", [&](std::size_t, std::string_view v) { values.emplace_back(v); });
    EXPECT_EQ(values, (std::vector<std::string>{"one", "two", "three", "four", ""}));
    EXPECT_EQ(doc.Value("B", "1"), "b");
    EXPECT_EQ(doc.Keys("B"), (std::vector<std::string>{"1"}));
}

TEST(IniDocument, SetReplacesAddsAndKeepsOtherLines)
{
    // Set replaces a value in place and keeps the stored key's case. A new key goes after the
    // section's last entry, before its blank line, and a missing section is added at the end after
    // a blank line. Text writes CRLF throughout, and a line break inside a value becomes one
    // space.
    auto doc = IniDocument::Parse("; hand note\n[Titles]\nCalendar Font=\nOther=1\n\n[Settings]\nVersion=4.0.10\n");
    doc.Set("titles", "calendar font", "Times New Roman");
    doc.Set("Titles", "Office Grid Font", "Arial");
    doc.Set("Extra", "k", "line\r\nbreak");
    EXPECT_EQ(doc.Text(),
              "; hand note\r\n[Titles]\r\nCalendar Font=Times New Roman\r\nOther=1\r\nOffice Grid Font=Arial\r\n"
              "\r\n[Settings]\r\nVersion=4.0.10\r\n\r\n[Extra]\r\nk=line break\r\n");
    // The parsed view follows the edits.
    EXPECT_EQ(doc.Value("Titles", "Office Grid Font"), "Arial");
    EXPECT_EQ(doc.Value("Settings", "Version"), "4.0.10");
    doc.Set("Titles", "Office Grid Font", "Courier");
    EXPECT_EQ(IniDocument::Parse(doc.Text()).Value("Titles", "Office Grid Font"), "Courier");
}

TEST(IniFiles, ReadKeysAndWriteThroughFiles)
{
    TempDir dir;
    const std::string path = dir.File("k.ini");
    FieldArray keys;
    // A missing file reads as an empty value and as zero keys, with only the placeholder in keys.
    EXPECT_EQ(ReadIniValue(path, "A", "1"), "");
    EXPECT_EQ(GetIniKeys(path, "A", keys), 0);
    EXPECT_EQ(keys, FieldArray{""});

    // A missing file is created with the one section and key.
    ASSERT_TRUE(WriteIniValue(path, "Titles", "Tearsheet Fontsize", "12"));
    EXPECT_EQ(ReadAll(path), "[Titles]\r\nTearsheet Fontsize=12\r\n");

    WriteAll(path, "[A]\r\n1=x\r\n2=y\r\n5=z\r\n[Empty]\r\n");
    // GetIniKeys fills keys as SplitString fills fields, with the placeholder first and then the
    // keys in file order. A section with no entries gives 0.
    EXPECT_EQ(GetIniKeys(path, "a", keys), 3);
    EXPECT_EQ(keys, (FieldArray{"", "1", "2", "5"}));
    EXPECT_EQ(GetIniKeys(path, "Empty", keys), 0);
    EXPECT_EQ(ReadIniValue(path, "A", "5"), "z");

    // Windows-1252 bytes (a file of the old program) read as UTF-8.
    WriteAll(path, "[A]\r\n1=M\xfcller|Ren\xe9|\r\n");
    EXPECT_EQ(ReadIniValue(path, "A", "1"), "M\xc3\xbcller|Ren\xc3\xa9|");

    // A folder is no file.
    EXPECT_FALSE(WriteIniValue(dir.path(), "A", "1", "x"));
}

TEST(IniFiles, WriteIniValueLeavesAReadOnlyFileAsItWas)
{
    TempDir dir;
    const std::string path = dir.File("ro.ini");
    WriteAll(path, "[A]\r\n1=x\r\n");
    // At mode 0444 the write fails, and both the content and the mode are checked to be as before.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(WriteIniValue(path, "A", "1", "changed"));
    EXPECT_EQ(ReadAll(path), "[A]\r\n1=x\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST(IniFiles, WriteIniValueKeepsPermissions)
{
    TempDir dir;
    const std::string path = dir.File("p.ini");
    WriteAll(path, "[A]\r\n1=x\r\n");
    // The file at 0600 gains the new key and is checked to keep mode 0600.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteIniValue(path, "A", "2", "y"));
    EXPECT_EQ(ReadAll(path), "[A]\r\n1=x\r\n2=y\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace kesta
