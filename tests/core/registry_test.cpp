#include "core/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/version_value.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ReadAll;
using test::TempDir;
using test::TempHome;

const std::string BASE = REGISTRY_BASE_KEY;

TEST(Registry, StoreBehaviourTable)
{
    TempDir dir;
    const RegistryStore reg(dir.File("Kesta40.registry"));

    // Writes create the whole path.
    ASSERT_TRUE(reg.WriteString(HKEY_LOCAL_MACHINE, "Software\\Deep\\Er\\Key", "Name", "value"));
    EXPECT_TRUE(reg.KeyExists(HKEY_LOCAL_MACHINE, "Software"));
    EXPECT_TRUE(reg.KeyExists(HKEY_LOCAL_MACHINE, "Software\\Deep\\Er"));
    EXPECT_EQ(reg.ReadString(HKEY_LOCAL_MACHINE, "Software\\Deep\\Er\\Key", "Name"), "value");

    // Names match without regard to case and keep the case of their creation.
    reg.WriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\deep\\ER\\key", "NAME", "changed");
    EXPECT_EQ(reg.ReadString(HKEY_LOCAL_MACHINE, "software\\DEEP\\er\\KEY", "name"), "changed");
    EXPECT_EQ(reg.EnumKeyAt(HKEY_LOCAL_MACHINE, "software", 0), "Deep");
    const RegValueItem v = reg.EnumValueAt(HKEY_LOCAL_MACHINE, "Software\\Deep\\Er\\Key", 0);
    EXPECT_EQ(v.type, REG_SZ);
    EXPECT_EQ(v.name, "Name");
    EXPECT_EQ(v.data, "changed");

    // Missing keys and values read as empty; enumerations give the sentinel.
    struct Missing {
        RegRoot root;
        const char* path;
        const char* name;
    } missing[] = {{HKEY_LOCAL_MACHINE, "Software\\Nowhere", "Name"},
                   {HKEY_LOCAL_MACHINE, "Software\\Deep\\Er\\Key", "Other"},
                   {HKEY_CURRENT_USER, "Software\\Deep\\Er\\Key", "Name"},  // roots are apart
                   {0x12345u, "Software\\Deep\\Er\\Key", "Name"}};          // no such root
    for (const auto& m : missing) {
        SCOPED_TRACE(m.path);
        EXPECT_EQ(reg.ReadString(m.root, m.path, m.name), "");
        EXPECT_EQ(reg.EnumKeyAt(m.root, m.path, 0), NOT_FOUND_SENTINEL);
        const RegValueItem none = reg.EnumValueAt(m.root, m.path, 5);
        EXPECT_EQ(none.data, NOT_FOUND_SENTINEL);
        EXPECT_EQ(none.type, REG_NONE);
    }
    EXPECT_FALSE(reg.KeyExists(HKEY_LOCAL_MACHINE, "Software\\Nowhere"));  // a read creates nothing
    EXPECT_FALSE(reg.WriteString(0x12345u, "X", "Name", "v"));

    // Subkeys come in name order, case ignored; values in order of creation.
    for (const char* k : {"b", "C", "a", "B2", "A1"})
        reg.WriteString(HKEY_CURRENT_USER, std::string("Order\\") + k, "", "");
    std::vector<std::string> order;
    for (long i = 0;; ++i) {
        const std::string name = reg.EnumKeyAt(HKEY_CURRENT_USER, "Order", i);
        if (name == NOT_FOUND_SENTINEL) break;
        order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "A1", "b", "B2", "C"}));
    for (const char* n : {"zeta", "Alpha", "mid"}) reg.WriteString(HKEY_CURRENT_USER, "Order", n, n);
    EXPECT_EQ(reg.EnumValueAt(HKEY_CURRENT_USER, "Order", 0).name, "zeta");
    EXPECT_EQ(reg.EnumValueAt(HKEY_CURRENT_USER, "Order", 2).name, "mid");
    EXPECT_EQ(reg.EnumValueAt(HKEY_CURRENT_USER, "Order", 3).data, NOT_FOUND_SENTINEL);

    // DeleteTree empties a key and keeps it; DeleteKey then removes it, and
    // refuses while the key still has subkeys.
    reg.WriteString(HKEY_LOCAL_MACHINE, "Tree\\Top\\Mid\\Leaf", "x", "1");
    reg.WriteString(HKEY_LOCAL_MACHINE, "Tree\\Top", "y", "2");
    EXPECT_FALSE(reg.DeleteKey(HKEY_LOCAL_MACHINE, "Tree\\Top"));
    EXPECT_TRUE(reg.KeyExists(HKEY_LOCAL_MACHINE, "Tree\\Top\\Mid\\Leaf"));
    reg.DeleteTree(HKEY_LOCAL_MACHINE, "tree\\top");
    EXPECT_TRUE(reg.KeyExists(HKEY_LOCAL_MACHINE, "Tree\\Top"));
    EXPECT_FALSE(reg.KeyExists(HKEY_LOCAL_MACHINE, "Tree\\Top\\Mid"));
    EXPECT_EQ(reg.ReadString(HKEY_LOCAL_MACHINE, "Tree\\Top", "y"), "");
    EXPECT_TRUE(reg.DeleteKey(HKEY_LOCAL_MACHINE, "Tree\\Top"));
    EXPECT_FALSE(reg.KeyExists(HKEY_LOCAL_MACHINE, "Tree\\Top"));
    EXPECT_TRUE(reg.KeyExists(HKEY_LOCAL_MACHINE, "Tree"));

    // DeleteValue removes one value only.
    reg.DeleteValue(HKEY_CURRENT_USER, "Order", "MID");
    EXPECT_EQ(reg.ReadString(HKEY_CURRENT_USER, "Order", "mid"), "");
    EXPECT_EQ(reg.ReadString(HKEY_CURRENT_USER, "Order", "zeta"), "zeta");
}

TEST(Registry, ReopenedStoreReadsEverythingBack)
{
    TempDir dir;
    const std::string file = dir.File("Kesta40.registry");
    struct Case {
        RegRoot root;
        const char* path;
        std::string name;
        std::string data;
    } cases[] = {
        {HKEY_LOCAL_MACHINE, "Software\\Morvane Software\\Kesta for Windows rev 4.0\\Settings", "Version", "4.0.10"},
        {HKEY_LOCAL_MACHINE, "Quotes [and] brackets", "say \"hi\"", "C:\\path\\to\\file \"quoted\""},
        {HKEY_CURRENT_USER, "Lines", "two=lines", "first\r\nsecond\nthird"},
        {HKEY_CURRENT_USER, "Lines", "", "the default value"},
        {HKEY_CLASSES_ROOT, ".KST", "", "Kesta.Schedule"},
        {HKEY_CLASSES_ROOT, "Unicode", "Müller", "Žluťoučký kůň ✓"},
        {HKEY_CLASSES_ROOT, "Unicode", "empty", ""},
    };
    {
        const RegistryStore reg(file);
        for (const auto& c : cases) reg.WriteString(c.root, c.path, c.name, c.data);
    }
    const RegistryStore again(file);
    for (const auto& c : cases) EXPECT_EQ(again.ReadString(c.root, c.path, c.name), c.data) << c.name;
    EXPECT_EQ(again.EnumValueAt(HKEY_CLASSES_ROOT, "Unicode", 1).name, "empty");
    EXPECT_EQ(again.EnumValueAt(HKEY_CLASSES_ROOT, "Unicode", 1).data, "");

    // The file is readable text: one header line per key, one line per value.
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Morvane Software\\Kesta for Windows rev 4.0\\Settings]\r\n"
                        "\"Version\"=\"4.0.10\"\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\.KST]\r\n@=\"Kesta.Schedule\"\r\n"), std::string::npos);
}

TEST(Registry, ListsFillTheSharedTables)
{
    TempHome home;
    WorkingState s;
    RegWriteString(HKEY_LOCAL_MACHINE, "K\\Sub2", "", "");
    RegWriteString(HKEY_LOCAL_MACHINE, "K\\sub1", "", "");
    RegWriteString(HKEY_LOCAL_MACHINE, "K", "first", "1");
    RegWriteString(HKEY_LOCAL_MACHINE, "K", "second", "2");

    EXPECT_EQ(RegListSubkeys(s, HKEY_LOCAL_MACHINE, "K"), 2);
    EXPECT_EQ(s.gRegSubkeyList(0), "");
    EXPECT_EQ(s.gRegSubkeyList(1), "sub1");
    EXPECT_EQ(s.gRegSubkeyList(2), "Sub2");
    EXPECT_EQ(RegListValues(s, HKEY_LOCAL_MACHINE, "K"), 2);
    EXPECT_EQ(s.gRegValueList(1, 1), "first");
    EXPECT_EQ(s.gRegValueList(2, 2), "2");
    EXPECT_EQ(s.gRegValueList(1, 0), "");

    // A missing key leaves only the empty element 0.
    EXPECT_EQ(RegListSubkeys(s, HKEY_LOCAL_MACHINE, "Missing"), 0);
    EXPECT_EQ(s.gRegSubkeyList.Upper(), 0);
    EXPECT_EQ(RegListValues(s, HKEY_LOCAL_MACHINE, "Missing"), 0);
    EXPECT_EQ(s.gRegValueList.Upper(1), 0);

    // The store lives in the data folder.
    EXPECT_NE(ReadAll(home.File("Kesta40.registry")).find("[HKEY_LOCAL_MACHINE\\K\\sub1]"), std::string::npos);
}

TEST(Registry, EverySaveWritesTheVersionValue)
{
    TempHome home;
    WorkingState s;
    s.gRegistryBaseKey = BASE;
    WriteVersionValue(s, "4.0.10");
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, BASE + "\\Settings", "Version"), "4.0.10");
    WriteVersionValue(s, "4.0.11");
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, BASE + "\\settings", "version"), "4.0.11");
}

// The store is rewritten (a new file replaces the old one) only when a write
// changes it, so that a save whose version value is already stored costs no
// second flush.
TEST(Registry, OnlyAWriteThatChangesTheStoreRewritesIt)
{
    TempDir dir;
    const std::string file = dir.File("Kesta40.registry");
    const RegistryStore reg(file);
    struct Case {
        const char* path;
        const char* name;
        const char* text;
        bool changes;
    } cases[] = {
        {"Software\\Kesta\\Settings", "Version", "4.0.10", true},  // a new store
        {"Software\\Kesta\\Settings", "Version", "4.0.10", false},
        {"SOFTWARE\\kesta\\SETTINGS", "VERSION", "4.0.10", false},  // the same value by other names
        {"Software\\Kesta\\Settings", "Version", "4.0.11", true},
        {"Software\\Kesta\\Settings", "Version", "4.0.11 ", true},
        {"Software\\Kesta\\Settings", "Other", "4.0.11", true},
        {"Software\\Kesta\\Settings", "Empty", "", true},  // a new value, however empty
        {"Software\\Kesta\\Settings", "Empty", "", false},
        {"Software\\Kesta\\New", "Version", "4.0.11", true},  // a new key for a known value
    };
    ino_t last = 0;
    for (const Case& c : cases) {
        const std::string trace = std::string(c.path) + " " + c.name + "=" + c.text;
        EXPECT_EQ(reg.WriteString(HKEY_LOCAL_MACHINE, c.path, c.name, c.text), c.changes) << trace;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << trace;
        EXPECT_EQ(st.st_ino != last, c.changes) << trace;
        last = st.st_ino;
        EXPECT_EQ(reg.ReadString(HKEY_LOCAL_MACHINE, c.path, c.name), c.text) << trace;
    }
}

TEST(Registry, TwoProcessesWritingAtOnceLoseNothing)
{
    TempDir dir;
    const std::string file = dir.File("Kesta40.registry");
    constexpr int PER_PROCESS = 200;
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const RegistryStore reg(file);
            int failures = 0;
            for (int i = 0; i < PER_PROCESS; ++i)
                if (!reg.WriteString(HKEY_LOCAL_MACHINE, "Shared\\Key",
                                     "p" + std::to_string(p) + "-" + std::to_string(i), std::to_string(i)))
                    ++failures;
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const RegistryStore reg(file);
    const auto values = reg.Values(HKEY_LOCAL_MACHINE, "Shared\\Key");
    EXPECT_EQ(values.size(), 2u * PER_PROCESS);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < PER_PROCESS; ++i)
            ASSERT_EQ(
                reg.ReadString(HKEY_LOCAL_MACHINE, "Shared\\Key", "p" + std::to_string(p) + "-" + std::to_string(i)),
                std::to_string(i));
}

TEST(Registry, AChangeThatCannotBeLockedLeavesTheStoreAsItWas)
{
    TempDir dir;
    const std::string file = dir.File("Kesta40.registry");
    const RegistryStore reg(file);
    reg.WriteString(HKEY_LOCAL_MACHINE, "Key", "kept", "yes");
    const std::string before = ReadAll(file);
    // A folder in the lock file's place: nobody, root included, can lock it.
    ::unlink((file + ".lock").c_str());
    ASSERT_EQ(::mkdir((file + ".lock").c_str(), 0700), 0);
    EXPECT_FALSE(reg.WriteString(HKEY_LOCAL_MACHINE, "Key", "new", "no"));
    EXPECT_FALSE(reg.DeleteKey(HKEY_LOCAL_MACHINE, "Key"));
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(reg.ReadString(HKEY_LOCAL_MACHINE, "Key", "kept"), "yes");  // reads need no lock
}

}  // namespace
}  // namespace kesta
