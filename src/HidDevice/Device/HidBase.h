// The card's HID interface on /dev/hidraw* (CHidBase).
//
// One object per device node. Reads and writes use separate descriptors and buffers, so the
// receive thread may read while a requester writes; AbortRead wakes a waiting Read through an
// eventfd. Report lengths come from the report descriptor. hidraw hands reports of a device
// without numbered reports over without their id byte: Read puts a 0 in front, so the report always
// starts at byte 1 of what is handed out.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "HidDevice/Device/ICommunicateDevice.h"

namespace qv7 {

// Reads a device's report descriptor from an open descriptor; the default asks hidraw
// (HIDIOCGRDESC). Exchangeable so that the transport can run over a plain pipe in tests.
using ReportDescriptorSource = std::function<bool(int fd, std::vector<uint8_t>* descriptor)>;
bool ReadHidrawDescriptor(int fd, std::vector<uint8_t>* descriptor);

inline constexpr int kMaxHidReport = 128;
inline constexpr int kMaxFoundPaths = 10;

// A hidraw node as udev lists it.
struct HidrawNode {
    QString path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

class CHidBase final : public ICommunicateDevice {
public:
    explicit CHidBase(QString path, ReportDescriptorSource descriptorSource = ReadHidrawDescriptor);
    ~CHidBase() override = default;

    bool IsOpen() override { return m_writeFd >= 0 && m_readFd >= 0; }
    // Opens the node twice (write-only and read-only) after a probe that reads the descriptor.
    bool OpenDevice() override;
    void CloseDevice() override;
    // The write is synchronous: it has reached the kernel when Write returns, so the next Write
    // never finds the previous one pending.
    bool Write(const uint8_t* data, int length) override;
    bool Read(const uint8_t** out, int timeoutMs) override;
    void AbortRead() override;
    int GetInputLength() override { return m_inputLength > 0 ? m_inputLength - 1 : 0; }
    int GetOutputLength() override { return m_outputLength > 0 ? m_outputLength - 1 : 0; }

    const QString& Path() const { return m_path; }
    QString Name() const override { return m_path; }

    // Counts the openable hidraw nodes with these ids and stores the first 10 paths in *list
    // (when given; it is cleared first). The count can exceed 10.
    static int EnumDevices(QStringList* list, uint16_t vendorId, uint16_t productId);

private:
    void CloseAll();

    const QString m_path;
    const ReportDescriptorSource m_descriptorSource;
    int m_writeFd = -1;
    int m_readFd = -1;
    int m_abortFd = -1;
    int m_inputLength = 0;
    int m_outputLength = 0;
    bool m_numbered = false;
    uint8_t m_inputBuffer[kMaxHidReport] = {};
    uint8_t m_outputBuffer[kMaxHidReport] = {};
};

// Every hidraw node udev knows, with the ids of its HID device. Logs and returns what it has
// when udev fails.
std::vector<HidrawNode> ListHidrawNodes();
// "0003:0000319D:00000033" (udev's HID_ID: bus, vendor, product) to the two ids.
bool ParseHidId(const char* hidId, uint16_t* vendorId, uint16_t* productId);
// The selection of EnumDevices over a node list: nodes with both ids that canOpen accepts are
// counted, the first 10 of them stored.
int SelectDevicePaths(const std::vector<HidrawNode>& nodes, uint16_t vendorId, uint16_t productId,
                      QStringList* list, const std::function<bool(const QString&)>& canOpen);
// True when the node can be opened for reading and writing; otherwise false and errno's text.
bool CanOpenReadWrite(const QString& path, QString* problem = nullptr);

}  // namespace qv7
