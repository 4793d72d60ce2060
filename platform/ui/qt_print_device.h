// Drawing through Qt: the device the program's printers draw with (the PDF
// printer, the CUPS queues), its fonts and how it measures text.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print_device.h"

class QPainter;
class QPaintDevice;

namespace kesta {

// Text is measured at this resolution with hinting off, so that a width is
// the same on every device and scales with the font size; the documents are
// written at it.
inline constexpr int MEASURE_DPI = 1200;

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
    void AbandonReport() override;

protected:
    // Starts a document: the paint device whose origin is the paper's corner,
    // or null with `error` set.
    virtual QPaintDevice* Start(int orientation, const std::string& title, std::string& error) = 0;
    // After the painter has ended (`painted` says whether it ended well); not
    // painted, the document is dropped. Also after a report was abandoned,
    // whether or not a document was started.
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
    // The PDF engine's failed streams counted when the painting began.
    unsigned streamFailures_ = 0;
};

}  // namespace kesta
