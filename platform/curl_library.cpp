/*
 * Fills the libcurl function table from the runtime library and hands it to the mail code, with
 * the words a person sees when the library is missing, lacks a function or fails curl_global_init.
 * Curl and UseCurlLibraryName share one process-wide OptionalLibrary. A name set by
 * UseCurlLibraryName applies to the next Curl call, while a name already tried keeps its first
 * result, table or failure, for the rest of the process.
 */
#include "platform/curl_library.h"

#include "platform/optional_library.h"

namespace kesta {

namespace {

// Each absent symbol is added to the load's Missing list without stopping, so the message names
// every function the library lacks.
void ResolveCurl(LibraryLoad& load, CurlApi& table)
{
    load.Resolve(table.global_init, "curl_global_init");
    load.Resolve(table.easy_init, "curl_easy_init");
    load.Resolve(table.easy_cleanup, "curl_easy_cleanup");
    load.Resolve(table.easy_reset, "curl_easy_reset");
    load.Resolve(table.easy_setopt, "curl_easy_setopt");
    load.Resolve(table.easy_perform, "curl_easy_perform");
    load.Resolve(table.easy_getinfo, "curl_easy_getinfo");
    load.Resolve(table.slist_append, "curl_slist_append");
    load.Resolve(table.slist_free_all, "curl_slist_free_all");
    load.Resolve(table.url, "curl_url");
    load.Resolve(table.url_set, "curl_url_set");
    load.Resolve(table.url_get, "curl_url_get");
    load.Resolve(table.url_cleanup, "curl_url_cleanup");
    load.Resolve(table.free, "curl_free");
}

const LibraryTable<CurlApi> CURL_TABLE{
    ResolveCurl,
    [](const std::string& name, const std::string&) {
        return "the mail library " + name + " cannot be loaded: is the package libcurl4 installed?";
    },
    [](const std::string& name, const std::string& missing) {
        return "the mail library " + name + " cannot be loaded: it has no " + missing + ", is it too old?";
    },
    [](const std::string& name, CurlApi& table, std::string& problem) {
        // Runs once, only after every function resolved; the library stays loaded even when this
        // set-up fails.
        if (table.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) return true;
        problem = "the mail library " + name + " could not be set up";
        return false;
    },
};

OptionalLibrary<CurlApi>& TheLibrary()
{
    // Kept to the end of the process: a transfer still under way on a
    // worker may be in the library while the program ends.
    static auto* library = new OptionalLibrary<CurlApi>(CURL_LIBRARY, CURL_TABLE);
    return *library;
}

}  // namespace

const CurlApi* Curl(std::string& problem, bool* found)
{
    return TheLibrary().Get(problem, found);
}

void UseCurlLibraryName(const std::string& name)
{
    TheLibrary().UseName(name);
}

}  // namespace kesta
