// The jobs the program handed to the print server, and the hand-offs in
// doubt among them (their end got no answer): each is known by the server's
// number together with what the program knows of it, so that a number the
// server gives out again never makes another job the program's.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/cups/job_facts.h"
#include "platform/cups/library.h"
#include "platform/print_device.h"

namespace kesta {

// A job the program handed to the server, and what it knows of it. The
// number alone is not the job: a server started again on a spool that lost
// its jobs gives its numbers out again from 1, to anyone's jobs on any
// queue. A job is the program's only while the server's facts about it are
// those it had when it was made (its queue, name, user and creation time).
class HandedOffJob {
public:
    // `slackSeconds` and `handOffSeconds` bound when a job the hand-off made
    // may have been made, by the server's clock, around the hand-off's start.
    HandedOffJob(std::string queue, std::string title, std::string user, long long slackSeconds, double handOffSeconds)
        : queue(std::move(queue)),
          title(std::move(title)),
          user(std::move(user)),
          since(static_cast<long long>(std::time(nullptr))),
          slack(slackSeconds),
          handOff(static_cast<long long>(handOffSeconds))
    {
    }

    const std::string queue, title, user;
    const long long since;  // when the hand-off began, seconds since the epoch
    const long long slack, handOff;
    // Its end got no answer: the job may not be there, or be there without
    // its document. Set before it is asked about.
    bool unsure = false;

    // The hand-off is over, and wrote the document `whole` to the server's
    // connection, or not (it never began, or was cut short).
    void HandOffEnded(bool whole)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        whole_ = whole;
    }
    // Whether the job's pages may still reach the server: while the
    // hand-off goes on, and once it wrote the document whole (the server may
    // not have read it yet). A document never sent, or cut short, never
    // arrives: the connection it was on is closed, and the server drops a
    // request that ends before its end.
    bool PagesMayStillCome() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return !ended_ || whole_;
    }

    // The job's number, 0 until the server has given it.
    int Job() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return job_;
    }
    // The server made job `job` for it; `facts`, when it said them, are the
    // job as it was made.
    void Made(int job, const std::optional<JobFacts>& facts)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        if (facts) made_ = facts;
    }
    // Whether the server's facts about a job by its number are this one's.
    bool Is(const JobFacts& f) const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (f.queue != queue) return false;
        if (made_)
            return f.created == made_->created && f.name == made_->name && f.user == made_->user &&
                   f.uuid == made_->uuid;
        // Known only by what was asked for: made by this user under this
        // name while the hand-off went on.
        return f.name == title && f.user == user && f.created >= since - slack && f.created <= since + handOff + slack;
    }

private:
    mutable std::mutex mutex_;
    int job_ = 0;
    std::optional<JobFacts> made_;
    bool ended_ = false;
    bool whole_ = false;
};

// The jobs handed over, each under a number of the program's own (what a
// document's result carries), and the jobs the server is known to have made
// for the program, by number and creation time: a job looked for later is
// none of those.
class HandedOffJobs {
public:
    int Add(std::shared_ptr<HandedOffJob> job)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_[++last_] = std::move(job);
        return last_;
    }
    std::shared_ptr<HandedOffJob> Find(int ticket)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = jobs_.find(ticket);
        return found == jobs_.end() ? nullptr : found->second;
    }
    // Its outcome is known: it is asked about no more.
    void Settled(int ticket)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.erase(ticket);
    }
    // Takes the job made at `created` under number `job` as the program's;
    // false when it was taken already.
    bool Claim(int job, long long created)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return claimed_.insert({job, created}).second;
    }

private:
    std::mutex mutex_;
    int last_ = 0;
    std::map<int, std::shared_ptr<HandedOffJob>> jobs_;
    std::set<std::pair<int, long long>> claimed_;
};
// What is told of a job whose number now names another job, or none.
inline constexpr const char* JOB_GONE = "the print server no longer has the job";

// Where a job handed over stands, asked on `http` as the job's user. A job
// whose number names another job now, or none, is told as gone: it may or
// may not have printed. For a hand-off in doubt, the job made by it is looked
// for (by its title, the user and the time) when its number is not known, and
// named once found. Found without its document, it is still going while its
// pages may still come (see HandedOffJob::PagesMayStillCome); once they
// cannot, it never prints, and is the program's to cancel: it is told as
// cancelled only when the server says it cancelled it.
JobStatus HandedOffJobStatus(const CupsLibrary& cups, http_t* http, HandedOffJob& ours, HandedOffJobs& jobs);

}  // namespace kesta
