#include "platform/cups/printer_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/cups/connection.h"
#include "platform/cups/library.h"
#include "platform/cups/server_answer.h"

namespace kesta {

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The folders libcups reads its settings from: the system's, then the user's.
std::vector<std::string> SettingsFolders()
{
    std::string system = Env("CUPS_SERVERROOT");
    if (system.empty()) system = "/etc/cups";
    std::vector<std::string> folders{system};
    if (const std::string home = Env("HOME"); !home.empty()) folders.push_back(home + "/.cups");
    return folders;
}

bool SameWord(const std::string& a, const char* b)
{
    std::string lower = a;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == b;
}

// Whether a server is named in the CUPS settings, rather than taken by
// libcups as the local scheduler for want of one.
bool ServerNamed()
{
    // Set, even empty, it stands in for every client.conf.
    if (const char* server = std::getenv("CUPS_SERVER")) return *server != '\0';
    for (const std::string& folder : SettingsFolders())
        if (ClientConfNamesServer(FileText(folder + "/client.conf"))) return true;
    return false;
}

// One question without a target; null when it got no answer.
ipp_t* AskServer(const CupsLibrary& cups, http_t* http, ipp_op_t operation)
{
    ipp_t* request = cups.newRequest(operation);
    const char* wanted = "printer-name";
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, &wanted);
    return cups.doRequest(http, request, "/");
}

std::vector<std::string> PrinterNames(const CupsLibrary& cups, ipp_t* answer)
{
    std::vector<std::string> names;
    for (ipp_attribute_t* a = cups.findAttribute(answer, "printer-name", IPP_TAG_NAME); a;
         a = cups.findNextAttribute(answer, "printer-name", IPP_TAG_NAME))
        if (const char* name = cups.getString(a, 0, nullptr); name && *name) names.emplace_back(name);
    return names;
}

bool Answered(const CupsLibrary& cups, ipp_t* answer)
{
    return answer && cups.statusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The server's printers with the user's instances after their queue, and the
// default: the user's (LPDEST, PRINTER, lpoptions) when it is listed, else the
// server's.
void AddUserDestinations(CupsPrinterList& list, const std::string& serverDefault)
{
    CupsUserDestinations user;
    for (const std::string& folder : SettingsFolders()) ReadLpOptions(FileText(folder + "/lpoptions"), user);
    const auto listed = [&list](const std::string& name) {
        return std::find(list.names.begin(), list.names.end(), name) != list.names.end();
    };
    for (const std::string& instance : user.instances) {
        const std::string queue = QueueOf(instance);
        const auto at = std::find(list.names.begin(), list.names.end(), queue);
        if (at == list.names.end() || listed(instance)) continue;
        auto after = at + 1;
        while (after != list.names.end() && after->rfind(queue + "/", 0) == 0 && *after < instance) ++after;
        list.names.insert(after, instance);
    }
    std::string wanted = Env("LPDEST");
    if (wanted.empty() && Env("PRINTER") != "lp") wanted = Env("PRINTER");
    if (wanted.empty()) wanted = user.defaultName;
    list.defaultName = !wanted.empty() && listed(wanted) ? wanted : serverDefault;
}

}  // namespace

std::string QueueOf(const std::string& destination)
{
    return destination.substr(0, destination.find('/'));
}

std::string InstanceOf(const std::string& destination)
{
    const std::size_t slash = destination.find('/');
    return slash == std::string::npos ? std::string() : destination.substr(slash + 1);
}

void ReadLpOptions(const std::string& text, CupsUserDestinations& into)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword, name;
        if (!(words >> keyword >> name)) continue;
        const bool isDefault = SameWord(keyword, "default");
        if (!isDefault && !SameWord(keyword, "dest")) continue;
        if (isDefault) into.defaultName = name;
        if (name.find('/') != std::string::npos &&
            std::find(into.instances.begin(), into.instances.end(), name) == into.instances.end())
            into.instances.push_back(name);
    }
}

bool ClientConfNamesServer(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword, value;
        if (words >> keyword >> value && SameWord(keyword, "servername")) return true;
    }
    return false;
}

CupsPrinterList ReadCupsPrinters(const CupsTimings& timings)
{
    CupsPrinterList list;
    const CupsLibrary* cups = Cups(list.reason);
    if (!cups) return list;
    const char* serverName = cups->server();
    const std::string server = serverName ? serverName : "";
    const bool socket = !server.empty() && server.front() == '/';
    struct stat st {};
    if (socket && ::stat(server.c_str(), &st) != 0) {
        list.reason = "there is no print server (CUPS) on this machine (no " + server + ")";
        return list;
    }
    // libcups takes the local scheduler's network port when its socket is
    // missing: nothing listening there is no server either, unless one was
    // named.
    const bool named = socket || ServerNamed();
    list.presence = CupsPresence::Down;
    list.reason = CUPS_NOT_RUNNING;
    // The whole listing, connecting included, within a few seconds: a server
    // that answers lists its printers in a moment.
    const CupsConnection conn(*cups, timings.listTickSeconds, timings.listSeconds, nullptr, nullptr,
                              timings.listConnectMs);
    if (!conn.http()) {
        if (conn.Refused() && !named) {
            list.presence = CupsPresence::None;
            list.reason = "there is no print server (CUPS) on this machine";
        }
        list.silent = !conn.Refused();
        return list;
    }
    ipp_t* printers = AskServer(*cups, conn.http(), IPP_OP_CUPS_GET_PRINTERS);
    // A server without printers answers that it found none.
    const bool none = printers && cups->statusCode(printers) == IPP_STATUS_ERROR_NOT_FOUND;
    if (!Answered(*cups, printers) && !none) {
        if (printers) cups->deleteIpp(printers);
        list.silent = conn.TimedOut();
        return list;
    }
    list.names = PrinterNames(*cups, printers);
    cups->deleteIpp(printers);
    std::string serverDefault;
    ipp_t* fallback = AskServer(*cups, conn.http(), IPP_OP_CUPS_GET_DEFAULT);
    if (Answered(*cups, fallback)) {
        const std::vector<std::string> names = PrinterNames(*cups, fallback);
        if (!names.empty()) serverDefault = names.front();
    }
    if (fallback) cups->deleteIpp(fallback);
    if (conn.TimedOut()) {
        list.silent = true;
        return list;
    }
    list.presence = CupsPresence::Up;
    list.reason.clear();
    AddUserDestinations(list, serverDefault);
    return list;
}

}  // namespace kesta
