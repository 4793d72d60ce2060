// A print device that records what is drawn, with a fixed text measure, so
// that a report's layout can be checked without fonts or paper.
//
// Text is measured as if every character were half the font size wide and a
// line 1.2 times the font size high. The default paper puts the printable
// area at 10.61 by 8.159722 inches in landscape and 8.159722 by 10.58681
// inches in portrait, starting at the paper's corner, so that on the page
// scales the full calendar and the portrait pages set, a recorded point
// divided by 72 is the page unit.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/print_device.h"

namespace kesta {

// The fixed measure, in points.
double FixedTextWidth(const PrintFont& font, std::string_view line);
double FixedLineHeight(const PrintFont& font);

struct RecordedOp {
    enum Kind { Text, Line, Box } kind = Text;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // points; text: top-left corner in x1, y1
    std::string text;
    PrintFont font;
    bool filled = false;
    PrintColor fill;
};

struct RecordedDocument {
    int orientation = 0;
    std::string title;
    std::vector<RecordedOp> ops;
    bool ended = false;
    bool abandoned = false;  // dropped unfinished (AbandonReport)
};

class RecordingPrintDevice : public PrintDevice {
public:
    explicit RecordingPrintDevice(std::string name = "Recorder",
                                  std::vector<std::string> fonts = {"Arial", "Times New Roman"});

    std::string DeviceName() const override { return name_; }
    std::vector<std::string> FontNames() const override { return fonts_; }
    PaperArea Area(int orientation) const override;
    double TextWidth(const PrintFont& font, std::string_view line) const override;
    double LineHeight(const PrintFont& font) const override;
    bool BeginDocument(int orientation, const std::string& title) override;
    void DrawText(double x, double y, const PrintFont& font, std::string_view line) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawBox(double x1, double y1, double x2, double y2, bool filled, PrintColor fill) override;
    DocumentResult EndDocument() override;
    void AbandonReport() override;
    JobStatus FollowJob(int job) override;

    // Every document begun, in order (the last may still be open).
    std::vector<RecordedDocument> documents;
    // What the next EndDocument reports as a failure, when not empty.
    std::string failNextEnd;
    // Runs out of memory as a device does that cannot make a document: the
    // drawing call of this number, counted from 1 over all documents, throws
    // std::bad_alloc (0: none does), and so does the next EndDocument while
    // outOfMemoryAtEnd is set.
    int outOfMemoryAt = 0;
    bool outOfMemoryAtEnd = false;
    // When true, each document becomes a job, numbered from 1, and is sent
    // to "<name> (job <n>)". Job n answers FollowJob from jobAnswers[n] in
    // turn, the last answer repeated; a job without answers has printed.
    bool makesJobs = false;
    std::map<int, std::vector<JobStatus>> jobAnswers;
    // How often each job was asked about.
    std::map<int, int> jobQuestions;

private:
    // Counts a drawing call and throws at the chosen one.
    void Drawing();

    int drawn_ = 0;
    std::string name_;
    std::vector<std::string> fonts_;
};

}  // namespace kesta
