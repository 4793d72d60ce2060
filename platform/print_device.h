// Print devices: what the printer object draws on.
//
// A device knows its paper, measures text and puts documents out; it works in
// points (1/72 inch) from the top-left corner of the paper. The printer object
// (output/printer.h) keeps the drawing state (scale, position, font, fill) and
// turns page units into points before it calls a device. Nothing here depends
// on Qt: the programs install Qt devices (platform/ui/qt_print_device.h), tests
// install recording ones (platform/recording_print_device.h).
//
// The devices known to the program form the printers collection; one of them
// is the current printer. Until something is installed the collection is
// empty and the printer object draws nowhere. The program's collection is
// made by app/ and handed on to the printer object and the printer setup.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace kesta {

// The name of the printer that stands for the print server's printers while
// the server is there but cannot be asked: its documents are meant for the
// default printer, whichever queue that is.
inline constexpr const char* UNREACHABLE_PRINTER_NAME = "default";

// Why a document that ran out of memory, in the drawing or in the writing,
// was not printed.
inline constexpr const char* OUT_OF_MEMORY_REASON = "there was not enough memory to make it";

inline constexpr int ORIENTATION_PORTRAIT = 1;
inline constexpr int ORIENTATION_LANDSCAPE = 2;

struct PrintFont {
    std::string name;
    double size = 12;  // points
    bool bold = false;
    bool italic = false;
};

// A font as the key of what is remembered about it: name, size, bold, italic.
using FontKey = std::tuple<std::string, double, bool, bool>;
inline FontKey KeyOf(const PrintFont& f)
{
    return {f.name, f.size, f.bold, f.italic};
}

// Whether two fonts are the same one; the name, the dearest to compare,
// last.
inline bool SameFont(const PrintFont& a, const PrintFont& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.name == b.name;
}

struct PrintColor {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const PrintColor&) const = default;
};
inline constexpr PrintColor COLOR_BLACK{0, 0, 0};
inline constexpr PrintColor COLOR_WHITE{255, 255, 255};
inline constexpr PrintColor COLOR_GREY{128, 128, 128};

// The paper and the part of it the device can print on, in points.
struct PaperArea {
    double paperWidth = 0, paperHeight = 0;
    double left = 0, top = 0, width = 0, height = 0;
};

// How a document ended: written or spooled, or why not. `where` names the
// file or the queue for the log.
struct DocumentResult {
    DocumentResult() = default;
    DocumentResult(bool isOk, std::string at, std::string why) : ok(isOk), where(std::move(at)), error(std::move(why))
    {
    }

    bool ok = false;
    std::string where;
    std::string error;
    // A job the printer system took and that has yet to print: the device's
    // number for it, which FollowJob answers about; 0 when there is nothing
    // to follow (the document is finished).
    int job = 0;
    // Taken into a file that stays open for the next documents of the same
    // name in the run: its result comes with the end of the run.
    bool later = false;
    // The name of the document(s) the result is about (results at the end of
    // a run).
    std::string document;
    // Not known to be taken nor refused (`ok` is false): the printer system
    // may have the job, which `job` then asks FollowJob to look for.
    bool unsure = false;
};

// What became of a job after it was handed over.
enum class JobProgress {
    Going,    // waiting its turn or printing: ask again later
    Printed,  // the printer system has printed it
    Waiting,  // it waits for someone: a stopped printer, a held job
    Failed,   // aborted, cancelled or stopped: it will not print
    Gone,     // the printer system no longer has it: it may not have printed
};
struct JobStatus {
    JobStatus() = default;
    JobStatus(JobProgress now, std::string why) : progress(now), reason(std::move(why)) {}

    JobProgress progress = JobProgress::Going;
    std::string reason;  // for Waiting, Failed and Gone
    // Where a job whose hand-off was not answered was found, once it was
    // ("printer ok (job ok-7)").
    std::string where;
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // The name the printers collection lists: what choosing a printer and the
    // log go by.
    virtual std::string DeviceName() const = 0;
    // The entry a printer list shows for the device, which may say more than
    // the name (where its documents go).
    virtual std::string ListedName() const { return DeviceName(); }
    // A queue of the print server: while the server cannot be asked, the
    // printer that stands for it (UNREACHABLE_PRINTER_NAME) is what a printer
    // list shows for it.
    virtual bool ServerQueue() const { return false; }
    // The font families the device can print with, in its own order.
    virtual std::vector<std::string> FontNames() const = 0;
    virtual PaperArea Area(int orientation) const = 0;

    // Width of one line of text (no line breaks) and the height of one line
    // of the font, in points.
    virtual double TextWidth(const PrintFont& font, std::string_view line) const = 0;
    virtual double LineHeight(const PrintFont& font) const = 0;

    // One document is one page and one job (on a device that keeps a run's
    // pages together, one page of the run's file). Begin returns false when the
    // device cannot take a document now; the drawing calls that follow until
    // the next Begin are then ignored by the caller.
    virtual bool BeginDocument(int orientation, const std::string& title) = 0;
    // Text: one line whose line box has its top-left corner at (x, y).
    virtual void DrawText(double x, double y, const PrintFont& font, std::string_view line) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    // An outlined box; `fill` is painted inside first unless `filled` is false.
    virtual void DrawBox(double x1, double y1, double x2, double y2, bool filled, PrintColor fill) = 0;
    virtual DocumentResult EndDocument() = 0;
    // Drops a report that could not be made whole (the drawing or the end of
    // a document stopped half-way, for lack of memory or otherwise): the
    // document being drawn, or being ended, and on a device that keeps a
    // report's pages together, the pages kept for it. Nothing of them is put
    // out or stays on disk, and the device is ready for the next document.
    virtual void AbandonReport() {}

    // A print run: the documents until EndRun belong to one command, and
    // those until EndReport to one report of it. A device may keep a report's
    // pages together (in one file): its EndDocument then says `later`, and
    // EndReport finishes what it kept and returns the results, in order.
    virtual void BeginRun() {}
    virtual std::vector<DocumentResult> EndReport() { return {}; }
    virtual void EndRun() {}
    // Where the job a document became stands now.
    virtual JobStatus FollowJob(int /*job*/) { return {JobProgress::Printed, {}}; }
    // The files the last print run wrote (a device that writes files), in
    // order, each with the name of its document; none on a printer.
    virtual std::vector<DocumentResult> RunFiles() const { return {}; }
};

class PrintDevices;

// What a source of printers gives: the members in order and the index of
// the current one.
struct PrinterSet {
    std::vector<std::shared_ptr<PrintDevice>> devices;
    int current = -1;
};
// Finds the printers; it is shown the collection as it stands (empty the
// first time), so that it can keep the members it finds again and the
// printer the person chose.
using PrinterSource = std::function<PrinterSet(const PrintDevices& before)>;

// The printers collection and the current printer.
class PrintDevices {
public:
    // Replaces the collection; `current` indexes it (ignored when outside).
    void Install(std::vector<std::shared_ptr<PrintDevice>> devices, int current);
    // Leaves the collection to `source`, which makes it when it is first
    // asked for and again at each Refresh: finding the printers loads the
    // print system's library and asks its server, which a start that never
    // prints has no need of.
    void InstallWhenNeeded(PrinterSource source);
    // Asks the source again now (a print, the printer setup), so that the
    // printers are those of this moment. A collection installed as it is
    // stays as it is.
    void Refresh();
    // Whether a collection is installed or waits to be.
    bool Installed() const { return source_ || !members_.empty(); }
    const std::vector<std::shared_ptr<PrintDevice>>& Members() const;
    // The current printer, or null when the collection is empty.
    std::shared_ptr<PrintDevice> Current() const;
    // Makes member i current; an index outside the collection changes nothing.
    void MakeCurrent(int i);

private:
    // Asks the source when the collection waits for it.
    void Make() const;

    // Filled on the first question, which may come through a const member.
    mutable std::vector<std::shared_ptr<PrintDevice>> members_;
    mutable std::shared_ptr<PrintDevice> current_;
    PrinterSource source_;
    mutable bool pending_ = false;
    mutable bool asking_ = false;
};

// Installs a collection into `target` for the lifetime of the scope (tests)
// and puts the previous one back afterwards.
class PrintDevicesScope {
public:
    PrintDevicesScope(PrintDevices& target, std::vector<std::shared_ptr<PrintDevice>> devices, int current);
    ~PrintDevicesScope();
    PrintDevicesScope(const PrintDevicesScope&) = delete;
    PrintDevicesScope& operator=(const PrintDevicesScope&) = delete;

private:
    PrintDevices& target_;
    PrintDevices saved_;
};

}  // namespace kesta
