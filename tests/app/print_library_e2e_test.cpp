// A start prints nothing, so it loads no printing library: the CUPS client
// library (and the TLS, Kerberos and zeroconf stacks it brings) is loaded
// when a CUPS queue is first needed.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ReadAll;

const std::string kApp = std::string(KESTA_BINARY_DIR) + "/app/";

TEST(PrintLibraryEndToEnd, AStartMapsNoCupsLibrary)
{
    for (const char* program : {"Kesta40", "Kesta40Setup"}) {
        SCOPED_TRACE(program);
        test::TempDir home;
        const std::string err = home.File("p.err");
        test::Program p(kApp + program, home.path(), {}, err);
        ASSERT_TRUE(test::WaitFor(err, "START-UP COMPLETE")) << ReadAll(err);
        const std::string maps = ReadAll("/proc/" + std::to_string(p.Pid()) + "/maps");
        ASSERT_NE(maps.find("libQt6Core"), std::string::npos) << "the maps were read";
        EXPECT_EQ(maps.find("libcups"), std::string::npos) << maps;
        EXPECT_EQ(maps.find("printsupport"), std::string::npos) << maps;
        p.Kill();
    }
}

}  // namespace
}  // namespace kesta
