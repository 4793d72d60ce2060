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

    EXPECT_EQ(SplitString("a|b", "", f), 0);
    EXPECT_EQ(f, FieldArray{""});
}

TEST(NextToken, ShortensTheTextOrGivesTheSentinel)
{
    std::string t = "ab::cd";
    EXPECT_EQ(NextToken(t, "::"), "ab");
    EXPECT_EQ(t, "cd");
    EXPECT_EQ(NextToken(t, "::"), EMPTY_TOKEN_SENTINEL);
    EXPECT_EQ(t, "cd");
}

TEST(IniDocument, MatchesNamesWithoutCaseAndKeepsValuesVerbatim)
{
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
    EXPECT_EQ(doc.Value("Agents", "2"), "  Baker |\"Bob\"| ");
    EXPECT_EQ(doc.Keys("AGENTS"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(doc.Value("Settings", "VERSION"), "4.0.10");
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
    ASSERT_EQ(keys.size(), 3001u);
    EXPECT_EQ(keys.back(), "key number 3000");
}

TEST(IniDocument, SetReplacesAddsAndKeepsOtherLines)
{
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
    EXPECT_EQ(ReadIniValue(path, "A", "1"), "");
    EXPECT_EQ(GetIniKeys(path, "A", keys), 0);
    EXPECT_EQ(keys, FieldArray{""});

    // A missing file is created with the one section and key.
    ASSERT_TRUE(WriteIniValue(path, "Titles", "Tearsheet Fontsize", "12"));
    EXPECT_EQ(ReadAll(path), "[Titles]\r\nTearsheet Fontsize=12\r\n");

    WriteAll(path, "[A]\r\n1=x\r\n2=y\r\n5=z\r\n[Empty]\r\n");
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
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteIniValue(path, "A", "2", "y"));
    EXPECT_EQ(ReadAll(path), "[A]\r\n1=x\r\n2=y\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace kesta
