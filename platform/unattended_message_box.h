// Messages of a run without a person at the screen (scripted runs, the
// end-to-end tests): each is written to standard error on one line and
// answered with its default button.
#pragma once

#include "platform/services.h"

namespace kesta {

// True when KESTA40_UNATTENDED is set to anything but "" or "0".
bool Unattended();

class UnattendedMessageBox : public IMessageBox {
public:
    int Show(const std::string& text, int style, const std::string& title) override;
};

}  // namespace kesta
