// Test helpers that read back what was printed: a command's output, and the
// words of a PDF with their boxes (pdftotext of poppler-utils).
#pragma once

#include <string>
#include <vector>

namespace kesta::test {

// What the command writes to its standard output.
std::string Shell(const std::string& command);

// A word of a page, in points from the paper's top-left corner.
struct PdfWord {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// The words of every page of the PDF, in reading order.
std::vector<PdfWord> PdfWords(const std::string& pdf);

}  // namespace kesta::test
