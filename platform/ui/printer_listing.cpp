#include "platform/ui/printer_listing.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/cups/printer_list.h"
#include "platform/cups/server_answer.h"
#include "platform/ui/cups_print_device.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/worker.h"

namespace kesta {

namespace {

// Stands for the print server's printers while the server is there but
// cannot be asked: every document is refused with that reason, so that a
// report meant for a printer is told as not printed, never written to a file
// in its place.
class UnreachablePrintServer : public QtPrintDevice {
public:
    std::string DeviceName() const override { return UNREACHABLE_PRINTER_NAME; }
    std::string ListedName() const override { return silent_ ? SILENT_PRINTER_ENTRY : UNREACHABLE_PRINTER_ENTRY; }
    // Whether the server was last found there but silent.
    void SetSilent(bool silent) { silent_ = silent; }
    PaperArea Area(int orientation) const override { return LetterArea(orientation); }
    DocumentResult EndDocument() override
    {
        DocumentResult r = QtPrintDevice::EndDocument();
        r.where = "the default printer";
        return r;
    }

protected:
    QPaintDevice* Start(int, const std::string&, std::string& error) override
    {
        error = CUPS_NOT_RUNNING;
        return nullptr;
    }
    DocumentResult Finish(bool) override { return {false, DeviceName(), CUPS_NOT_RUNNING}; }

private:
    bool silent_ = false;
};

// The print server's printers, read on a worker while the window's messages
// are let through, so that the window keeps painting while a server that
// hangs is waited on.
CupsPrinterList ReadPrintersMeanwhile(const std::shared_ptr<CupsPrintServer>& server)
{
    CupsPrinterList late;
    late.presence = CupsPresence::Down;
    late.reason = CUPS_NOT_RUNNING;
    late.silent = true;
    return RunOffTheWindowThread<CupsPrinterList>(server->Timings().listWaitSeconds,
                                                  [server] { return server->ListPrinters(); })
        .value_or(late);
}

// The printers of this moment. A printer the person made current stays so,
// whether or not the server lists it now (a job to a printer that is gone is
// refused by the server, and told); so does a CUPS printer made current
// before, while the server cannot be asked. Otherwise the user's default
// destination is current; with a server that cannot be asked, the stand-in
// that refuses every document; the PDF printer only when there is no print
// server, or it names no default printer.
class PrinterListing {
public:
    PrinterListing(std::shared_ptr<CupsPrintServer> server, std::string pdfFolder,
                   std::function<void(const std::string&)> note)
        : server_(std::move(server)), pdf_(DesktopPdfPrinter(pdfFolder)), note_(std::move(note))
    {
    }

    PrinterSet Make(const PrintDevices& before)
    {
        const CupsPrinterList list = ReadPrintersMeanwhile(server_);
        const std::shared_ptr<PrintDevice> current = before.Current();
        const auto isQueue = [](const std::shared_ptr<PrintDevice>& d) {
            return dynamic_cast<CupsPrintDevice*>(d.get()) != nullptr;
        };
        const bool chosen = current && current != picked_.lock() && current != unreachable_;
        std::map<std::string, std::shared_ptr<PrintDevice>> known;
        for (const auto& member : before.Members())
            if (isQueue(member)) known[member->DeviceName()] = member;

        PrinterSet set;
        std::shared_ptr<PrintDevice> pick;
        if (list.presence == CupsPresence::Up) {
            for (const std::string& name : list.names) {
                auto& queue = known[name];
                if (!queue) queue = std::make_shared<CupsPrintDevice>(QString::fromStdString(name), server_);
                set.devices.push_back(queue);
                if (name == list.defaultName) pick = queue;
            }
        } else if (list.presence == CupsPresence::Down) {
            unreachable_->SetSilent(list.silent);
            set.devices.push_back(unreachable_);
        }
        const bool keep = chosen || (list.presence != CupsPresence::Up && isQueue(current));
        if (keep) {
            if (current != pdf_ && std::find(set.devices.begin(), set.devices.end(), current) == set.devices.end())
                set.devices.push_back(current);
            pick = current;
        }
        set.devices.push_back(pdf_);
        if (!pick) {
            pick = list.presence == CupsPresence::Down ? std::shared_ptr<PrintDevice>(unreachable_)
                                                       : std::shared_ptr<PrintDevice>(pdf_);
            if (pick == pdf_ && note_)
                note_("No printer but the PDF printer: " +
                      (list.presence == CupsPresence::None ? list.reason
                       : list.names.empty()                ? std::string("the print server (CUPS) has no printer")
                                            : std::string("the print server (CUPS) names no default printer")));
        }
        if (!chosen) picked_ = pick;
        set.current = static_cast<int>(std::find(set.devices.begin(), set.devices.end(), pick) - set.devices.begin());
        return set;
    }

private:
    std::shared_ptr<CupsPrintServer> server_;
    std::shared_ptr<PdfPrintDevice> pdf_;
    std::shared_ptr<UnreachablePrintServer> unreachable_ = std::make_shared<UnreachablePrintServer>();
    std::function<void(const std::string&)> note_;
    std::weak_ptr<PrintDevice> picked_;  // made current by the listing, not by the person
};

}  // namespace

void InstallQtPrinters(PrintDevices& printers, std::shared_ptr<CupsPrintServer> server, const std::string& pdfFolder,
                       std::function<void(const std::string&)> note)
{
    if (printers.Installed()) return;
    auto listing = std::make_shared<PrinterListing>(std::move(server), pdfFolder, std::move(note));
    printers.InstallWhenNeeded([listing](const PrintDevices& before) { return listing->Make(before); });
}

}  // namespace kesta
