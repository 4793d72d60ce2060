#include "platform/print_device.h"

#include <utility>

namespace kesta {

void PrintDevices::Install(std::vector<std::shared_ptr<PrintDevice>> devices, int current)
{
    members_ = std::move(devices);
    current_.reset();
    MakeCurrent(current);
}

void PrintDevices::MakeCurrent(int i)
{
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
