// Every reader of a file the user names opens it without waiting and takes
// only a plain file: a FIFO in its place is refused as a missing file is
// (File > Open says which of the two the path is). A FIFO is the sharp case,
// since opening one the ordinary way waits for a writer that never comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "core/mail_profile.h"
#include "core/text_utils.h"
#include "core/working_state.h"
#include "mainwindow/config_dump.h"
#include "mainwindow/file_commands.h"
#include "output/mail_address_book.h"
#include "platform/scripted_services.h"
#include "platform/smtp_transport.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

struct ReaderCase {
    const char* reader;
    const char* fileName;
    // Reads the file and says what came of it: results and messages shown.
    std::function<std::string(const std::string& path, WorkingState& s, ScriptedPlatform& platform)> read;
    // What a reader that tells what is wrong with the path gives for a FIFO;
    // without it, what it gives for a missing file.
    std::function<std::string(const std::string& path)> fifoOutcome = nullptr;
};

std::string MessagesAsked(const ScriptedPlatform& platform)
{
    std::string texts;
    for (const auto& m : platform.messages.asked) texts += "[" + m.text + "]";
    return texts;
}

// The reader's outcome; "blocked" when it has not returned well after any
// sound reader would have. A blocked reader is set free by a writer that
// opens the FIFO and closes it again (the reader then reads its end), as
// often as it opens it, so that the test can end.
std::string OutcomeWithin(const ReaderCase& c, const std::string& path)
{
    ScriptedPlatform platform;
    WorkingState s;
    std::packaged_task<std::string()> task([&] { return c.read(path, s, platform); });
    auto outcome = task.get_future();
    std::thread reader(std::move(task));
    const bool blocked = outcome.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
    while (outcome.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    reader.join();
    return blocked ? "blocked" : outcome.get();
}

TEST(SpecialFiles, EveryReaderRefusesAFifoAsAMissingFile)
{
    const ReaderCase cases[] = {
        {"File > Open", "June.kst",
         [](const std::string& path, WorkingState& s, ScriptedPlatform& platform) {
             platform.files.QueuePath(path);
             FileOpen(s);
             return s.gFileTitle + MessagesAsked(platform);
         },
         [](const std::string& path) {
             return WorkingState().gFileTitle + "[" + WrapMessage(ScheduleNotOpenedMessage(path, "it is not a file")) +
                    "]";
         }},
        {"Open a configuration dump", "Kesta40.dmp",
         [](const std::string& path, WorkingState& s, ScriptedPlatform& platform) {
             platform.files.QueuePath(path);
             const bool opened = DumpOpen(s);
             return std::string(opened ? "opened" : "refused") + MessagesAsked(platform);
         }},
        {"address book", "contacts.vcf",
         [](const std::string& path, WorkingState&, ScriptedPlatform&) {
             return std::to_string(LoadAddressBook(path).size()) + " entries";
         }},
        {"mail profile file", "mail.ini",
         [](const std::string& path, WorkingState&, ScriptedPlatform&) {
             return "profile '" + GetDefaultMapiProfile(path) + "', " +
                    (DefaultProfileCanSend(path) ? "can send" : "cannot send");
         }},
        {"password file", ".netrc",
         [](const std::string& path, WorkingState&, ScriptedPlatform&) {
             return "password '" + NetrcPassword(path, "mail.example.com", "manager") + "'";
         }},
    };
    for (const ReaderCase& c : cases) {
        test::TempDir dir;
        const std::string path = dir.File(c.fileName);
        const std::string missing = OutcomeWithin(c, path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        EXPECT_EQ(OutcomeWithin(c, path), c.fifoOutcome ? c.fifoOutcome(path) : missing) << c.reader;
    }
}

}  // namespace
}  // namespace kesta
