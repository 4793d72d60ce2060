// Shared helpers of the shift pattern tests: a weekday filled from a list,
// the log's texts without their time stamps, and a weekday's entries in the
// working file.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/ini.h"
#include "core/working_state.h"
#include "tests/support/temp_dir.h"

namespace kesta::test {

// Time text and number of agents of one shift.
using ShiftSpec = std::pair<std::string, int>;

// Sets a weekday's count to the number of shifts given and stores them.
inline void SetWeekday(WorkingState& s, int weekday, const std::vector<ShiftSpec>& shifts)
{
    s.gShiftCount.Set(static_cast<int>(shifts.size()), weekday);
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        s.gShiftText.Set(shifts[i].first, weekday, static_cast<int>(i) + 1);
        s.gShiftStaff.Set(shifts[i].second - 1, weekday, static_cast<int>(i) + 1);
    }
}

// Every line of the log, without "[hh:mm:ss]" and the five blanks.
inline std::vector<std::string> LogTexts(const std::string& logFile)
{
    std::vector<std::string> texts;
    const std::string all = ReadAll(logFile);
    std::size_t pos = 0;
    while (pos < all.size()) {
        std::size_t end = all.find("\r\n", pos);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(pos, end - pos);
        texts.push_back(line.size() > 15 ? line.substr(15) : line);
        pos = end + 2;
    }
    return texts;
}

// The entries of a weekday's shift section in a file ("9am-1pm|2", ...).
inline std::vector<std::string> FileShifts(const std::string& path, const std::string& weekdayName)
{
    std::vector<std::string> values;
    const auto doc = IniDocument::Load(path);
    if (!doc) return values;
    const std::string section = weekdayName + " Shifts";
    for (const std::string& key : doc->Keys(section)) values.push_back(doc->Value(section, key));
    return values;
}

}  // namespace kesta::test
