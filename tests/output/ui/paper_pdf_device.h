// A printer on Letter or A4 paper for the tests that read printed pages
// back: each document a PDF file of its own in a folder.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/qt_print_device.h"

namespace kesta::test {

// A printer on Letter or A4 paper, as an office queue has it: each document
// a PDF file of its own in the folder, drawn the way the PDF printer draws.
class PaperPdfDevice : public QtPrintDevice {
public:
    PaperPdfDevice(std::string folder, QPageSize::PageSizeId paper) : folder_(std::move(folder)), paper_(paper) {}
    std::string DeviceName() const override { return Paper() + " test printer"; }
    PaperArea Area(int orientation) const override
    {
        // With a common printer's margins.
        constexpr double ALONG_SHORT = 12, ALONG_LONG = 16;
        const QSizeF size = QPageSize(paper_).size(QPageSize::Point);
        const double shortSide = size.width(), longSide = size.height();
        if (orientation == ORIENTATION_LANDSCAPE)
            return {
                longSide, shortSide, ALONG_LONG, ALONG_SHORT, longSide - 2 * ALONG_LONG, shortSide - 2 * ALONG_SHORT};
        return {shortSide, longSide, ALONG_SHORT, ALONG_LONG, shortSide - 2 * ALONG_SHORT, longSide - 2 * ALONG_LONG};
    }

protected:
    QPaintDevice* Start(int orientation, const std::string& title, std::string& /*error*/) override
    {
        std::filesystem::create_directories(folder_);
        path_ = folder_ + "/" + title + " " + Paper() + " " + std::to_string(++documents_) + ".pdf";
        writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(path_));
        writer_->setResolution(1200);
        writer_->setPageLayout(QPageLayout(
            QPageSize(paper_), orientation == ORIENTATION_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(0, 0, 0, 0)));
        return writer_.get();
    }
    DocumentResult Finish(bool painted) override
    {
        writer_.reset();
        return {painted, path_, painted ? "" : "not painted"};
    }

private:
    std::string Paper() const { return paper_ == QPageSize::A4 ? "A4" : "Letter"; }

    std::string folder_;
    QPageSize::PageSizeId paper_;
    std::string path_;
    int documents_ = 0;
    std::unique_ptr<QPdfWriter> writer_;
};

}  // namespace kesta::test
