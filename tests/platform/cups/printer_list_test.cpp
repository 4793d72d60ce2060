/*
 * Checks how lpoptions and client.conf text is read: each case's files go in order into one
 * CupsUserDestinations, so a later Default line replaces an earlier one, and a ServerName line
 * counts only when it carries a value and is not commented out.
 */
#include "platform/cups/printer_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesta {
namespace {

// The user's own default destination and instances, as libcups reads its
// lpoptions files: the system's first, then the user's, the last default
// counting.
TEST(CupsPrinterList, LpOptionsGiveTheUsersDefaultAndInstances)
{
    // The files are lpoptions texts in reading order; instances lists each expected instance once,
    // in the order first seen.
    struct Case {
        std::vector<std::string> files;
        std::string defaultName;
        std::vector<std::string> instances;
    };
    const std::vector<Case> cases = {
        {{""}, "", {}},
        {{"Default front\n"}, "front", {}},
        {{"default front duplex=two-sided-long-edge\n"}, "front", {}},
        {{"Dest front/draft print-quality=3\nDest back/draft\n"}, "", {"front/draft", "back/draft"}},
        {{"Default front\n", "Default back/draft\n"}, "back/draft", {"back/draft"}},
        {{"Dest front/draft\n", "Dest front/draft\n"}, "", {"front/draft"}},
        {{"# a comment\nDest\nDefault\nPrinter front\n"}, "", {}},
    };
    for (const Case& c : cases) {
        CupsUserDestinations read;
        // One read object spans all the files, so the second file's Default wins and a repeated
        // Dest line adds no second instance.
        for (const std::string& text : c.files) ReadLpOptions(text, read);
        EXPECT_EQ(read.defaultName, c.defaultName) << c.files.back();
        EXPECT_EQ(read.instances, c.instances) << c.files.back();
    }
}

TEST(CupsPrinterList, AClientConfNamesAServerOnlyByItsServerNameLine)
{
    EXPECT_TRUE(ClientConfNamesServer("ServerName print.example.org\n"));
    EXPECT_TRUE(ClientConfNamesServer("# ours\nservername /run/cups/cups.sock\n"));
    EXPECT_FALSE(ClientConfNamesServer(""));
    EXPECT_FALSE(ClientConfNamesServer("Encryption Required\n"));
    // A keyword with no value names no server.
    EXPECT_FALSE(ClientConfNamesServer("ServerName\n"));
    // A leading # makes the whole line a comment, even with no space after it.
    EXPECT_FALSE(ClientConfNamesServer("#ServerName print.example.org\n"));
}

}  // namespace
}  // namespace kesta
