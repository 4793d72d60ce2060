// Must not compile: logic code has no widgets to include.
#include <QWidget>
#include "core/working_state.h"

int main()
{
    return 0;
}
