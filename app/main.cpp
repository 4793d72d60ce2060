// Kesta40 and Kesta40Setup: one source, one program. The running
// executable's name chooses the wizard or the main program at start.
#include "app/program_main.h"

int main(int argc, char** argv)
{
    return kesta::Main(argc, argv);
}
