// Reading invitations back in the tests: the calendar part of a received
// message, decoded, and parsed with libical (the tests' independent reader);
// and the machine's time zone set for a scope, so invitation times are known.
#pragma once

#include <libical/ical.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kesta::test {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

// Quoted-printable back to its octets (soft breaks removed).
inline std::string DecodeQuotedPrintable(const std::string& text)
{
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
        } else if (text.compare(i + 1, 2, "\r\n") == 0) {
            i += 2;
        } else if (i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One body part of a multipart message: its headers and its decoded text.
struct ReceivedPart {
    std::string contentType;
    std::string text;
};

// The parts of a multipart/alternative message (data: headers and body as
// received), in order; empty when the message is not multipart.
inline std::vector<ReceivedPart> MultipartParts(const std::string& data)
{
    std::vector<ReceivedPart> parts;
    const auto b = data.find("boundary=\"");
    if (b == std::string::npos) return parts;
    const auto bEnd = data.find('"', b + 10);
    const std::string boundary = "--" + data.substr(b + 10, bEnd - b - 10);
    auto at = data.find(boundary + "\r\n", bEnd);
    while (at != std::string::npos) {
        const auto headStart = at + boundary.size() + 2;
        const auto headEnd = data.find("\r\n\r\n", headStart);
        if (headEnd == std::string::npos) break;
        const auto next = data.find("\r\n" + boundary, headEnd + 4);
        if (next == std::string::npos) break;
        ReceivedPart part;
        const std::string head = data.substr(headStart, headEnd - headStart);
        const auto ct = head.find("Content-Type: ");
        if (ct != std::string::npos) part.contentType = head.substr(ct + 14, head.find("\r\n", ct) - ct - 14);
        part.text = DecodeQuotedPrintable(data.substr(headEnd + 4, next - headEnd - 4));
        parts.push_back(std::move(part));
        at = data.compare(next + 2 + boundary.size(), 2, "--") == 0 ? std::string::npos : next + 2;
    }
    return parts;
}

struct IcalDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using IcalComponent = std::unique_ptr<icalcomponent, IcalDeleter>;

inline IcalComponent ParseIcal(const std::string& text)
{
    return IcalComponent(icalparser_parse_string(text.c_str()));
}

// The value of the first property of a kind in the VEVENT as text ("" when
// missing).
inline std::string EventProperty(icalcomponent* calendar, icalproperty_kind kind)
{
    icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    if (!event) return {};
    icalproperty* p = icalcomponent_get_first_property(event, kind);
    if (!p) return {};
    const char* value = icalproperty_get_value_as_string(p);
    return value ? value : "";
}

inline int EventPropertyCount(icalcomponent* calendar, icalproperty_kind kind)
{
    icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    return event ? icalcomponent_count_properties(event, kind) : 0;
}

}  // namespace kesta::test
