// The CUPS client library, loaded when a CUPS queue is first needed rather
// than with the program: it brings the TLS, Kerberos and zeroconf libraries
// with it, and most starts never print to a queue. The program is compiled
// against its headers and calls it through this table.
#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>

#include <memory>
#include <string>

namespace kesta {

struct CupsLibrary {
    void* handle = nullptr;  // never closed
    decltype(&::cupsServer) server = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpSetTimeout) setTimeout = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::httpAssembleURI) assembleUri = nullptr;
    decltype(&::cupsGetDests2) getDests = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    decltype(&::cupsPrintFile2) printFile = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::ippErrorString) errorString = nullptr;
    decltype(&::ippNewRequest) newRequest = nullptr;
    decltype(&::ippAddString) addString = nullptr;
    decltype(&::ippAddStrings) addStrings = nullptr;
    decltype(&::cupsDoRequest) doRequest = nullptr;
    decltype(&::ippGetStatusCode) statusCode = nullptr;
    decltype(&::ippDelete) deleteIpp = nullptr;
    decltype(&::ippFindAttribute) findAttribute = nullptr;
    decltype(&::ippGetString) getString = nullptr;
    decltype(&::ippGetInteger) getInteger = nullptr;
    decltype(&::ippFindNextAttribute) findNextAttribute = nullptr;
    // The queue's paper, read from its driver description as the print
    // dialogs of the desktop read it, on a connection of the program's own.
    // libcups marks these deprecated in favour of calls that ask on its shared
    // connection, which waits a minute on a server that hangs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsGetPPD3) getPpd = nullptr;
    decltype(&::ppdOpenFile) ppdOpen = nullptr;
    decltype(&::ppdMarkDefaults) ppdMarkDefaults = nullptr;
    decltype(&::cupsMarkOptions) markOptions = nullptr;
    decltype(&::ppdFindMarkedChoice) ppdFindMarkedChoice = nullptr;
    decltype(&::ppdPageSize) ppdPageSize = nullptr;
    decltype(&::ppdClose) ppdClose = nullptr;
#pragma GCC diagnostic pop
    // A job made step by step on that connection, and the jobs looked up.
    decltype(&::cupsUser) user = nullptr;
    decltype(&::cupsEncodeOptions2) encodeOptions = nullptr;
    decltype(&::ippAddInteger) addInteger = nullptr;
    decltype(&::ippAddBoolean) addBoolean = nullptr;
    decltype(&::cupsSendRequest) sendRequest = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsGetResponse) getResponse = nullptr;
    decltype(&::httpError) httpError = nullptr;
    decltype(&::ippFirstAttribute) firstAttribute = nullptr;
    decltype(&::ippNextAttribute) nextAttribute = nullptr;
    decltype(&::ippGetName) getName = nullptr;
    decltype(&::ippGetCount) getCount = nullptr;
};

// Loads the library of that name and resolves every function the program
// uses; null, with `error` saying what is missing, when it cannot.
std::unique_ptr<CupsLibrary> LoadCupsLibrary(const char* soname, std::string& error);

// The machine's CUPS client library (libcups.so.2), loaded at the first call
// and kept; null, with `error` set, when it is not installed.
const CupsLibrary* Cups(std::string& error);

// The same table, writable, for the tests alone: a test puts a function of
// its own in front of one call (to stop the print server at that very
// moment, say) and puts the library's function back afterwards.
CupsLibrary* CupsTableForTests(std::string& error);

}  // namespace kesta
