/*
 * Tests the environment probes in two layers. Pure formulas and parsers are checked against fixed
 * inputs: memory and disk megabytes, os-release values, user-dirs entries and kernel release
 * numbers. Then CollectSystemInfo, OpenLog and TestAdministrativeRights run on this machine
 * against temporary homes, folders and registry store files. A ScriptedPlatform in scope records
 * each message box in messages.asked, so an empty list means no warning was raised. Cases that
 * need another account or a mount run in a child process, or are skipped when that cannot be done.
 */
#include "core/environment.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/registry.h"
#include "core/text_utils.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ReadAll;
using test::ScopedEnv;
using test::TempDir;
using test::TempHome;
using test::WriteAll;

const std::string BASE = REGISTRY_BASE_KEY;

// Sorted file names of a folder, so that listings compare regardless of directory order.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(EnvironmentFormulas, MemoryAndDiskFigures)
{
    // Figures are 64-bit; for 8 GB the formula gives (8,388,608 + 640) / 1024 + 0.5 = 8193.125,
    // cut to 8193.
    struct Mem {
        std::uint64_t bytes;
        std::int64_t mb;
    } mem[] = {
        {65536ull * 1024, 65},  // (65,536 + 640) / 1024 + 0.5 = 65.125
        {0, 1},                 // the 640 KB the formula always adds
        {1023ull * 1024 * 1024 - 640 * 1024, 1023},
        {8ull << 30, 8193},      // 8 GB: far past 32 bits, no overflow
        {1ull << 44, 16777217},  // 16 TB
    };
    for (const auto& m : mem) EXPECT_EQ(MemoryMegabytes(m.bytes), m.mb) << m.bytes;

    // The cluster count is cut to whole 1,024s before it is multiplied by sectors and bytes and
    // divided by 1,024: 2047 clusters of 4,096 bytes give 1 × 4096 / 1024 = 4.
    struct Disk {
        std::uint64_t clusters, sectors, bytes;
        std::int64_t mb;
    } disk[] = {
        {1023, 8, 512, 0},  // fewer than 1,024 clusters count as none
        {0, 8, 512, 0},
        {1024, 8, 512, 4},
        {2047, 1, 4096, 4},                // the cluster count is divided first
        {1ull << 40, 1, 4096, 1ll << 32},  // a 4 PB file system stays exact
    };
    for (const auto& d : disk) EXPECT_EQ(DiskMegabytes(d.clusters, d.sectors, d.bytes), d.mb) << d.clusters;
}

TEST(EnvironmentFormulas, SystemTextsAreTakenApart)
{
    // Values may be in double or single quotes, double-quoted ones may escape quotes with a
    // backslash, and a line may end in CRLF.
    const std::string osRelease =
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
        "VERSION=\"12 (bookworm)\"\nID=debian\nQUOTED='single'\nESC=\"a \\\"b\\\"\"\r\n";
    struct Case {
        const char* name;
        const char* value;
    } cases[] = {{"NAME", "Debian GNU/Linux"},
                 {"VERSION", "12 (bookworm)"},
                 {"ID", "debian"},
                 {"QUOTED", "single"},
                 {"ESC", "a \"b\""},
                 {"MISSING", ""},
                 {"VERSION_", ""}};
    // A name must match a whole key: VERSION_ does not pick up VERSION_ID, and an absent key gives
    // an empty string.
    for (const auto& c : cases) EXPECT_EQ(OsReleaseValue(osRelease, c.name), c.value) << c.name;

    const std::string dirs =
        "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_MUSIC_DIR=\"/srv/music/\"\n"
        "XDG_VIDEOS_DIR=\"relative\"\n";
    // $HOME is replaced by the home passed in, a trailing slash is dropped and comment lines are
    // skipped; a path neither absolute nor under $HOME is refused.
    EXPECT_EQ(UserDirFromText(dirs, "DESKTOP", "/home/ann"), "/home/ann/Schreibtisch");
    EXPECT_EQ(UserDirFromText(dirs, "MUSIC", "/home/ann"), "/srv/music");
    EXPECT_EQ(UserDirFromText(dirs, "VIDEOS", "/home/ann"), "");  // not a valid entry
    EXPECT_EQ(UserDirFromText(dirs, "PICTURES", "/home/ann"), "");

    struct Kernel {
        const char* release;
        const char* major;
        const char* minor;
        const char* build;
    } kernels[] = {{"6.1.0-18-amd64", "6", "1", "0"},
                   {"5.15.153.1-microsoft", "5", "15", "153"},
                   {"4.19", "4", "19", ""},
                   {"weird", "", "", ""}};
    // Up to three leading dot-separated numbers are taken and text after a dash is ignored.
    // Missing parts stay empty, and a release without numbers leaves all three empty.
    for (const auto& k : kernels) {
        const KernelVersion v = ParseKernelRelease(k.release);
        EXPECT_EQ(v.major, k.major) << k.release;
        EXPECT_EQ(v.minor, k.minor) << k.release;
        EXPECT_EQ(v.build, k.build) << k.release;
    }
}

TEST(EnvironmentProbes, ThisMachineGivesPlausibleValuesAndTheStartBlockShowsThem)
{
    TempHome home;
    TempDir config;
    // Points the configuration lookup at an empty folder, so no mail profile is found and the
    // start block reports none.
    ScopedEnv xdg("XDG_CONFIG_HOME", config.path());  // no mail profile
    ScriptedPlatform platform;
    WorkingState s;
    s.gDataPath = home.path();
    s.gRegistryBaseKey = BASE;
    s.gLogFile = home.File("Kesta40.log");

    CollectSystemInfo(s);

    EXPECT_FALSE(s.gAccountName.empty());
    EXPECT_FALSE(s.gMachineName.empty());
    EXPECT_GT(s.gPhysicalMemory, 0);
    EXPECT_GT(s.gDiskTotalMB, 0);
    EXPECT_GE(s.gDiskTotalMB, s.gDiskFreeMB);
    EXPECT_FALSE(s.gWindowsName.empty());
    EXPECT_FALSE(s.gWindowsMajor.empty());
    EXPECT_FALSE(s.gWindowsDrive.empty());
    // In a writable temporary home the probe reports administrative rights without raising any
    // message.
    EXPECT_TRUE(s.gIsAdmin);
    EXPECT_TRUE(platform.messages.asked.empty());
    EXPECT_EQ(s.gMapiProfile, "");
    EXPECT_FALSE(s.gOutlookInstalled);
    // A machine may have no address; when one is found it must be a dotted quad.
    if (!s.gIpAddress.empty()) {
        EXPECT_EQ(std::count(s.gIpAddress.begin(), s.gIpAddress.end(), '.'), 3);
    }

    OpenLog(s);
    const std::string log = ReadAll(s.gLogFile);
    // Each start-block line is indented by five spaces and ends in CRLF.
    for (const std::string& line :
         {"Machine name is " + s.gMachineName, "Account is " + s.gAccountName,
          std::string("Account has administrative rights"),
          "Total disk space on C: is " + std::to_string(s.gDiskTotalMB) + "MB",
          "Physical memory is " + std::to_string(s.gPhysicalMemory) + "MB",
          "Windows version is " + s.gWindowsName + " " + s.gWindowsCsd,
          std::string("Default MAPI profile is not found"), std::string("Outlook is not installed")})
        EXPECT_NE(log.find("     " + line + "\r\n"), std::string::npos) << line << "\n" << log;
}

TEST(EnvironmentProbes, RightsTestInAWritableFolderLeavesNothingBehind)
{
    TempDir folder;
    TempDir storeDir;
    const RegistryStore store(storeDir.File("Kesta40.registry"));
    // Files with the rights test's own names must survive it: the listing and the notes' contents
    // are compared before and after.
    WriteAll(folder.File("Test.txt"), "the user's own notes\r\n");
    WriteAll(folder.File("Test.tmp"), "also the user's\r\n");
    const auto before = Listing(folder.path());
    ScriptedPlatform platform;
    WorkingState s;
    s.gRegistryBaseKey = BASE;

    EXPECT_TRUE(TestAdministrativeRights(s, folder.path(), store));

    EXPECT_TRUE(platform.messages.asked.empty());
    EXPECT_EQ(Listing(folder.path()), before);
    EXPECT_EQ(ReadAll(folder.File("Test.txt")), "the user's own notes\r\n");
    // The base key stays (the test created it); its Test subkey is gone, and
    // nothing outside the program's key was written.
    EXPECT_TRUE(store.KeyExists(HKEY_LOCAL_MACHINE, BASE));
    EXPECT_FALSE(store.KeyExists(HKEY_LOCAL_MACHINE, BASE + "\\Test"));
    // Only the program's own vendor key exists under Software, and nothing at all was written
    // under the current user.
    EXPECT_EQ(store.SubkeyNames(HKEY_LOCAL_MACHINE, "Software"), std::vector<std::string>{"Morvane Software"});
    EXPECT_TRUE(store.SubkeyNames(HKEY_CURRENT_USER, "").empty());
}

// Runs the rights test as an account that cannot write where the case says,
// in a child process: as root, the child gives up root first, since root
// writes through any permission bits. Exit codes: 0 passed, 10+ a check
// failed, 77 the account could not be changed.
TEST(EnvironmentProbes, RightsTestWarnsWhereTheAccountCannotWrite)
{
    struct Case {
        const char* what;
        bool folderWritable;
        bool storeWritable;
        const char* warning;
    } cases[] = {
        {"read-only folder", false, true, RIGHTS_FOLDER_WARNING},
        {"read-only store", true, false, RIGHTS_REGISTRY_WARNING},
        {"neither", false, false, RIGHTS_REGISTRY_WARNING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir top;
        ::chmod(top.path().c_str(), 0755);
        // The top folder is opened to others. The data and store folders are then set to 0777 or
        // 0555 (enter and list, never create), so the changed account meets exactly the case's
        // rights.
        const std::string folder = top.File("data");
        const std::string storeDir = top.File("store");
        ::mkdir(folder.c_str(), 0755);
        ::mkdir(storeDir.c_str(), 0755);
        WriteAll(folder + "/Test.txt", "mine");
        ::chmod(folder.c_str(), c.folderWritable ? 0777 : 0555);
        ::chmod(storeDir.c_str(), c.storeWritable ? 0777 : 0555);

        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child ends with _exit, which runs no exit handlers or static destructors, so only
        // its exit code reports back; each check has its own code.
        if (pid == 0) {
            // The group is dropped before the user, since after setuid the process could no longer
            // change its group.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
            ScriptedPlatform platform;
            WorkingState s;
            s.gRegistryBaseKey = BASE;
            const bool ok = TestAdministrativeRights(s, folder, RegistryStore(storeDir + "/Kesta40.registry"));
            if (ok) ::_exit(10);
            if (platform.messages.asked.size() != 1) ::_exit(11);
            const RecordedMessage& m = platform.messages.asked[0];
            if (m.text != c.warning) ::_exit(12);
            if (m.style != (MSG_OK_ONLY | MSG_CRITICAL) || m.title != APP_TITLE) ::_exit(13);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "running as root and cannot change to an unprivileged account";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // Whatever the rights test attempted, the folder holds only the file it had before.
        EXPECT_EQ(ReadAll(folder + "/Test.txt"), "mine");
        EXPECT_EQ(Listing(folder), std::vector<std::string>{"Test.txt"});
    }
}

// A full disk fails the rights test for any account; the warning names the
// disk, not the rights. The disk is a 64 KB tmpfs filled to the brim.
TEST(EnvironmentProbes, RightsTestOnAFullDiskNamesTheDisk)
{
    TempDir top;
    const std::string folder = top.File("small");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
    // Detaches the mount on scope exit, also when an assertion below ends the test early.
    struct Unmount {
        std::string folder;
        ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
    } unmount{folder};
    std::FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::string block(4096, 'x');
    // Writes 4 KB blocks until a write or flush fails, leaving the file system full.
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);

    ScriptedPlatform platform;
    WorkingState s;
    s.gRegistryBaseKey = BASE;
    // The store file lives on the full disk too, so neither the folder test nor the registry test
    // can write.
    EXPECT_FALSE(TestAdministrativeRights(s, folder, RegistryStore(folder + "/Kesta40.registry")));
    ASSERT_EQ(platform.messages.asked.size(), 1U);
    // The disk-full text replaces the rights warnings and is passed through WrapMessage.
    EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(DiskFullWarning(folder)));
    EXPECT_EQ(platform.messages.asked[0].style, MSG_OK_ONLY | MSG_CRITICAL);
}

}  // namespace
}  // namespace kesta
