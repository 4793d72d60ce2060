/*
 * Runs shell commands and collects their standard output. PdfWords uses this to read a PDF back:
 * pdftotext -bbox writes one word element per word, and each element's four coordinates and text
 * are parsed from it.
 */
#include "tests/support/pdf_text.h"

#include <array>
#include <cstdio>
#include <utility>

namespace kesta::test {

std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    ::pclose(pipe);
    return out;
}

std::vector<PdfWord> PdfWords(const std::string& pdf)
{
    std::vector<PdfWord> words;
    const std::string xml = Shell("pdftotext -bbox '" + pdf + "' -");
    for (std::size_t at = 0; (at = xml.find("<word ", at)) != std::string::npos; ++at) {
        PdfWord w;
        char text[512];
        // Any element that does not yield all five fields is skipped, for example one with empty
        // text. The text stops at the first '<' and is cut to 511 characters.
        if (std::sscanf(xml.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%511[^<]</word>",
                        &w.xMin, &w.yMin, &w.xMax, &w.yMax, text) == 5) {
            w.text = text;
            // Apostrophes are decoded before ampersands, so "&amp;apos;" becomes the literal
            // "&apos;" and not "'".
            for (const auto& [entity, ch] : {std::pair<std::string, std::string>{"&apos;", "'"}, {"&amp;", "&"}})
                for (std::size_t e; (e = w.text.find(entity)) != std::string::npos;)
                    w.text.replace(e, entity.size(), ch);
            words.push_back(w);
        }
    }
    return words;
}

}  // namespace kesta::test
