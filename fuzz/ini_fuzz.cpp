// Fuzz target: the INI reader and writer on arbitrary bytes.
//
// Besides not crashing, the document must keep its promises: what Set stores
// reads back exactly after the text is parsed again, re-parsing the written
// text changes no value, and SplitString's fields join back to the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ini.h"
#include "core/utf8.h"

using namespace kesta;

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

void CheckSplit(const std::string& value)
{
    FieldArray f;
    const int n = SplitString(value, "|", f);
    Check(n >= 1 && f.size() == static_cast<std::size_t>(n) + 1 && f[0].empty());
    if (value.find(EMPTY_TOKEN_SENTINEL) != std::string::npos) return;
    std::string joined = f[1];
    for (int i = 2; i <= n; ++i) joined += "|" + f[static_cast<std::size_t>(i)];
    Check(joined == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!IsValidUtf8(text)) text = Cp1252ToUtf8(text);

    IniDocument doc = IniDocument::Parse(text);
    const IniDocument again = IniDocument::Parse(doc.Text());
    for (const char* section : {"Agents", "Monday Shifts", "Holidays", "Vacations", "Titles", "Settings", "Schedule"}) {
        const auto keys = doc.Keys(section);
        Check(keys == again.Keys(section));
        for (const auto& key : keys) {
            const auto value = doc.Find(section, key);
            Check(value.has_value());
            Check(again.Find(section, key) == value);
            CheckSplit(*value);
        }
    }

    doc.Set("Titles", "Calendar Font", "Times New Roman");
    doc.Set("Fuzz Section", "Key", "a|b|c");
    doc.Set("Settings", "Version", "4.0.10");
    const IniDocument written = IniDocument::Parse(doc.Text());
    Check(written.Value("Titles", "Calendar Font") == "Times New Roman");
    Check(written.Value("Fuzz Section", "Key") == "a|b|c");
    Check(written.Value("Settings", "Version") == "4.0.10");
    return 0;
}
