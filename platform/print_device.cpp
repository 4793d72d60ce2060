#include "platform/print_device.h"

#include <utility>

namespace kesta {

void PrintDevices::Install(std::vector<std::shared_ptr<PrintDevice>> devices, int current)
{
    make_ = nullptr;
    members_ = std::move(devices);
    current_.reset();
    MakeCurrent(current);
}

void PrintDevices::InstallWhenNeeded(std::function<void(PrintDevices&)> make)
{
    members_.clear();
    current_.reset();
    make_ = std::move(make);
}

void PrintDevices::Make() const
{
    if (!make_) return;
    const auto make = std::exchange(make_, nullptr);
    make(const_cast<PrintDevices&>(*this));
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

PrintDevices& Printers()
{
    static PrintDevices devices;
    return devices;
}

PrintDevicesScope::PrintDevicesScope(std::vector<std::shared_ptr<PrintDevice>> devices, int current)
    : saved_(Printers())
{
    Printers().Install(std::move(devices), current);
}

PrintDevicesScope::~PrintDevicesScope()
{
    Printers() = saved_;
}

}  // namespace kesta
