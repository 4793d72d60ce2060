/*
 * Keeps one static lookup function; while it is empty, every resolution answers an empty string.
 */
#include "core/recipient_resolver.h"

#include <utility>

namespace kesta {

namespace {

RecipientResolver& Installed()
{
    static RecipientResolver resolver;
    return resolver;
}

}  // namespace

void SetRecipientResolver(RecipientResolver resolver)
{
    Installed() = std::move(resolver);
}

std::string ResolveRecipient(WorkingState& s, const std::string& name)
{
    // Copied first, so a resolver that installs a replacement during its own call keeps running on
    // this copy.
    const RecipientResolver resolver = Installed();
    return resolver ? resolver(s, name) : std::string();
}

}  // namespace kesta
