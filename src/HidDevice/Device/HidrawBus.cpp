#include "HidDevice/Device/HidrawBus.h"

#include "HidDevice/Device/HidBase.h"
#include "HidDevice/Device/UdevMonitor.h"

namespace qv7 {

int CHidrawBus::EnumDevices(QStringList* list, uint16_t vendorId, uint16_t productId) {
    return CHidBase::EnumDevices(list, vendorId, productId);
}

std::unique_ptr<ICommunicateDevice> CHidrawBus::CreateDevice(const QString& path) {
    return std::make_unique<CHidBase>(path);
}

std::vector<FoundDevice> CHidrawBus::DescribeDevices(uint16_t vendorId, uint16_t productId) {
    std::vector<FoundDevice> found;
    for (const HidrawNode& node : ListHidrawNodes()) {
        if (node.vendorId != vendorId || node.productId != productId) {
            continue;
        }
        FoundDevice device;
        device.path = node.path;
        device.vendorId = node.vendorId;
        device.productId = node.productId;
        device.canOpen = CanOpenReadWrite(node.path, &device.problem);
        if (device.canOpen) {
            CHidBase hid(node.path);
            if (hid.OpenDevice()) {
                device.inputLength = hid.GetInputLength();
                device.outputLength = hid.GetOutputLength();
                hid.CloseDevice();
            }
        }
        found.push_back(device);
    }
    return found;
}

std::unique_ptr<IPresenceMonitor> CHidrawBus::CreatePresenceMonitor() {
    return CUdevMonitor::Create();
}

}  // namespace qv7
