#include "platform/curl_library.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <optional>

namespace kesta {

namespace {

struct Loaded {
    std::optional<CurlApi> api;
    std::string problem;
};

struct Library {
    std::mutex mutex;
    std::string name = CURL_LIBRARY;
    // One try per name; what it gave is kept for the life of the process.
    std::map<std::string, Loaded> loaded;
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

template <typename Function>
bool Resolve(void* handle, const char* symbol, Function& into, std::string& missing)
{
    into = reinterpret_cast<Function>(::dlsym(handle, symbol));
    if (!into && missing.empty()) missing = symbol;
    return into != nullptr;
}

Loaded Load(const std::string& name)
{
    Loaded result;
    const std::string cannot = "the mail library " + name + " cannot be loaded";
    // RTLD_LOCAL: its symbols serve this table alone.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        result.problem = cannot + ": is the package libcurl4 installed?";
        return result;
    }
    CurlApi api;
    std::string missing;
    Resolve(handle, "curl_global_init", api.global_init, missing);
    Resolve(handle, "curl_easy_init", api.easy_init, missing);
    Resolve(handle, "curl_easy_cleanup", api.easy_cleanup, missing);
    Resolve(handle, "curl_easy_reset", api.easy_reset, missing);
    Resolve(handle, "curl_easy_setopt", api.easy_setopt, missing);
    Resolve(handle, "curl_easy_perform", api.easy_perform, missing);
    Resolve(handle, "curl_easy_getinfo", api.easy_getinfo, missing);
    Resolve(handle, "curl_slist_append", api.slist_append, missing);
    Resolve(handle, "curl_slist_free_all", api.slist_free_all, missing);
    Resolve(handle, "curl_url", api.url, missing);
    Resolve(handle, "curl_url_set", api.url_set, missing);
    Resolve(handle, "curl_url_get", api.url_get, missing);
    Resolve(handle, "curl_url_cleanup", api.url_cleanup, missing);
    Resolve(handle, "curl_free", api.free, missing);
    if (!missing.empty()) {
        result.problem = cannot + ": it has no " + missing + ", is it too old?";
        ::dlclose(handle);
        return result;
    }
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        result.problem = "the mail library " + name + " could not be set up";
        return result;  // left loaded: a failed set-up may have started its own
    }
    result.api = api;
    return result;
}

}  // namespace

const CurlApi* Curl(std::string* problem)
{
    Library& library = TheLibrary();
    const std::lock_guard<std::mutex> lock(library.mutex);
    auto at = library.loaded.find(library.name);
    if (at == library.loaded.end()) at = library.loaded.emplace(library.name, Load(library.name)).first;
    if (!at->second.api) {
        if (problem) *problem = at->second.problem;
        return nullptr;
    }
    return &*at->second.api;
}

void UseCurlLibraryName(const std::string& name)
{
    Library& library = TheLibrary();
    const std::lock_guard<std::mutex> lock(library.mutex);
    library.name = name;
}

}  // namespace kesta
