// Resolving the text of an agent's e-mail box into an address.
//
// The agent editors of both programs ask through this hook. The mail part of
// the program installs the real lookup when it is wired; until then nothing
// is found, which is also what a machine without any mail set-up answers: the
// text is kept as typed.
#pragma once

#include <functional>
#include <string>

#include "core/working_state.h"

namespace kesta {

// The address the text resolves to, or "" when there is none.
using RecipientResolver = std::function<std::string(WorkingState& s, const std::string& name)>;

// Installs the lookup (an empty one restores the default that finds nothing).
void SetRecipientResolver(RecipientResolver resolver);

std::string ResolveRecipient(WorkingState& s, const std::string& name);

}  // namespace kesta
