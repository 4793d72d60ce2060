// Kesta40 and Kesta40Setup: one source. The build tells which program this is;
// the running executable's name chooses the path at start.
#include "app/program_main.h"

int main(int argc, char** argv)
{
#ifdef KESTA_SETUP_PROGRAM
    return kesta::Main(argc, argv, kesta::ProgramKind::Setup);
#else
    return kesta::Main(argc, argv, kesta::ProgramKind::Main);
#endif
}
