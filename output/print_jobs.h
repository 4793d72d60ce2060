// What became of each document the printer object sent out.
//
// A document that became a job of a printer system is logged as sent, and
// then followed for a short while (after a document, or in a print run after
// the run), from the window's event loop where the platform has one, so the
// window is given back meanwhile (else pausing between the questions): it is
// logged as printed only once the printer system says so; one that failed,
// or waits on a stopped printer, goes to the failure report; one still on
// its way when the watch ends is logged as waiting. A document whose hand-off
// got no answer is told as one that may still print, never as printed or
// failed, and its job is looked for at the next contact with the printer
// system (the watch's next question, the next print). A job the printer
// system no longer knows (its number now names another job, or none) is told
// as one that may not have printed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/print_device.h"

namespace kesta {

// A job is followed for about ten seconds, asked about four times a second.
inline constexpr int DEFAULT_JOB_WATCH_POLLS = 40;
inline constexpr int DEFAULT_JOB_WATCH_POLL_MS = 250;

// What is known of a document that was not known to print.
enum class PrintFate {
    NotPrinted,         // it did not reach the printer, or the printer failed it
    MayPrint,           // its hand-off got no answer: the printer system may have it
    MayNotHavePrinted,  // the printer system had it, and no longer knows it
};

// A document that was not known to print, and why.
struct PrintFailure {
    std::string document;  // the document's name
    std::string printer;   // the device's name
    std::string reason;
    PrintFate fate = PrintFate::NotPrinted;
    bool operator==(const PrintFailure&) const = default;
};
using PrintFailureReport = std::function<void(const std::vector<PrintFailure>&)>;

class PrintJobs {
public:
    // Logs how a document ended and keeps its failure; a job is asked about
    // once at once (a stopped queue is told at the hand-off) and followed
    // later if it is still on its way.
    void Conclude(const std::shared_ptr<PrintDevice>& device, const std::string& document, const DocumentResult& r);
    // Asks about the jobs still on their way until each is settled or the
    // watch is over: from the event loop where the platform has one.
    void Follow();
    // The next print: the jobs whose hand-off got no answer are looked for
    // again, and followed with the print's own.
    void LookForUnsure();
    // How long a job is followed: `polls` questions, `pollMs` apart.
    void SetWatch(int polls, int pollMs);
    // The program is ending: every job still on its way is logged as waiting
    // (its printer and job), and nothing more is asked.
    void StopWatching();

    void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
    void SetFailureReport(PrintFailureReport report) { report_ = std::move(report); }
    // While held, failures wait; the end of the last hold reports them all.
    void Hold() { ++holds_; }
    void Release();
    void ReportUnlessHeld();

    // A printer chosen afresh: the holds, the failures not told and the
    // watch's length are forgotten; the jobs on their way are still followed.
    void ForgetSettings();

private:
    // A document that became a job, followed until its outcome is known.
    struct SentJob {
        std::string document;
        std::shared_ptr<PrintDevice> device;
        int job = 0;
        std::string where;
        // Its hand-off got no answer: looked for until it is found or known
        // to be missing, at each contact with the printer system.
        bool unsure = false;
    };
    // Logs the outcome of a job and keeps its failure.
    void Settle(const SentJob& job, const JobStatus& status);
    // Asks about each job once: those still on their way go to `going`, the
    // others are settled.
    void AskAbout(std::vector<SentJob> jobs, std::vector<SentJob>& going);
    void AskLater();
    void AskAboutJobs();
    // Logs the jobs still on their way as waiting and tells the failures;
    // the jobs whose hand-off got no answer are kept for the next print.
    void EndWatch();

    std::function<void(const std::string&)> log_;
    PrintFailureReport report_;
    int holds_ = 0;
    std::vector<PrintFailure> failures_;  // not reported yet
    std::vector<SentJob> sent_;           // still on their way
    std::vector<SentJob> unsure_;         // hand-offs not answered, looked for at the next print
    int watchPolls_ = DEFAULT_JOB_WATCH_POLLS;
    int watchPollMs_ = DEFAULT_JOB_WATCH_POLL_MS;
    bool watching_ = false;
    int polls_ = 0;
    // A question still pending when the printer goes asks nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kesta
