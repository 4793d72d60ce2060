#include "platform/ui/pdf_page_writer.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPdfWriter>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/paths.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "platform/ui/qt_print_device.h"

namespace kesta {

// The file a PDF document is written into. Qt's PDF engine does not look at
// what its writes return, so a full disk would leave a short file that looks
// finished; this device keeps the first failure, and Finish says whether
// every byte reached the disk.
class CheckedFile : public QIODevice {
public:
    explicit CheckedFile(int fd) : fd_(fd) { open(QIODevice::WriteOnly); }
    ~CheckedFile() override
    {
        if (fd_ >= 0) ::close(fd_);
    }

    bool isSequential() const override { return true; }

    // Writes out what is held, to the disk itself, and closes the file: ""
    // when the whole document is there, else why not.
    std::string Finish()
    {
        Flush();
        if (errno_ == 0) errno_ = SyncWritten(fd_, written_);
        if (::close(fd_) != 0 && errno_ == 0) errno_ = errno;
        fd_ = -1;
        QIODevice::close();
        if (errno_ == 0) return {};
        return WriteErrorReason(errno_);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        // Held and written in large pieces: the engine writes many small ones.
        held_.append(data, static_cast<std::size_t>(len));
        if (held_.size() >= HOLD_BYTES) Flush();
        return len;
    }

private:
    static constexpr std::size_t HOLD_BYTES = 1 << 16;

    void Flush()
    {
        if (errno_ == 0) errno_ = WriteFully(fd_, held_);
        if (errno_ == 0) written_ += static_cast<off_t>(held_.size());
        held_.clear();
    }

    int fd_;
    int errno_ = 0;
    off_t written_ = 0;
    std::string held_;
};

PdfPageWriter::PdfPageWriter() = default;

PdfPageWriter::~PdfPageWriter()
{
    pdf.reset();
    file.reset();
    if (!path.empty()) std::remove(path.c_str());
}

std::string PdfPageWriter::Close()
{
    pdf.reset();
    if (!file) return "the file was not opened";
    return file->Finish();
}

// That no file could be made in the folder, and why: a disk out of room for
// another file says "No space left on device" whether its blocks or its
// inodes ran out, and names no file, since none was made.
std::string NoFileIn(const std::string& folder, int error)
{
    std::string why;
    switch (error) {
        case ENOSPC:
            why = "the disk has no room for another file";
            break;
        case EDQUOT:
            why = "the user's disk quota allows no more files";
            break;
        default:
            why = std::strerror(error);
    }
    return "no file could be made in the folder " + folder + ": " + why;
}

// A new file named `prefix` and six random characters, set up for one page of
// `paper` at the measuring resolution with no margins, so that the painter's
// origin is the paper's corner.
std::unique_ptr<PdfPageWriter> OpenPdfPage(const std::string& prefix, mode_t mode, const QPageSize& paper,
                                           int orientation, const std::string& title, std::string& error)
{
    auto w = std::make_unique<PdfPageWriter>();
    const int fd = CreateUniqueFile(prefix, w->path, mode);
    if (fd < 0) {
        const int why = errno;
        w->path.clear();
        error = NoFileIn(FolderFromPath(prefix), why);
        return nullptr;
    }
    w->file = std::make_unique<CheckedFile>(fd);
    w->pdf = std::make_unique<QPdfWriter>(w->file.get());
    QPdfWriter& pdf = *w->pdf;
    pdf.setResolution(MEASURE_DPI);
    pdf.setCreator(QStringLiteral("Kesta"));
    pdf.setTitle(QString::fromStdString(title));
    pdf.setPageLayout(QPageLayout(paper,
                                  orientation == ORIENTATION_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0)));
    return w;
}

}  // namespace kesta
