/*
 * Polls a condition while Qt events keep being delivered, and filters the hidraw list by exact id
 * pair.
 */
#include "KernelCardSupport.h"

#include <QThread>
#include <chrono>

namespace qv7 {

bool WaitFor(const std::function<bool()>& condition, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        // Checked after the condition, so even a limit of 0 tests it once.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; without this sleep the loop would
        // spin.
        QThread::msleep(20);
    }
    return true;
}

std::vector<HidrawNode> NodesOf(uint16_t vendor, uint16_t product) {
    std::vector<HidrawNode> found;
    for (const HidrawNode& node : ListHidrawNodes()) {
        if (node.vendorId == vendor && node.productId == product) {
            found.push_back(node);
        }
    }
    return found;
}

}  // namespace qv7
