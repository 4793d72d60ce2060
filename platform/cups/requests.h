// The questions the program puts to the print server, and how it reads their
// answers: the pieces the hand-off, the job questions and the paper share.
#pragma once

#include <string>
#include <vector>

#include "platform/cups/library.h"

namespace kesta {

// Where a queue's requests go, "/printers/queue": the path of its printer's
// URI on the server.
std::string QueueResource(const std::string& queue);

// A question about one object (a printer's URI, a job's) that asks for the
// `wanted` attributes, from `user` when one is named (the server tells a
// job's name and owner to its owner only); null when the resource makes no
// URI.
ipp_t* AboutRequest(const CupsLibrary& cups, ipp_op_t operation, const char* uriName, const std::string& resource,
                    const std::vector<const char*>& wanted, const std::string& user = {});
// Asks the server about one object (a printer's URI, a job's); null when it
// cannot be asked or answers with an error.
ipp_t* AskAbout(const CupsLibrary& cups, http_t* http, ipp_op_t operation, const char* uriName,
                const std::string& resource, const std::vector<const char*>& wanted);

// The first value of an attribute, as text ("" when the answer lacks it).
std::string AnswerText(const CupsLibrary& cups, ipp_t* answer, const char* name);
// The first value of an enum attribute (0 when the answer lacks it).
int AnswerEnum(const CupsLibrary& cups, ipp_t* answer, const char* name);

// "what happened (the message)", or just what happened.
std::string WithMessage(const std::string& what, const std::string& message);

// The job's number as the server shows it, "queue-7".
std::string JobName(const std::string& queue, int job);

// A request to the queue's printer URI, from the user; null when the queue's
// name makes no URI.
ipp_t* QueueRequest(const CupsLibrary& cups, ipp_op_t operation, const std::string& queue, const std::string& user);

// What the server answered to a cancel.
struct CancelAnswer {
    enum class Said {
        Nothing,    // no answer: the job may or may not be cancelled
        Cancelled,  // it cancelled the job
        Refused,    // it did not (the job printed already, say), for `reason`
    } said = Said::Nothing;
    std::string reason;
};

// Cancels the user's job `job`, asked on `http`, and says what the server
// answered.
CancelAnswer CancelJob(const CupsLibrary& cups, http_t* http, const std::string& queue, const std::string& user,
                       int job);

}  // namespace kesta
