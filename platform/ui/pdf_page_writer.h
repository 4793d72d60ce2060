// The checked PDF writer: a document drawn into a file of its own, every
// byte of which is checked to have reached the disk. Qt's PDF engine does
// not look at what its writes return, so a full disk would leave a short file
// that looks finished; this writer says whether the whole document is there.
#pragma once

#include <QPageSize>

#include <sys/types.h>

#include <memory>
#include <string>

class QPdfWriter;

namespace kesta {

class CheckedFile;

// A document drawn into a file of its own, made for it and removed with it
// unless it was taken elsewhere first.
struct PdfPageWriter {
    PdfPageWriter();
    ~PdfPageWriter();
    // Ends the writing: "" when the file holds the whole document, else why
    // it does not.
    std::string Close();

    std::string path;
    std::unique_ptr<CheckedFile> file;
    std::unique_ptr<QPdfWriter> pdf;
};

// That no file could be made in the folder, and why.
std::string NoFileIn(const std::string& folder, int error);

// A new file named `prefix` and six random characters, set up for one page of
// `paper` at the measuring resolution with no margins, so that the painter's
// origin is the paper's corner; null with `error` set when none can be made.
std::unique_ptr<PdfPageWriter> OpenPdfPage(const std::string& prefix, mode_t mode, const QPageSize& paper,
                                           int orientation, const std::string& title, std::string& error);

}  // namespace kesta
