// The print devices of a running program: the CUPS printers, each document
// drawn as a PDF file and handed to its queue through libcups as a job of its
// own, and a PDF printer that always exists and writes PDF files into a
// folder (in a print run one file per report, its pages in order; otherwise
// one file per document), so that printing works on a machine without any
// printer.
#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cups_queue.h"
#include "platform/desktop_paper.h"
#include "platform/print_device.h"
#include "platform/services.h"

class QPainter;
class QPaintDevice;

namespace kesta {

// A document being drawn into a PDF file.
struct PdfPageWriter;

// The name the PDF printer has in the printers collection.
inline constexpr const char* PDF_PRINTER_NAME = "PDF file";

// The entry in a printer list of the printer that stands for the print
// server's printers while the server is there but cannot be asked (its name
// is UNREACHABLE_PRINTER_NAME).
inline constexpr const char* UNREACHABLE_PRINTER_ENTRY = "None: the print server (CUPS) is not running";

// The PDF printer's entry in a printer list: "PDF files in <folder>", the
// folder written from the home folder as "~" when it lies inside it.
std::string PdfPrinterEntry(const std::string& folder, const std::string& home);

// Font families the devices offer: the machine's font families, each once
// (a family several foundries make is one family: fontconfig picks the face),
// plus each of the given faces that fontconfig resolves to an installed face
// of its own (a metric-compatible alias such as Liberation Serif for "Times
// New Roman"), so that settings naming them find them in the list.
std::vector<std::string> PrinterFontFamilies(const std::vector<std::string>& wantedFaces);

// Drawing through a QPainter; subclasses supply the paint device.
class QtPrintDevice : public PrintDevice {
public:
    QtPrintDevice();
    ~QtPrintDevice() override;
    std::vector<std::string> FontNames() const override;
    double TextWidth(const PrintFont& font, std::string_view line) const override;
    double LineHeight(const PrintFont& font) const override;
    bool BeginDocument(int orientation, const std::string& title) override;
    void DrawText(double x, double y, const PrintFont& font, std::string_view line) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawBox(double x1, double y1, double x2, double y2, bool filled, PrintColor fill) override;
    DocumentResult EndDocument() override;

protected:
    // Starts a document: the paint device whose origin is the paper's corner,
    // or null with `error` set.
    virtual QPaintDevice* Start(int orientation, const std::string& title, std::string& error) = 0;
    // After the painter has ended (`painted` says whether it ended well).
    virtual DocumentResult Finish(bool painted) = 0;
    // A device that keeps the pages of several documents in one file: at the
    // start of a document, true when the open file took a new page for it;
    // at the end of one, true when the file stays open for more.
    virtual bool TurnPage(int /*orientation*/, const std::string& /*title*/) { return false; }
    virtual bool KeepsPages() const { return false; }
    // Whether a file is being painted, and the end of its painting (Finish
    // gives the result).
    bool Painting() const { return painter_ != nullptr; }
    DocumentResult EndPainting();

private:
    double Px(double points) const { return points * pixelsPerPoint_; }

    mutable std::vector<std::string> fonts_;
    mutable bool fontsKnown_ = false;
    std::unique_ptr<QPainter> painter_;
    std::map<FontKey, double> ascents_;   // in pixels of the painter's device
    std::optional<FontKey> painterFont_;  // the painter's font, once one is set
    double pixelsPerPoint_ = 1;
    std::string beginError_;
    bool begun_ = false;
};

// Writes <folder>/<date> <time> <title>.pdf on the paper it is given (US
// Letter unless told), never over an existing file; the folder is created
// when missing. Outside a print run each document is a file, named for the
// time it ends. In a run the documents of one report (the copies of a
// calendar, the pages of a tearsheet) are the pages of one file, and every
// file of the run is named for the time the run began; the files' results
// come with EndReport.
class PdfPrintDevice : public QtPrintDevice {
public:
    explicit PdfPrintDevice(std::string folder, PaperSheet paper = LetterPaper());
    ~PdfPrintDevice() override;
    std::string DeviceName() const override { return PDF_PRINTER_NAME; }
    // Says where the files go, so that a user without a printer finds them.
    std::string ListedName() const override;
    PaperArea Area(int orientation) const override;
    void BeginRun() override;
    std::vector<DocumentResult> EndReport() override;
    void EndRun() override;
    std::vector<DocumentResult> RunFiles() const override { return runFiles_; }

protected:
    QPaintDevice* Start(int orientation, const std::string& title, std::string& error) override;
    DocumentResult Finish(bool painted) override;
    bool TurnPage(int orientation, const std::string& title) override;
    bool KeepsPages() const override { return inRun_; }

private:
    // Ends the run's file being drawn, if any, and keeps its result for the
    // report's end.
    void EndRunFile();

    std::string folder_;
    QPageSize paper_;
    std::string title_;
    std::unique_ptr<PdfPageWriter> writer_;
    int orientation_ = 0;
    bool inRun_ = false;
    LocalDateTime runStart_;
    std::vector<DocumentResult> runResults_;
    std::vector<DocumentResult> runFiles_;  // written by the last run
};

// The program's PDF printer: its files go into `folder`, on the desktop's
// paper (DesktopPaper), as an office without a printer prints them on its own.
std::shared_ptr<PdfPrintDevice> DesktopPdfPrinter(const std::string& folder);

// A CUPS destination ("queue" or "queue/instance"). Each document is drawn on
// the queue's default paper into a private temporary PDF file, which is handed
// to the queue as one job and removed; the server's answer is the document's
// result, so a refused job is reported with the server's reason, and a job it
// took can be followed until the server says it printed or failed.
class CupsPrintDevice : public QtPrintDevice {
public:
    explicit CupsPrintDevice(const QString& queue);
    ~CupsPrintDevice() override;
    std::string DeviceName() const override { return queue_.toStdString(); }
    PaperArea Area(int orientation) const override;

    // What the server last said about the job; the question is asked again
    // on a worker, so this never waits on the server.
    JobStatus FollowJob(int job) override;

protected:
    QPaintDevice* Start(int orientation, const std::string& title, std::string& error) override;
    DocumentResult Finish(bool painted) override;

private:
    // The queue's default paper, its unprintable edges and the name a job
    // asks for it by ("" to leave the queue's own).
    struct QueuePaper {
        bool answered = false;
        QPageSize size{QPageSize::Letter};
        QMarginsF margins;
        std::string media;
    };
    // Asked of the server until it has answered once.
    const QueuePaper& Paper() const;

    QString queue_;
    mutable std::optional<QueuePaper> paper_;
    mutable std::array<std::optional<PaperArea>, 2> areas_;  // portrait, landscape
    std::string title_;
    std::string media_;
    std::unique_ptr<PdfPageWriter> writer_;
    std::unique_ptr<CupsJobWatch> watch_;
};

// The file name of a PDF document: "yyyy-mm-dd hh-mm-ss <title>.pdf", with
// characters that cannot stand in a file name replaced.
std::string PdfFileName(const LocalDateTime& now, const std::string& title);

// Installs the printers collection: the print server's destinations, in its
// order, and the PDF printer writing into `pdfFolder`. The server is asked
// when the collection is first needed and again at each Refresh (each print,
// each opening of the printer setup), so that a server that comes back, or a
// printer added meanwhile, is used at once. The user's default destination
// is current, unless the person chose another printer; while a server that is
// there refuses or does not answer, a stand-in that refuses every document
// with that reason; the PDF printer only when there is no print server at
// all, or it names no default printer, and then `note` is told why. Does
// nothing when a collection is installed already.
void InstallQtPrinters(const std::string& pdfFolder, std::function<void(const std::string&)> note = {});

}  // namespace kesta
