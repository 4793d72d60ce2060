/*
 * Loads the CUPS client library at run time and fills a table of its functions, so the program
 * starts without libcups and can say why printing is not available. LoadCupsLibrary opens the
 * shared object and looks up each function by name, gathering every missing name into one message.
 * Cups loads the table once per process and hands every caller the same table, which is never
 * freed. CupsTableForTests gives a writable pointer to that same shared table.
 */
#include "platform/cups_library.h"

#include <dlfcn.h>

#include <mutex>

namespace kesta {

// The table kept by Cups is released and never deleted, so it never reaches this. A table dropped
// by LoadCupsLibrary's failure paths does, which unloads the library again.
CupsLibrary::~CupsLibrary()
{
    if (handle) ::dlclose(handle);
}

namespace {

// Casts the looked-up address to the table entry's pointer type. A failed lookup appends its name
// with ", " between names, so two failures give "cupsServer, ippPort". Callers here ignore the
// returned flag and check `missing` instead.
template <typename F>
bool Resolve(CupsLibrary& lib, F& function, const char* name, std::string& missing)
{
    function = reinterpret_cast<F>(::dlsym(lib.handle, name));
    if (!function) missing += (missing.empty() ? "" : ", ") + std::string(name);
    return function != nullptr;
}

}  // namespace

std::unique_ptr<CupsLibrary> LoadCupsLibrary(const char* soname, std::string& error)
{
    auto lib = std::make_unique<CupsLibrary>();
    // RTLD_NOW binds all of the library's own symbols at load, so a broken install fails here
    // rather than in the middle of a print. RTLD_LOCAL keeps its symbols out of the global
    // namespace.
    lib->handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib->handle) {
        // dlerror may return null, in which case the message says "not found".
        const char* why = ::dlerror();
        error = "the CUPS printing library " + std::string(soname) + " cannot be loaded (" + (why ? why : "not found") +
                "); install the package libcups2 to print to a printer";
        return nullptr;
    }
    // Every name is looked up before the check, so one message lists all the missing functions.
    std::string missing;
    Resolve(*lib, lib->server, "cupsServer", missing);
    Resolve(*lib, lib->port, "ippPort", missing);
    Resolve(*lib, lib->encryption, "cupsEncryption", missing);
    Resolve(*lib, lib->connect, "httpConnect2", missing);
    Resolve(*lib, lib->setTimeout, "httpSetTimeout", missing);
    Resolve(*lib, lib->close, "httpClose", missing);
    Resolve(*lib, lib->assembleUri, "httpAssembleURI", missing);
    Resolve(*lib, lib->getDests, "cupsGetDests2", missing);
    Resolve(*lib, lib->freeDests, "cupsFreeDests", missing);
    Resolve(*lib, lib->addOption, "cupsAddOption", missing);
    Resolve(*lib, lib->freeOptions, "cupsFreeOptions", missing);
    Resolve(*lib, lib->printFile, "cupsPrintFile2", missing);
    Resolve(*lib, lib->lastError, "cupsLastError", missing);
    Resolve(*lib, lib->lastErrorString, "cupsLastErrorString", missing);
    Resolve(*lib, lib->errorString, "ippErrorString", missing);
    Resolve(*lib, lib->newRequest, "ippNewRequest", missing);
    Resolve(*lib, lib->addString, "ippAddString", missing);
    Resolve(*lib, lib->addStrings, "ippAddStrings", missing);
    Resolve(*lib, lib->doRequest, "cupsDoRequest", missing);
    Resolve(*lib, lib->statusCode, "ippGetStatusCode", missing);
    Resolve(*lib, lib->deleteIpp, "ippDelete", missing);
    Resolve(*lib, lib->findAttribute, "ippFindAttribute", missing);
    Resolve(*lib, lib->getString, "ippGetString", missing);
    Resolve(*lib, lib->getInteger, "ippGetInteger", missing);
    Resolve(*lib, lib->findNextAttribute, "ippFindNextAttribute", missing);
    Resolve(*lib, lib->getNamedDest, "cupsGetNamedDest", missing);
    Resolve(*lib, lib->getPpd, "cupsGetPPD3", missing);
    Resolve(*lib, lib->ppdOpen, "ppdOpenFile", missing);
    Resolve(*lib, lib->ppdMarkDefaults, "ppdMarkDefaults", missing);
    Resolve(*lib, lib->markOptions, "cupsMarkOptions", missing);
    Resolve(*lib, lib->ppdFindMarkedChoice, "ppdFindMarkedChoice", missing);
    Resolve(*lib, lib->ppdPageSize, "ppdPageSize", missing);
    Resolve(*lib, lib->ppdClose, "ppdClose", missing);
    Resolve(*lib, lib->user, "cupsUser", missing);
    Resolve(*lib, lib->encodeOptions, "cupsEncodeOptions2", missing);
    Resolve(*lib, lib->addInteger, "ippAddInteger", missing);
    Resolve(*lib, lib->addBoolean, "ippAddBoolean", missing);
    Resolve(*lib, lib->sendRequest, "cupsSendRequest", missing);
    Resolve(*lib, lib->writeRequestData, "cupsWriteRequestData", missing);
    Resolve(*lib, lib->getResponse, "cupsGetResponse", missing);
    Resolve(*lib, lib->httpError, "httpError", missing);
    Resolve(*lib, lib->firstAttribute, "ippFirstAttribute", missing);
    Resolve(*lib, lib->nextAttribute, "ippNextAttribute", missing);
    Resolve(*lib, lib->getName, "ippGetName", missing);
    Resolve(*lib, lib->getCount, "ippGetCount", missing);
    if (!missing.empty()) {
        error = "the CUPS printing library " + std::string(soname) + " lacks " + missing +
                "; install a current libcups2 to print to a printer";
        return nullptr;
    }
    return lib;
}

const CupsLibrary* Cups(std::string& error)
{
    // Kept to the end of the process: a question still under way on a worker
    // may be in the library while the program ends.
    static std::once_flag once;
    static const CupsLibrary* lib = nullptr;
    static std::string loadError;
    // The load is tried only once. A failure is remembered, and every later call gets the same
    // error without retrying. release() hands the table to a pointer that is never deleted.
    std::call_once(once, [] { lib = LoadCupsLibrary("libcups.so.2", loadError).release(); });
    if (!lib) error = loadError;
    return lib;
}

CupsLibrary* CupsTableForTests(std::string& error)
{
    // The table was made non-const by make_unique, so writing through this pointer is defined. Any
    // change is seen by every later caller of Cups.
    return const_cast<CupsLibrary*>(Cups(error));
}

}  // namespace kesta
