#include "platform/unattended_message_box.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kesta {

bool Unattended()
{
    const char* v = std::getenv("KESTA40_UNATTENDED");
    return v && *v && std::string(v) != "0";
}

int UnattendedMessageBox::Show(const std::string& text, int style, const std::string& title)
{
    // One line per message: a wrapped line break reads as the blank it replaced.
    std::string flat;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        flat += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
    }
    std::fprintf(stderr, "MESSAGE [%s] style %d: %s\n", title.c_str(), style, flat.c_str());
    std::fflush(stderr);
    return DefaultMessageAnswer(style);
}

}  // namespace kesta
