#include "HidDevice/DeviceBus.h"

#include "HidDevice/Device/HidrawBus.h"
#include "HidDevice/VirtualCard/VirtualCardBus.h"

namespace qv7 {

std::unique_ptr<IDeviceBus> CreateDeviceBus(const QString& virtualCardDir) {
    if (!virtualCardDir.isEmpty()) {
        return std::make_unique<CVirtualCardBus>(QStringList{virtualCardDir});
    }
    return std::make_unique<CHidrawBus>();
}

}  // namespace qv7
