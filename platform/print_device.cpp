/*
 * Holds the printers collection either as a list installed at once or as a source that is asked
 * lazily. Members, Current and MakeCurrent each call Make first, and Make asks the source only
 * while pending_ is set and no question is already running. Refresh sets pending_ again, while
 * Install drops the source, so a fixed list stays fixed.
 */
#include "platform/print_device.h"

#include <utility>

namespace kesta {

void PrintDevices::Install(std::vector<std::shared_ptr<PrintDevice>> devices, int current)
{
    // The source is cleared before MakeCurrent, so Make cannot replace the list that was just
    // installed.
    source_ = nullptr;
    pending_ = false;
    members_ = std::move(devices);
    current_.reset();
    MakeCurrent(current);
}

void PrintDevices::InstallWhenNeeded(PrinterSource source)
{
    members_.clear();
    current_.reset();
    source_ = std::move(source);
    pending_ = true;
}

void PrintDevices::Refresh()
{
    if (!source_) return;
    pending_ = true;
    Make();
}

void PrintDevices::Make() const
{
    // A question while the source is asking (it may let window messages
    // through) is answered with the collection as it stands.
    if (!pending_ || !source_ || asking_) return;
    pending_ = false;
    asking_ = true;
    PrinterSet set = source_(*this);
    asking_ = false;
    members_ = std::move(set.devices);
    // For example, set.current 2 with two members leaves no current printer, and so does -1.
    current_ = set.current >= 0 && set.current < static_cast<int>(members_.size())
                   ? members_[static_cast<std::size_t>(set.current)]
                   : nullptr;
}

const std::vector<std::shared_ptr<PrintDevice>>& PrintDevices::Members() const
{
    Make();
    return members_;
}

std::shared_ptr<PrintDevice> PrintDevices::Current() const
{
    Make();
    return current_;
}

void PrintDevices::MakeCurrent(int i)
{
    Make();
    if (i < 0 || i >= static_cast<int>(members_.size())) return;
    current_ = members_[static_cast<std::size_t>(i)];
}

PrintDevicesScope::PrintDevicesScope(PrintDevices& target, std::vector<std::shared_ptr<PrintDevice>> devices,
                                     int current)
    : target_(target), saved_(target)
{
    target_.Install(std::move(devices), current);
}

PrintDevicesScope::~PrintDevicesScope()
{
    target_ = saved_;
}

}  // namespace kesta
