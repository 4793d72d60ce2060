// Kesta40 and Kesta40Setup: one source, one program. The running
// executable's name chooses the wizard or the main program at start.
#include "app/program_main.h"
#include "core/text_file.h"

int main(int argc, char** argv)
{
    // Before anything is written: a file-size limit makes a write fail, and
    // the write says so, rather than end the program.
    kesta::IgnoreFileSizeSignal();
    return kesta::Main(argc, argv);
}
