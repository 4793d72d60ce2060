/*
 * Tracks each document the printer object hands off, logging its outcome and recording a
 * PrintFailure when it did not surely print. Conclude files each result: failures are recorded at
 * once, and jobs still on their way join sent_. Follow then polls sent_ from the event loop
 * through AskLater and AskAboutJobs until each job settles or the poll budget runs out; EndWatch
 * then keeps unsure jobs in unsure_. Settle is the one place an outcome is logged. Failures reach
 * the report callback only when no Hold is outstanding.
 */
#include "output/print_jobs.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/services.h"

namespace kesta {

void PrintJobs::Conclude(const std::shared_ptr<PrintDevice>& device, const std::string& document,
                         const DocumentResult& r)
{
    // A hand-off with no answer but with a job number is recorded twice: as a MayPrint failure,
    // and in sent_ flagged unsure so the watch keeps looking for it.
    if (!r.ok && r.unsure && r.job != 0) {
        if (log_)
            log_(document + " may still print on " + r.where + ": " + r.error +
                 "; it is looked for at the next question to the printer");
        failures_.push_back({document, device->DeviceName(), r.error, PrintFate::MayPrint});
        sent_.push_back({document, device, r.job, r.where, true});
        return;
    }
    if (!r.ok) {
        if (log_) log_(document + " could not be printed to " + r.where + ": " + r.error);
        failures_.push_back({document, device->DeviceName(), r.error});
        return;
    }
    // With no job number there is nothing to follow, so success is logged as printed at once.
    if (r.job == 0) {
        if (log_) log_(document + " printed to " + r.where);
        return;
    }
    if (log_) log_(document + " sent to " + r.where);
    SentJob job{document, device, r.job, r.where};
    // The job is asked about once right away, so one that is already done, failed or waiting is
    // settled without waiting for the first poll.
    const JobStatus now = device->FollowJob(r.job);
    if (now.progress == JobProgress::Going)
        sent_.push_back(std::move(job));
    else
        Settle(job, now);
}

void PrintJobs::Settle(const SentJob& job, const JobStatus& status)
{
    // A job found for a hand-off that got no answer is named as found.
    const std::string& where = status.where.empty() ? job.where : status.where;
    switch (status.progress) {
        case JobProgress::Printed:
            if (log_) log_(job.document + " printed to " + where);
            return;
        case JobProgress::Going:
            if (!log_) return;
            if (job.unsure && status.where.empty())
                log_(job.document + " may still print on " + where + ": the printer was not asked again");
            else
                log_(job.document + " is still waiting on " + where);
            return;
        case JobProgress::Waiting:
            if (log_) log_(job.document + " is waiting on " + where + ": " + status.reason);
            // Waiting and Failed break out to the plain NotPrinted failure below; Printed, Going
            // and Gone return before reaching it.
            break;
        case JobProgress::Failed:
            if (log_) log_(job.document + " could not be printed to " + where + ": " + status.reason);
            break;
        case JobProgress::Gone:
            if (log_) log_(job.document + " may not have printed on " + where + ": " + status.reason);
            failures_.push_back({job.document, job.device->DeviceName(), status.reason, PrintFate::MayNotHavePrinted});
            return;
    }
    failures_.push_back({job.document, job.device->DeviceName(), status.reason});
}

void PrintJobs::Follow()
{
    if (sent_.empty()) return;
    polls_ = 0;  // jobs that join a watch under way get its whole length
    if (watching_) return;
    // A watch of zero polls ends at once, and every job still going is logged as waiting.
    if (watchPolls_ <= 0) {
        EndWatch();
        return;
    }
    watching_ = true;
    AskLater();
}

void PrintJobs::AskLater()
{
    // The watch goes on from the window's event loop: the window is given
    // back meanwhile, and the outcome is told when it is known.
    Services().eventPump->CallLater(watchPollMs_, [this, alive = std::weak_ptr<int>(alive_)] {
        // The weak_ptr expires once StopWatching replaces alive_ or the object is destroyed, so a
        // callback already scheduled does nothing.
        if (alive.lock()) AskAboutJobs();
    });
}

void PrintJobs::AskAbout(std::vector<SentJob> jobs, std::vector<SentJob>& going)
{
    for (SentJob& job : jobs) {
        const JobStatus now = job.device->FollowJob(job.job);
        if (now.progress == JobProgress::Going)
            going.push_back(std::move(job));
        else
            Settle(job, now);
    }
}

void PrintJobs::AskAboutJobs()
{
    std::vector<SentJob> going;
    // sent_ is emptied before the questions, so jobs added meanwhile stay apart and are appended
    // below without being asked about.
    AskAbout(std::exchange(sent_, {}), going);
    // Jobs sent while this question was asked join the watch.
    going.insert(going.end(), std::make_move_iterator(sent_.begin()), std::make_move_iterator(sent_.end()));
    sent_ = std::move(going);
    // With the defaults of 40 polls 250 ms apart, AskAboutJobs runs at most 40 times, about ten
    // seconds; the watch also ends as soon as nothing is still going.
    if (!sent_.empty() && ++polls_ < watchPolls_) {
        AskLater();
        return;
    }
    EndWatch();
}

void PrintJobs::EndWatch()
{
    // Unsure jobs are not settled here, because Conclude has already recorded their MayPrint
    // failure; LookForUnsure checks them again at the next print.
    for (SentJob& job : std::exchange(sent_, {})) {
        if (job.unsure)
            unsure_.push_back(std::move(job));
        else
            Settle(job, {JobProgress::Going, {}});
    }
    watching_ = false;
    ReportUnlessHeld();
}

void PrintJobs::LookForUnsure()
{
    // Unsure jobs still going move into sent_ and are watched with this print's jobs; the others
    // are settled now.
    AskAbout(std::exchange(unsure_, {}), sent_);
}

void PrintJobs::ReportUnlessHeld()
{
    if (holds_ == 0) Release();
}

void PrintJobs::StopWatching()
{
    alive_ = std::make_shared<int>(0);  // a question already planned asks nothing
    for (const SentJob& job : std::exchange(sent_, {})) Settle(job, {JobProgress::Going, {}});
    for (const SentJob& job : std::exchange(unsure_, {})) Settle(job, {JobProgress::Going, {}});
    watching_ = false;
}

void PrintJobs::SetWatch(int polls, int pollMs)
{
    watchPolls_ = std::max(0, polls);
    watchPollMs_ = std::max(0, pollMs);
}

void PrintJobs::Release()
{
    // An unmatched Release cannot push holds_ below zero, and nothing is reported while a hold
    // remains or when there is nothing to tell.
    if (holds_ > 0) --holds_;
    if (holds_ > 0 || failures_.empty()) return;
    // failures_ is emptied before the callback runs, so each failure is reported only once.
    const std::vector<PrintFailure> failures = std::exchange(failures_, {});
    if (report_) report_(failures);
}

void PrintJobs::ForgetSettings()
{
    // sent_ and unsure_ are left as they are, so a watch already under way goes on with the
    // default length restored here.
    holds_ = 0;
    failures_.clear();
    watchPolls_ = DEFAULT_JOB_WATCH_POLLS;
    watchPollMs_ = DEFAULT_JOB_WATCH_POLL_MS;
}

}  // namespace kesta
