// Window tests: a QApplication on the offscreen platform, and a temporary data
// folder so that no test ever touches the user's files.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "tests/support/temp_dir.h"

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kesta::test::TempHome home;
    // Printing to the PDF printer writes into the documents folder.
    kesta::test::ScopedEnv documents("XDG_DOCUMENTS_DIR", home.File("Documents"));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
