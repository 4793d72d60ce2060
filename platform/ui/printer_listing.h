// Which printers the program offers and which one is current: the print
// server's queues, a stand-in while the server cannot be asked, and the PDF
// printer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/cups/print_server.h"
#include "platform/print_device.h"

namespace kesta {

// The entry in a printer list of the printer that stands for the print
// server's printers while the server is there but cannot be asked (its name
// is UNREACHABLE_PRINTER_NAME): one that refuses, and one that says nothing.
inline constexpr const char* UNREACHABLE_PRINTER_ENTRY = "None: the print server (CUPS) is not running";
inline constexpr const char* SILENT_PRINTER_ENTRY = "None: the print server (CUPS) does not answer";

// Installs `printers`: the destinations of the print server `server`, in its
// order, and the PDF printer writing into `pdfFolder`. The server is asked
// when the collection is first needed and again at each Refresh (each print,
// each opening of the printer setup), so that a server that comes back, or a
// printer added meanwhile, is used at once. The user's default destination
// is current, unless the person chose another printer; while a server that is
// there refuses or does not answer, a stand-in that refuses every document
// with that reason; the PDF printer only when there is no print server at
// all, or it names no default printer, and then `note` is told why. Does
// nothing when a collection is installed already.
void InstallQtPrinters(PrintDevices& printers, std::shared_ptr<CupsPrintServer> server, const std::string& pdfFolder,
                       std::function<void(const std::string&)> note = {});

}  // namespace kesta
