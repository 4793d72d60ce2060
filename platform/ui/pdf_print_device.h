// The PDF printer: always there, it writes PDF files into a folder (in a
// print run one file per report, its pages in order; otherwise one file per
// document), so that printing works on a machine without any printer.
#pragma once

#include <QPageSize>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop_paper.h"
#include "platform/services.h"
#include "platform/ui/qt_print_device.h"

namespace kesta {

struct PdfPageWriter;

// The name the PDF printer has in the printers collection.
inline constexpr const char* PDF_PRINTER_NAME = "PDF file";

// The PDF printer's entry in a printer list: "PDF files in <folder>", the
// folder written from the home folder as "~" when it lies inside it.
std::string PdfPrinterEntry(const std::string& folder, const std::string& home);

// The printable area of the PDF printer on Letter paper.
PaperArea LetterArea(int orientation);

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

// The file name of a PDF document: "yyyy-mm-dd hh-mm-ss <title>.pdf", with
// characters that cannot stand in a file name replaced.
std::string PdfFileName(const LocalDateTime& now, const std::string& title);

}  // namespace kesta
