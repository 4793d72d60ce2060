// A print server's queue as a printer: each document drawn into a private
// PDF file and handed to the queue as a job of its own.
#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/cups/print_server.h"
#include "platform/ui/qt_print_device.h"

namespace kesta {

struct PdfPageWriter;

// A CUPS destination ("queue" or "queue/instance"). Each document is drawn on
// the queue's default paper into a private temporary PDF file, which is handed
// to the queue as one job and removed; the server's answer is the document's
// result, so a refused job is reported with the server's reason, and a job it
// took can be followed until the server says it printed or failed. The
// server is the program's one, handed on by whoever makes the queue.
class CupsPrintDevice : public QtPrintDevice {
public:
    CupsPrintDevice(const QString& queue, std::shared_ptr<CupsPrintServer> server);
    ~CupsPrintDevice() override;
    std::string DeviceName() const override { return queue_.toStdString(); }
    bool ServerQueue() const override { return true; }
    PaperArea Area(int orientation) const override;
    // A run is one print for the server: it is asked once, not before each
    // document.
    void BeginRun() override;
    void EndRun() override;

    // What the server last said about the job; the question is asked again
    // on a worker, so this never waits on the server.
    JobStatus FollowJob(int job) override;

protected:
    QPaintDevice* Start(int orientation, const std::string& title, std::string& error) override;
    DocumentResult Finish(bool painted) override;

private:
    // The queue's default paper, its unprintable edges and the name a job
    // asks for it by ("" to leave the queue's own).
    struct QueuePaper {
        bool answered = false;
        QPageSize size{QPageSize::Letter};
        QMarginsF margins;
        std::string media;
    };
    // Asked of the server until it has answered once.
    const QueuePaper& Paper() const;

    QString queue_;
    std::shared_ptr<CupsPrintServer> server_;
    bool inRun_ = false;
    mutable std::optional<QueuePaper> paper_;
    mutable std::array<std::optional<PaperArea>, 2> areas_;  // portrait, landscape
    std::string title_;
    std::string media_;
    std::unique_ptr<PdfPageWriter> writer_;
};

}  // namespace kesta
