// Report descriptors come from the device: any bytes must give a bounded result or a refusal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "HidDevice/Device/ReportDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv7::ReportLengths lengths;
    std::string error;
    if (qv7::ParseReportDescriptor(data, size, &lengths, &error)) {
        for (int length : {lengths.input, lengths.output, lengths.feature}) {
            if (length < 0 || length > 65535 || length == 1) {
                std::abort();
            }
        }
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
