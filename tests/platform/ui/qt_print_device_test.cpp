// The PDF printer, read back with poppler's tools.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/program_printers.h"
#include "output/printer.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/ui/qt_print_device.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

std::string RunCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    // Reads the command's output in 4 KB pieces until EOF. The exit status from pclose is
    // discarded, so the output is the only result.
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    ::pclose(pipe);
    return out;
}

std::vector<std::string> PdfFiles(const std::string& folder)
{
    std::vector<std::string> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string PageSize(const std::string& pdf)
{
    // On a parse failure the whole pdfinfo output is returned, so a failed comparison prints it.
    // Sizes are cut to whole points, e.g. "612 x 792" for a portrait letter page.
    const std::string info = RunCommand("pdfinfo '" + pdf + "'");
    const auto at = info.find("Page size:");
    double w = 0, h = 0;
    if (at == std::string::npos || std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h) != 2) return info;
    return std::to_string(static_cast<int>(w)) + " x " + std::to_string(static_cast<int>(h));
}

// The top-left corner of a word in `pdftotext -bbox` output.
bool WordCorner(const std::string& bbox, const std::string& word, double& x, double& y)
{
    // Finds the word's closing tag, then searches back to the start of its <word element. The
    // sscanf format needs xMin and yMin to come first in that element.
    const auto end = bbox.find(">" + word + "</word>");
    if (end == std::string::npos) return false;
    const auto start = bbox.rfind("<word", end);
    return std::sscanf(bbox.c_str() + start, "<word xMin=\"%lf\" yMin=\"%lf\"", &x, &y) == 2;
}

// Members are initialised in declaration order: `folder` exists before `pdf` is built with it, and
// `scope` puts `pdf` in Printers() before `p` is built on that list. The folder itself is not
// created here.
struct PdfPrinterTest : ::testing::Test {
    test::TempDir dir;
    std::string folder = dir.path() + "/Documents/Kesta";  // made by the first document
    std::shared_ptr<PdfPrintDevice> pdf = std::make_shared<PdfPrintDevice>(folder);
    PrintDevicesScope scope{Printers(), {pdf}, 0};
    Printer p{Printers()};
    std::vector<std::string> log;
    PdfPrinterTest()
    {
        // Collects every line the printer logs, so tests can compare the whole list.
        p.SetLog([this](const std::string& l) { log.push_back(l); });
    }
};

TEST_F(PdfPrinterTest, TextAndGreyBoxLandWhereTheyWerePlaced)
{
    p.SetDocumentName("Probe");
    p.SetFontName("Arial");
    p.SetFontSize(12);
    // Positions are in inches: 1 becomes 72 points past the printable corner, so x is expected
    // near 12.25 + 72 = 84.25.
    p.SetCurrentX(1);
    p.SetCurrentY(1);
    p.Print("Kestaprobe");
    p.SetFillStyle(FILL_SOLID);
    p.SetFillColor(COLOR_GREY);
    p.Box(2, 2, 3, 3);
    p.EndDoc();

    const auto files = PdfFiles(folder);
    ASSERT_EQ(files.size(), 1u);
    // The file name is the date-time prefix, a space and the document name (see PdfFileName
    // below).
    EXPECT_NE(files[0].find(" Probe.pdf"), std::string::npos) << files[0];
    EXPECT_EQ(log, std::vector<std::string>{"Probe printed to " + files[0]});
    EXPECT_EQ(PageSize(files[0]), "612 x 792");

    // One inch from the printable area's corner (12.25, 14.875 points in).
    const std::string bbox = RunCommand("pdftotext -bbox '" + files[0] + "' -");
    double x = 0, y = 0;
    ASSERT_TRUE(WordCorner(bbox, "Kestaprobe", x, y)) << bbox;
    EXPECT_NEAR(x, 12.25 + 72, 1.5);
    EXPECT_NEAR(y, 14.875 + 72, 3.0);

    // The box is grey inside and the page white outside it.
    RunCommand("pdftoppm -r 72 -png -singlefile '" + files[0] + "' '" + dir.File("page") + "'");
    // Rendering at 72 dpi makes one pixel per point, so the image is 612 x 792 and point
    // coordinates serve as pixel coordinates.
    QImage page(QString::fromStdString(dir.File("page.png")));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(612, 792));
    // 180 px is 2.5 inches, inside the box drawn from 2 to 3 inches, offset by the rounded
    // printable corner (12, 15). At 300 px, about 4.2 inches, the page is outside the box.
    EXPECT_EQ(page.pixelColor(12 + 180, 15 + 180), QColor(128, 128, 128));
    EXPECT_EQ(page.pixelColor(12 + 300, 15 + 300), QColor(255, 255, 255));
}

TEST_F(PdfPrinterTest, EveryDocumentGetsAFileOfItsOwnAndAnEmptyOneNone)
{
    p.SetDocumentName("Full calendar");
    // A document with nothing printed writes no file and logs nothing.
    p.EndDoc();
    EXPECT_TRUE(PdfFiles(folder).empty());

    // The repeated EndDoc between the two documents adds no file. Two printed documents give two
    // files and two log lines, both landscape (792 x 612).
    SetPrinterOrientation(p, ORIENTATION_LANDSCAPE);
    p.Print("one");
    p.EndDoc();
    p.EndDoc();
    p.Print("two");
    p.EndDoc();

    const auto files = PdfFiles(folder);
    ASSERT_EQ(files.size(), 2u);
    // Each file must keep its final name. A name containing "/.kesta-" would mean a temporary file
    // was left behind.
    for (const auto& f : files) {
        EXPECT_EQ(PageSize(f), "792 x 612");
        EXPECT_EQ(f.find("/.kesta-"), std::string::npos) << "a temporary file was left behind";
    }
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PdfPrinterTest, AFolderThatCannotBeMadeIsLoggedAndNothingIsWritten)
{
    test::WriteAll(dir.File("Documents"), "a file where the folder should be");
    // A regular file named Documents makes it impossible to create Documents/Kesta.
    p.SetDocumentName("Tearsheet");
    p.Print("x");
    p.EndDoc();
    ASSERT_EQ(log.size(), 1u);
    // rfind at position 0 is a starts-with check. The folder path and the reason that follow are
    // not pinned.
    EXPECT_EQ(log[0].rfind("Tearsheet could not be printed to PDF file: the folder ", 0), 0u) << log[0];
}

// A device whose file runs out of memory as Qt's PDF engine writes the
// document out at its end, the way the engine's own buffers do: the
// exception comes out of the painter's end, half-way through the engine's.
class MemoryShortDevice : public QtPrintDevice {
public:
    // Takes what the engine writes, until told to run out.
    class Sink : public QIODevice {
    public:
        // Opened for writing at once, so QPdfWriter can write to it as soon as it is built.
        Sink() { open(QIODevice::WriteOnly); }
        bool isSequential() const override { return true; }
        bool runsOut = false;
        QByteArray written;

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 len) override
        {
            // Throwing from writeData makes the failure come out of the engine's own write at the
            // end of the document.
            if (runsOut) throw std::bad_alloc();
            written.append(data, len);
            return len;
        }
    };

    std::string DeviceName() const override { return "Short"; }
    PaperArea Area(int) const override { return {612, 792, 0, 0, 612, 792}; }

    // Lets the test see that Finish was still called after the failure, and with what flag.
    std::vector<bool> finished;  // `painted` of each Finish
    std::unique_ptr<Sink> sink;
    bool runOutAtEnd = false;

protected:
    QPaintDevice* Start(int, const std::string&, std::string&) override
    {
        // Each document gets a new Sink and writer, so after a failed document the next one starts
        // with an empty `written` and runsOut false.
        sink = std::make_unique<Sink>();
        pdf_ = std::make_unique<QPdfWriter>(sink.get());
        return pdf_.get();
    }
    DocumentResult Finish(bool painted) override
    {
        finished.push_back(painted);
        // Only the writer is released. The sink stays, so the test can read what was written.
        pdf_.reset();
        return {painted, "Short", painted ? "" : "not painted"};
    }

private:
    std::unique_ptr<QPdfWriter> pdf_;
};

// The end of a document that runs out of memory inside Qt's PDF engine: the
// report is dropped (its painter let go without writing more) and told as
// not printed for lack of memory, and the device prints the next report
// whole.
TEST(QtPrintDeviceMemory, AnEndThatRunsOutDropsTheReportAndTheNextPrintsWhole)
{
    auto device = std::make_shared<MemoryShortDevice>();
    PrintDevices devices;
    PrintDevicesScope scope{devices, {device}, 0};
    Printer p{devices};
    std::vector<std::string> log;
    std::vector<PrintFailure> told;
    p.SetLog([&log](const std::string& l) { log.push_back(l); });
    p.SetFailureReport([&told](const std::vector<PrintFailure>& f) { told = f; });

    // runsOut is set just before EndDoc, so drawing succeeds and only the final write throws.
    // DrawReport's result says whether the report printed.
    const auto report = [&](const std::string& name) {
        return DrawReport(p, [&] {
            p.SetDocumentName(name);
            p.Print("Kestaprobe " + name);
            device->sink->runsOut = device->runOutAtEnd;
            p.EndDoc();
        });
    };
    device->runOutAtEnd = true;
    EXPECT_FALSE(report("Full calendar"));
    EXPECT_EQ(device->finished, std::vector<bool>{false});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].document, "Full calendar");
    // The bad_alloc reaches the report as this reason, with no exception leaving DrawReport.
    EXPECT_EQ(told[0].reason, "there was not enough memory to make it");
    EXPECT_EQ(log, std::vector<std::string>{"Full calendar could not be printed to Short: there was not enough "
                                            "memory to make it"});

    device->runOutAtEnd = false;
    told.clear();
    log.clear();
    EXPECT_TRUE(report("Office grid"));
    // The second document's Finish gets true, and its output is a whole PDF, from the "%PDF-"
    // header to the "%%EOF" trailer.
    EXPECT_EQ(device->finished, (std::vector<bool>{false, true}));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(log, std::vector<std::string>{"Office grid printed to Short"});
    const QByteArray& pdf = device->sink->written;
    EXPECT_TRUE(pdf.startsWith("%PDF-")) << pdf.left(16).toStdString();
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

TEST(PdfFileNames, DateTimeAndTitle)
{
    const LocalDateTime t{2026, 3, 4, 5, 6, 7};
    EXPECT_EQ(PdfFileName(t, "Full calendar"), "2026-03-04 05-06-07 Full calendar.pdf");
    // '/' and the newline become '_', and the dots stay. An empty title falls back to a fixed
    // default name.
    EXPECT_EQ(PdfFileName(t, "../a/b\n"), "2026-03-04 05-06-07 .._a_b_.pdf");
    EXPECT_EQ(PdfFileName(t, ""), "2026-03-04 05-06-07 Kesta.pdf");
}

TEST(PdfPrinterEntry, NamesTheFolderFromHome)
{
    // HOME becomes "~" only on a whole path component: /home/ann2 is not under /home/ann. A
    // trailing slash on HOME is ignored, and a HOME of "/" or "" leaves the full path.
    const struct {
        const char* folder;
        const char* home;
        const char* entry;
    } cases[] = {
        {"/home/ann/Documents/Kesta", "/home/ann", "PDF files in ~/Documents/Kesta"},
        {"/home/ann/Documents/Kesta", "/home/ann/", "PDF files in ~/Documents/Kesta"},
        {"/home/ann", "/home/ann", "PDF files in ~"},
        {"/home/ann2/Documents/Kesta", "/home/ann", "PDF files in /home/ann2/Documents/Kesta"},
        {"/srv/docs/Kesta", "/home/ann", "PDF files in /srv/docs/Kesta"},
        {"/srv/docs/Kesta", "/", "PDF files in /srv/docs/Kesta"},
        {"/srv/docs/Kesta", "", "PDF files in /srv/docs/Kesta"},
    };
    for (const auto& c : cases) EXPECT_EQ(PdfPrinterEntry(c.folder, c.home), c.entry) << c.folder << " " << c.home;
}

TEST_F(PdfPrinterTest, ListedByItsFolderUnderItsOwnName)
{
    // DeviceName is fixed, while ListedName reads HOME each time it is called.
    EXPECT_EQ(pdf->DeviceName(), PDF_PRINTER_NAME);
    {
        test::ScopedEnv home("HOME", dir.path());
        EXPECT_EQ(pdf->ListedName(), "PDF files in ~/Documents/Kesta");
    }
    test::ScopedEnv elsewhere("HOME", "/nonexistent/home");
    EXPECT_EQ(pdf->ListedName(), "PDF files in " + folder);
}

TEST(PrinterFonts, DefaultReportFacesAreOfferedWhenFontconfigHasThem)
{
    // Returns only those of the asked-for families that are installed.
    const auto names = PrinterFontFamilies({"Times New Roman", "Arial", "Kesta Face Nobody Has"});
    auto has = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    // The build machines carry fonts-liberation2, whose faces stand in for both.
    EXPECT_TRUE(has("Times New Roman"));
    EXPECT_TRUE(has("Arial"));
    EXPECT_FALSE(has("Kesta Face Nobody Has"));

    // Each family once, by its own name: Qt lists a family that several
    // foundries make once per foundry ("Nimbus Roman [urw]").
    std::vector<std::string> sorted = names;
    // After sorting, adjacent_find finds any family listed twice.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // A family must appear under its own name, without a " [foundry]" suffix.
    for (const std::string& n : names) EXPECT_EQ(n.find(" ["), std::string::npos) << n;
}

}  // namespace
}  // namespace kesta
