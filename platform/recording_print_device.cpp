/*
 * Implements the recording device. Each drawing call is counted, may throw to imitate running out
 * of memory, and is appended to the last document begun. EndDocument marks that document ended,
 * and can report a scripted failure or hand out a numbered job whose FollowJob answers come from a
 * script.
 */
#include "platform/recording_print_device.h"

#include <algorithm>
#include <new>
#include <utility>

namespace kesta {

namespace {

// Code points, so that an accented name is as wide as a plain one.
std::size_t CodePoints(std::string_view text)
{
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "é" counts
    // once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

double FixedTextWidth(const PrintFont& font, std::string_view line)
{
    // For example, "Hello" at 12 points is 5 × 12 × 0.5 = 30 points wide.
    return static_cast<double>(CodePoints(line)) * font.size * 0.5;
}

double FixedLineHeight(const PrintFont& font)
{
    return font.size * 1.2;
}

RecordingPrintDevice::RecordingPrintDevice(std::string name, std::vector<std::string> fonts)
    : name_(std::move(name)), fonts_(std::move(fonts))
{
}

PaperArea RecordingPrintDevice::Area(int orientation) const
{
    if (orientation == ORIENTATION_LANDSCAPE) return {792, 612, 0, 0, 10.61 * 72, 8.159722 * 72};
    return {612, 792, 0, 0, 8.159722 * 72, 10.58681 * 72};
}

double RecordingPrintDevice::TextWidth(const PrintFont& font, std::string_view line) const
{
    return FixedTextWidth(font, line);
}

double RecordingPrintDevice::LineHeight(const PrintFont& font) const
{
    return FixedLineHeight(font);
}

bool RecordingPrintDevice::BeginDocument(int orientation, const std::string& title)
{
    documents.push_back({orientation, title, {}, false});
    return true;
}

void RecordingPrintDevice::DrawText(double x, double y, const PrintFont& font, std::string_view line)
{
    Drawing();
    // A drawing call made before any BeginDocument is still counted and may throw, but nothing is
    // recorded.
    if (documents.empty()) return;
    RecordedOp op;
    op.kind = RecordedOp::Text;
    op.x1 = x;
    op.y1 = y;
    op.text = std::string(line);
    op.font = font;
    documents.back().ops.push_back(std::move(op));
}

void RecordingPrintDevice::DrawLine(double x1, double y1, double x2, double y2)
{
    Drawing();
    if (documents.empty()) return;
    RecordedOp op;
    op.kind = RecordedOp::Line;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    documents.back().ops.push_back(std::move(op));
}

void RecordingPrintDevice::DrawBox(double x1, double y1, double x2, double y2, bool filled, PrintColor fill)
{
    Drawing();
    if (documents.empty()) return;
    RecordedOp op;
    op.kind = RecordedOp::Box;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.filled = filled;
    op.fill = fill;
    documents.back().ops.push_back(std::move(op));
}

void RecordingPrintDevice::Drawing()
{
    // drawn_ counts across all documents and is never reset, so outOfMemoryAt 3 throws on the
    // device's third drawing call, while 0 never matches.
    if (++drawn_ == outOfMemoryAt) throw std::bad_alloc();
}

DocumentResult RecordingPrintDevice::EndDocument()
{
    // The flag is cleared as it is read, so only one EndDocument throws per setting, and that
    // document is not marked ended.
    if (std::exchange(outOfMemoryAtEnd, false)) throw std::bad_alloc();
    if (!documents.empty()) documents.back().ended = true;
    if (!failNextEnd.empty()) {
        DocumentResult r{false, name_, failNextEnd};
        failNextEnd.clear();
        return r;
    }
    if (!makesJobs) return {true, name_, {}};
    // The job is numbered one past the entries jobQuestions holds, and it is entered there with no
    // questions yet.
    const int job = static_cast<int>(jobQuestions.size()) + 1;
    jobQuestions[job] = 0;
    DocumentResult r{true, name_ + " (job " + std::to_string(job) + ")", {}};
    r.job = job;
    return r;
}

void RecordingPrintDevice::AbandonReport()
{
    if (!documents.empty() && !documents.back().ended) documents.back().abandoned = true;
}

JobStatus RecordingPrintDevice::FollowJob(int job)
{
    // asked is the count before this question. For example, with answers {Going, Printed},
    // questions 0, 1 and 2 get Going, Printed and Printed.
    const int asked = jobQuestions[job]++;
    const auto answers = jobAnswers.find(job);
    if (answers == jobAnswers.end() || answers->second.empty()) return {JobProgress::Printed, {}};
    const auto& list = answers->second;
    return list[std::min(static_cast<std::size_t>(asked), list.size() - 1)];
}

}  // namespace kesta
