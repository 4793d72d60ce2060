/*
 * Binds the CUPS client library's functions to the program's table by their exported names, and
 * keeps one loaded copy for the whole process. CUPS_TABLE joins the resolver with the two messages
 * told when the library cannot be opened or lacks a function. LoadCupsLibrary loads a fresh table
 * from any file of that name, while Cups and CupsTableForTests share the one that TheLibrary loads
 * from libcups.so.2 at the first call.
 */
#include "platform/cups/library.h"

#include "platform/optional_library.h"

namespace kesta {

namespace {

// Each field gets the exported function of the name beside it; a field left out here stays null by
// its initializer, so the table and this list must stay in step.
void ResolveCups(LibraryLoad& load, CupsLibrary& table)
{
    table.handle = load.Handle();
    load.Resolve(table.server, "cupsServer");
    load.Resolve(table.port, "ippPort");
    load.Resolve(table.encryption, "cupsEncryption");
    load.Resolve(table.connect, "httpConnect2");
    load.Resolve(table.setTimeout, "httpSetTimeout");
    load.Resolve(table.close, "httpClose");
    load.Resolve(table.assembleUri, "httpAssembleURI");
    load.Resolve(table.getDests, "cupsGetDests2");
    load.Resolve(table.freeDests, "cupsFreeDests");
    load.Resolve(table.addOption, "cupsAddOption");
    load.Resolve(table.freeOptions, "cupsFreeOptions");
    load.Resolve(table.printFile, "cupsPrintFile2");
    load.Resolve(table.lastError, "cupsLastError");
    load.Resolve(table.lastErrorString, "cupsLastErrorString");
    load.Resolve(table.errorString, "ippErrorString");
    load.Resolve(table.newRequest, "ippNewRequest");
    load.Resolve(table.addString, "ippAddString");
    load.Resolve(table.addStrings, "ippAddStrings");
    load.Resolve(table.doRequest, "cupsDoRequest");
    load.Resolve(table.statusCode, "ippGetStatusCode");
    load.Resolve(table.deleteIpp, "ippDelete");
    load.Resolve(table.findAttribute, "ippFindAttribute");
    load.Resolve(table.getString, "ippGetString");
    load.Resolve(table.getInteger, "ippGetInteger");
    load.Resolve(table.findNextAttribute, "ippFindNextAttribute");
    load.Resolve(table.getNamedDest, "cupsGetNamedDest");
    load.Resolve(table.getPpd, "cupsGetPPD3");
    load.Resolve(table.ppdOpen, "ppdOpenFile");
    load.Resolve(table.ppdMarkDefaults, "ppdMarkDefaults");
    load.Resolve(table.markOptions, "cupsMarkOptions");
    load.Resolve(table.ppdFindMarkedChoice, "ppdFindMarkedChoice");
    load.Resolve(table.ppdPageSize, "ppdPageSize");
    load.Resolve(table.ppdClose, "ppdClose");
    load.Resolve(table.user, "cupsUser");
    load.Resolve(table.encodeOptions, "cupsEncodeOptions2");
    load.Resolve(table.addInteger, "ippAddInteger");
    load.Resolve(table.addBoolean, "ippAddBoolean");
    load.Resolve(table.sendRequest, "cupsSendRequest");
    load.Resolve(table.writeRequestData, "cupsWriteRequestData");
    load.Resolve(table.getResponse, "cupsGetResponse");
    load.Resolve(table.httpError, "httpError");
    load.Resolve(table.firstAttribute, "ippFirstAttribute");
    load.Resolve(table.nextAttribute, "ippNextAttribute");
    load.Resolve(table.getName, "ippGetName");
    load.Resolve(table.getCount, "ippGetCount");
}

const LibraryTable<CupsLibrary> CUPS_TABLE{
    ResolveCups,
    [](const std::string& name, const std::string& why) {
        // `name` is the library's file name and `why` what the loader said; the text names the
        // package to install.
        return "the CUPS printing library " + name + " cannot be loaded (" + why +
               "); install the package libcups2 to print to a printer";
    },
    [](const std::string& name, const std::string& missing) {
        // Told when the library opens but lacks the function named in `missing`.
        return "the CUPS printing library " + name + " lacks " + missing +
               "; install a current libcups2 to print to a printer";
    },
};

OptionalLibrary<CupsLibrary>& TheLibrary()
{
    // Kept to the end of the process: a question still under way on a worker
    // may be in the library while the program ends.
    static auto* library = new OptionalLibrary<CupsLibrary>("libcups.so.2", CUPS_TABLE);
    return *library;
}

}  // namespace

std::unique_ptr<CupsLibrary> LoadCupsLibrary(const char* soname, std::string& error)
{
    auto lib = std::make_unique<CupsLibrary>();
    // Each call loads a table of its own, apart from the shared one; on failure nothing is kept
    // and `error` says why.
    if (!LoadLibraryTable(soname, CUPS_TABLE, *lib, error)) return nullptr;
    return lib;
}

const CupsLibrary* Cups(std::string& error)
{
    return TheLibrary().Get(error);
}

// The same shared table as Cups, without const, so a test's change is seen by every caller until
// the test puts the function back.
CupsLibrary* CupsTableForTests(std::string& error)
{
    return TheLibrary().Get(error);
}

}  // namespace kesta
