// libcurl, loaded when mail is first needed.
//
// A start of the programs neither mails nor resolves a recipient, and libcurl
// brings a dozen libraries of its own (TLS, Kerberos, LDAP, SSH) into the
// process: so the programs do not link it. The first mail service that needs
// it loads the runtime library by its name and takes the few functions the
// SMTP transport calls into one table. When the library is missing, the
// caller is told why in words a person can act on, and no mail is sent.
#pragma once

#include <curl/curl.h>

#include <string>

namespace kesta {

// The library's name as the loader finds it (the Debian package libcurl4).
inline constexpr const char* CURL_LIBRARY = "libcurl.so.4";

// The functions of libcurl the transport uses, with the types of its headers.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_free) free = nullptr;
};

// The loaded and initialised library; loaded on the first call, from any
// thread. Nothing when it cannot be loaded or lacks a function, with the
// reason (in our words, naming the library) in `problem`, and in *found
// whether the library is there at all (one that is lacks a function or could
// not be set up). A library that failed to load is not tried again.
const CurlApi* Curl(std::string& problem, bool* found = nullptr);

// The library name Curl loads from now on, for the tests that check what a
// person is told when it is missing. A table handed out stays valid: no
// library is ever unloaded.
void UseCurlLibraryName(const std::string& name);

}  // namespace kesta
