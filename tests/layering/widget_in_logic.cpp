// Must not compile: logic code has no widgets to include.
#include "core/working_state.h"
#include <QWidget>

int main() { return 0; }
