// qv7-kernel-card: the card on the kernel's HID stack, for the kernel lane's guest. The card's
// side of the protocol is the virtual card's model (CCardModel, with its state folder: faults,
// traffic.log, key files); this program only moves its reports, over one of two transports:
//
//   uhid    a HID device made through /dev/uhid (bus USB, 319d:0033, the card's report
//           descriptor): output reports arrive as UHID_OUTPUT, answers go back as UHID_INPUT2.
//           The HID device has no USB parent.
//   gadget  a real USB device: a configfs gadget with the f_hid function bound to dummy_hcd, so
//           that usbhid enumerates it with a USB parent; the device side is /dev/hidgN.
//
//   qv7-kernel-card --dir DIR [--transport uhid|gadget] [--second-interface] [--keyboard]
//                   [--ready FILE] [--log FILE]
//     --second-interface  the card also has another HID interface with the same ids (8-byte
//                         reports), made before the card's own, so that it is listed first
//     --keyboard          another HID device (046d:c31c, a boot keyboard) beside the card (uhid)
//     --ready FILE        the pid is written there once the devices are made
//   SIGUSR1 unplugs the card, SIGUSR2 plugs it in again, SIGTERM/SIGINT unplug and end it. The
//   faults file's remove_after_blocks unplugs it as a real card pulled out during a download.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "HidDevice/Checksum.h"
#include "HidDevice/VirtualCard/CardModel.h"

namespace {

using qv7::CCardModel;

// Stays on stderr unless main opens a log file.
std::FILE* g_log = stderr;

// Declared apart from its body because GCC does not take the attribute on a definition. It makes
// the compiler check the arguments against the format.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Flushes after each line, so the log can be followed while the program runs and is complete if
// the process is killed.
void Say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(g_log, format, args);
    va_end(args);
    std::fputc('\n', g_log);
    std::fflush(g_log);
}

// Every request the card gets is looked at as the card would: one output report of 40 bytes
// (after the report id 0 on uhid) that ends in its checksum. What is wrong is logged, and the
// counts are told at the end.
int g_requests = 0, g_badFrames = 0, g_badChecksums = 0;

// The caller decides whether the framing is right, since the two transports deliver different
// bytes. On a wrong frame the checksum is not looked at, because the report may be too short to
// hold one. This only counts and logs: the report goes to the model either way.
void CheckFrame(bool framed, int size, const uint8_t* report) {
    ++g_requests;
    if (!framed) {
        ++g_badFrames;
        Say("request %d: wrongly framed (%d bytes)", g_requests, size);
        return;
    }
    if (report[qv7::kChecksumIndex] != qv7::ComputeChecksum(report, qv7::kReportLength - 1)) {
        ++g_badChecksums;
        Say("request %d: wrong checksum", g_requests);
    }
}

// Vendor page 0xFF00, one collection, `in` input and `out` output bytes, no report ids: the
// card's own descriptor with 40 and 40.
std::vector<uint8_t> VendorDescriptor(int in, int out) {
    // Each count is stored in a single byte, so `in` and `out` must stay within 255.
    return {0x06, 0x00,         0xFF,        // usage page (vendor 0xFF00)
            0x09, 0x01,                      // usage 1
            0xA1, 0x01,                      // collection (application)
            0x15, 0x00,                      //   logical minimum 0
            0x26, 0xFF,         0x00,        //   logical maximum 255
            0x75, 0x08,                      //   report size 8
            0x95, uint8_t(in),               //   report count
            0x09, 0x01,         0x81, 0x02,  //   usage 1, input (data, variable, absolute)
            0x95, uint8_t(out),              //   report count
            0x09, 0x01,         0x91, 0x02,  //   usage 1, output (data, variable, absolute)
            0xC0};
}

// A boot keyboard: 8-byte input report, 1-byte LED output report.
std::vector<uint8_t> KeyboardDescriptor() {
    return {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15,
            0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08,
            0x81, 0x01, 0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91,
            0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06, 0x75, 0x08, 0x15, 0x00,
            0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0};
}

// The name serves as the log label, as part of the gadget's folder names and as the test for which
// device speaks the protocol ("card"). isCard is wider: it marks each device that leaves when the
// card is unplugged, so the second interface has it too.
struct HidDeviceOnCard {
    std::string name;
    uint16_t vendor;
    uint16_t product;
    std::vector<uint8_t> descriptor;
    bool isCard;
};

// For attribute files of the kernel, which exist already: the file is not created, and the value
// goes out in one write because the kernel takes each write as a whole value. A short write counts
// as a failure.
bool WriteFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        Say("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const ssize_t n = ::write(fd, text.data(), text.size());
    // Kept before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (n != static_cast<ssize_t>(text.size())) {
        Say("cannot write %s: %s", path.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

// A file that cannot be opened gives an empty string, which the gadget's Plug takes as "not there
// yet".
std::string ReadLine(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readLine().trimmed().toStdString();
}

// The transports: each makes its devices, plugs and unplugs the card, and hands every output
// report of the card to the model and its answers back.
class Transport {
public:
    // main deletes the transport through this base class, and the derived destructors are what
    // remove the devices from the kernel.
    virtual ~Transport() = default;
    // Calling it again while everything is plugged in does nothing and returns true, so a repeated
    // SIGUSR2 is harmless.
    virtual bool Plug() = 0;
    virtual void Unplug() = 0;
    // Asked again before each poll, because plugging and unplugging change the set.
    virtual std::vector<int> Fds() = 0;
    // Work for one readable descriptor.
    virtual void Serve(int fd) = 0;
};

// Every device has its own open /dev/uhid descriptor, and its life is tied to it. m_fds runs
// parallel to m_devices, with -1 for a device that does not exist at the moment.
class UhidTransport final : public Transport {
public:
    UhidTransport(CCardModel& model, std::vector<HidDeviceOnCard> devices)
        : m_model(model), m_devices(std::move(devices)) {
        for (std::size_t i = 0; i < m_devices.size(); ++i) {
            m_fds.push_back(-1);
        }
    }
    ~UhidTransport() override {
        for (std::size_t i = 0; i < m_devices.size(); ++i) {
            Destroy(i);
        }
    }

    // Devices that are not the card are made once and stay; the card's come and go.
    bool Plug() override {
        // Creation follows the list, which is why the second interface appears before the card.
        // Devices that already exist are skipped, so plugging in again leaves the keyboard as it
        // is.
        for (std::size_t i = 0; i < m_devices.size(); ++i) {
            if (m_fds[i] < 0 && !Create(i)) {
                return false;
            }
        }
        return true;
    }
    void Unplug() override {
        for (std::size_t i = 0; i < m_devices.size(); ++i) {
            if (m_devices[i].isCard) {
                Destroy(i);
            }
        }
    }
    std::vector<int> Fds() override {
        std::vector<int> fds;
        for (int fd : m_fds) {
            if (fd >= 0) {
                fds.push_back(fd);
            }
        }
        return fds;
    }

    void Serve(int fd) override {
        std::size_t index = 0;
        while (index < m_fds.size() && m_fds[index] != fd) {
            ++index;
        }
        // main polls a snapshot of the descriptors, and a signal handled in the same round may
        // have destroyed the device since. Such a descriptor is no longer in m_fds and is ignored.
        if (index == m_fds.size()) {
            return;
        }
        uhid_event event{};
        const ssize_t n = ::read(fd, &event, sizeof event);
        // An interrupted or empty read is left for the next poll. Any other error, or the end,
        // destroys the device, as its descriptor would otherwise wake poll again and again.
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                return;
            }
            Say("%s: uhid read failed: %s", m_devices[index].name.c_str(),
                n < 0 ? std::strerror(errno) : "end");
            Destroy(index);
            return;
        }
        // Goes by the name and not by isCard: the second interface belongs to the card but must
        // not drive the model.
        const bool card = m_devices[index].name == "card";
        switch (event.type) {
            // Here the model is opened and closed as programs on the host open and close the HID
            // device. The gadget does it when it is bound and unbound.
            case UHID_OPEN:
                Say("%s: opened", m_devices[index].name.c_str());
                if (card) {
                    m_model.Open();
                }
                break;
            case UHID_CLOSE:
                Say("%s: closed", m_devices[index].name.c_str());
                if (card) {
                    m_model.Close();
                }
                break;
            case UHID_OUTPUT:
                if (card) {
                    Answer(index, event.u.output);
                }
                break;
            // The kernel holds the requesting program until a reply with the same id arrives or
            // the wait times out. These requests are therefore refused at once with EIO, and
            // UHID_SET_REPORT below is treated the same way.
            case UHID_GET_REPORT: {
                uhid_event reply{};
                reply.type = UHID_GET_REPORT_REPLY;
                reply.u.get_report_reply.id = event.u.get_report.id;
                reply.u.get_report_reply.err = EIO;
                Send(index, reply);
                break;
            }
            case UHID_SET_REPORT: {
                uhid_event reply{};
                reply.type = UHID_SET_REPORT_REPLY;
                reply.u.set_report_reply.id = event.u.set_report.id;
                reply.u.set_report_reply.err = EIO;
                Send(index, reply);
                break;
            }
            default:
                break;
        }
    }

    // Set while a request is served and acted on by main afterwards, because unplugging here would
    // close the descriptor that is still in use.
    bool vanished = false;

private:
    void Answer(std::size_t index, const uhid_output_req& output) {
        // hidraw passes the written buffer whole: byte 0 is the report id (0), then the report.
        CheckFrame(output.size == qv7::kReportLength + 1 && output.data[0] == 0 &&
                       output.rtype == UHID_OUTPUT_REPORT,
                   output.size, output.data + 1);
        // Without the report id: 41 bytes become 40, and an empty event stays 0 instead of
        // becoming -1.
        const int length = output.size > 0 ? output.size - 1 : 0;
        const CCardModel::Answer answer = m_model.Take(output.data + 1, length);
        // One request may bring several answers or none; they are sent in the model's order.
        for (const CCardModel::Outgoing& out : answer.reports) {
            uhid_event input{};
            input.type = UHID_INPUT2;
            std::memcpy(input.u.input2.data, out.report.bytes,
                        static_cast<std::size_t>(out.length));
            input.u.input2.size = static_cast<uint16_t>(out.length);
            Send(index, input);
        }
        // Looked at after the answers are sent, so those of the last block still go out.
        if (answer.vanish) {
            Say("card: pulled out during the download (remove_after_blocks)");
            vanished = true;
        }
    }

    // Logs a failed or short write itself. Create also needs the result, to give up on the device.
    bool Send(std::size_t index, const uhid_event& event) {
        const ssize_t n = ::write(m_fds[index], &event, sizeof event);
        if (n != static_cast<ssize_t>(sizeof event)) {
            Say("%s: uhid write of event %u failed: %s", m_devices[index].name.c_str(), event.type,
                n < 0 ? std::strerror(errno) : "short");
            return false;
        }
        return true;
    }

    bool Create(std::size_t index) {
        const HidDeviceOnCard& device = m_devices[index];
        // Non-blocking, so that a read without a waiting event returns EAGAIN and does not stop
        // the main loop.
        m_fds[index] = ::open("/dev/uhid", O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (m_fds[index] < 0) {
            Say("cannot open /dev/uhid: %s", std::strerror(errno));
            return false;
        }
        uhid_event event{};
        event.type = UHID_CREATE2;
        uhid_create2_req& create = event.u.create2;
        std::snprintf(reinterpret_cast<char*>(create.name), sizeof create.name, "BRIVELO QV7 %s",
                      device.name.c_str());
        std::snprintf(reinterpret_cast<char*>(create.phys), sizeof create.phys, "qv7-lane/%s",
                      device.name.c_str());
        // The descriptor must fit in rd_data, as its size is not checked here.
        std::memcpy(create.rd_data, device.descriptor.data(), device.descriptor.size());
        create.rd_size = static_cast<uint16_t>(device.descriptor.size());
        create.bus = 0x03;  // BUS_USB
        create.vendor = device.vendor;
        create.product = device.product;
        create.version = 0x0100;
        // Back to -1 on failure, so a later Plug tries this device again.
        if (!Send(index, event)) {
            ::close(m_fds[index]);
            m_fds[index] = -1;
            return false;
        }
        Say("%s: created %04x:%04x", device.name.c_str(), device.vendor, device.product);
        return true;
    }

    // Does nothing for a device that is already gone, so Unplug, a failed read and the destructor
    // can all call it.
    void Destroy(std::size_t index) {
        if (m_fds[index] < 0) {
            return;
        }
        uhid_event event{};
        event.type = UHID_DESTROY;
        Send(index, event);
        ::close(m_fds[index]);
        m_fds[index] = -1;
        Say("%s: destroyed", m_devices[index].name.c_str());
    }

    CCardModel& m_model;
    std::vector<HidDeviceOnCard> m_devices;
    std::vector<int> m_fds;
};

// SetUp must succeed once before Plug. It describes the whole gadget in configfs, and plugging is
// then just binding that gadget to a device controller and unplugging is releasing it. All
// interfaces come and go together.
class GadgetTransport final : public Transport {
public:
    GadgetTransport(CCardModel& model, std::vector<HidDeviceOnCard> devices)
        : m_model(model), m_devices(std::move(devices)) {}
    // The order matters: the gadget is unbound and its device node closed before the folders that
    // define it are removed.
    ~GadgetTransport() override {
        Unplug();
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        TearDown();
    }

    bool SetUp() {
        const std::string config = "/sys/kernel/config";
        // EBUSY from mount is accepted as well, since it means that something is already mounted
        // there.
        if (!Mounted(config)) {
            if (::mount("configfs", config.c_str(), "configfs", 0, nullptr) < 0 && errno != EBUSY) {
                Say("cannot mount configfs: %s", std::strerror(errno));
                return false;
            }
        }
        m_root = config + "/usb_gadget/qv7lane";
        // Parents come before children. The kernel fills each new folder with its attribute files,
        // which the writes below rely on. Folders left by an earlier run are accepted.
        for (const std::string& dir : {m_root, m_root + "/strings/0x409", m_root + "/configs/c.1",
                                       m_root + "/configs/c.1/strings/0x409"}) {
            if (::mkdir(dir.c_str(), 0755) < 0 && errno != EEXIST) {
                Say("cannot make %s: %s", dir.c_str(), std::strerror(errno));
                return false;
            }
        }
        // main puts the card last in the list, and the ids of the whole USB device are taken from
        // it.
        const HidDeviceOnCard& card = m_devices.back();
        bool ok = WriteFile(m_root + "/idVendor", Hex(card.vendor)) &&
                  WriteFile(m_root + "/idProduct", Hex(card.product)) &&
                  WriteFile(m_root + "/bcdDevice", "0x0100") &&
                  WriteFile(m_root + "/bcdUSB", "0x0200") &&
                  WriteFile(m_root + "/strings/0x409/manufacturer", "BRIVELO") &&
                  WriteFile(m_root + "/strings/0x409/product", "QV7 (kernel lane)") &&
                  WriteFile(m_root + "/strings/0x409/serialnumber", "QV7-LANE-0001") &&
                  WriteFile(m_root + "/configs/c.1/strings/0x409/configuration", "card") &&
                  WriteFile(m_root + "/configs/c.1/MaxPower", "100");
        // Functions in interface order: the other interface (if any) first, the card's last.
        for (const HidDeviceOnCard& device : m_devices) {
            const std::string function = m_root + "/functions/hid." + device.name;
            if (!ok || (::mkdir(function.c_str(), 0755) < 0 && errno != EEXIST)) {
                Say("cannot make %s: %s", function.c_str(), std::strerror(errno));
                return false;
            }
            // The length of the input reports, matching the descriptors that main builds: 40 bytes
            // for the card, 8 for the other interface.
            const int reportLength = device.name == "card" ? qv7::kReportLength : 8;
            // The attributes are written before the function is linked, because f_hid takes no
            // changes once it is part of a configuration. The descriptor is binary; WriteFile goes
            // by the string's size, so zero bytes in it do no harm.
            ok = WriteFile(function + "/protocol", "0") && WriteFile(function + "/subclass", "0") &&
                 WriteFile(function + "/report_length", std::to_string(reportLength)) &&
                 WriteFile(function + "/report_desc",
                           std::string(device.descriptor.begin(), device.descriptor.end()));
            const std::string link = m_root + "/configs/c.1/hid." + device.name;
            // The link adds the function to the configuration, and the order of the links gives
            // the interface order.
            if (ok && ::symlink(function.c_str(), link.c_str()) < 0 && errno != EEXIST) {
                Say("cannot link %s: %s", link.c_str(), std::strerror(errno));
                return false;
            }
        }
        if (!ok) {
            return false;
        }
        const QStringList udcs =
            QDir(QStringLiteral("/sys/class/udc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (udcs.isEmpty()) {
            Say("no USB device controller (is dummy_hcd loaded?)");
            return false;
        }
        // Takes the first controller listed, so a guest with more than one may bind to another
        // than dummy_hcd's.
        m_udc = udcs.first().toStdString();
        Say("gadget: UDC %s", m_udc.c_str());
        return true;
    }

    bool Plug() override {
        if (m_plugged) {
            return true;
        }
        if (!WriteFile(m_root + "/UDC", m_udc)) {
            return false;
        }
        // Set before the node is opened: if that fails, the gadget is bound all the same and the
        // destructor must release it.
        m_plugged = true;
        m_model.Open();
        Say("card: bound to %s", m_udc.c_str());
        if (m_fd < 0) {
            // The device side, /dev/hidgN, is made when the gadget is first bound and stays
            // open over unbind and bind; its number is the card's function's device number.
            for (int i = 0; i < 200 && m_fd < 0; ++i) {
                unsigned major = 0, minor = 0;
                // Up to 200 tries with 50 ms between them, about 10 seconds, because the node may
                // appear some time after binding. The attribute holds "major:minor": with 236:0,
                // say, /sys/dev/char/236:0 leads to a folder whose last part is the node's name,
                // such as hidg0.
                const std::string dev = ReadLine(m_root + "/functions/hid.card/dev");
                QString node;
                if (std::sscanf(dev.c_str(), "%u:%u", &major, &minor) == 2) {
                    node = QFileInfo(QStringLiteral("/sys/dev/char/%1:%2").arg(major).arg(minor))
                               .canonicalFilePath()
                               .section(QLatin1Char('/'), -1);
                }
                // Empty while the attribute cannot be parsed or the sysfs link does not exist; the
                // loop then waits and tries again.
                if (!node.isEmpty()) {
                    m_node = "/dev/" + node.toStdString();
                    m_fd = ::open(m_node.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
                }
                if (m_fd < 0) {
                    ::usleep(50 * 1000);
                }
            }
            if (m_fd < 0) {
                Say("cannot open the card's gadget node %s: %s", m_node.c_str(),
                    std::strerror(errno));
                return false;
            }
            Say("card: device side at %s", m_node.c_str());
        }
        return true;
    }

    void Unplug() override {
        if (!m_plugged) {
            return;
        }
        // An empty name releases the controller. The newline is needed because a write of no bytes
        // would not reach the attribute.
        WriteFile(m_root + "/UDC", "\n");
        m_plugged = false;
        m_model.Close();
        Say("card: unbound");
    }

    std::vector<int> Fds() override {
        // The node is listed while the card is unplugged too, as it stays open until the
        // destructor.
        return m_fd >= 0 ? std::vector<int>{m_fd} : std::vector<int>{};
    }

    void Serve(int fd) override {
        // Larger than a report, so one that is too long shows its real size, up to 256 bytes, and
        // is logged as wrongly framed.
        uint8_t request[256];
        const ssize_t n = ::read(fd, request, sizeof request);
        // The node is non-blocking; with nothing to read, the next poll decides when to try again.
        if (n <= 0) {
            return;
        }
        // usbhid sends the report without its id 0.
        CheckFrame(n == qv7::kReportLength, static_cast<int>(n), request);
        const CCardModel::Answer answer = m_model.Take(request, static_cast<int>(n));
        for (const CCardModel::Outgoing& out : answer.reports) {
            // The endpoint may still be busy with the previous answer, and a non-blocking write
            // would then fail. Waits up to one second for room; after that the answer is logged as
            // lost and the next one is tried.
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, 1000) != 1 ||
                ::write(fd, out.report.bytes, static_cast<std::size_t>(out.length)) != out.length) {
                Say("card: an answer could not be sent: %s", std::strerror(errno));
            }
        }
        if (answer.vanish) {
            Say("card: pulled out during the download (remove_after_blocks)");
            vanished = true;
        }
    }

    bool vanished = false;

private:
    static bool Mounted(const std::string& path) {
        // Matches the mount point together with its type, as in " /sys/kernel/config configfs".
        // The leading space keeps a longer path with the same ending from matching.
        QFile mounts(QStringLiteral("/proc/mounts"));
        return mounts.open(QIODevice::ReadOnly) &&
               mounts.readAll().contains(QByteArray(" ") + path.c_str() + " configfs");
    }
    // Four hex digits after 0x make six characters and a terminator, which fits in eight.
    static std::string Hex(uint16_t value) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%04x", value);
        return text;
    }
    // The reverse of SetUp: configfs does not remove a function that is still linked, nor a folder
    // that still holds others made in it. Results are ignored, so a gadget that was only half made
    // is cleared as far as it goes.
    void TearDown() {
        if (m_root.empty()) {
            return;
        }
        for (const HidDeviceOnCard& device : m_devices) {
            ::unlink((m_root + "/configs/c.1/hid." + device.name).c_str());
        }
        ::rmdir((m_root + "/configs/c.1/strings/0x409").c_str());
        ::rmdir((m_root + "/configs/c.1").c_str());
        for (const HidDeviceOnCard& device : m_devices) {
            ::rmdir((m_root + "/functions/hid." + device.name).c_str());
        }
        ::rmdir((m_root + "/strings/0x409").c_str());
        ::rmdir(m_root.c_str());
    }

    CCardModel& m_model;
    std::vector<HidDeviceOnCard> m_devices;
    std::string m_root;
    std::string m_udc;
    std::string m_node;
    int m_fd = -1;
    bool m_plugged = false;
};

// Returns 2, which sets wrong arguments apart from the 1 of a failed start.
int Usage() {
    std::fprintf(stderr,
                 "usage: qv7-kernel-card --dir DIR [--transport uhid|gadget] [--second-interface] "
                 "[--keyboard] [--ready FILE] [--log FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QString dir;
    std::string transportName = "uhid", ready, logPath;
    bool second = false, keyboard = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value as the last argument matches no branch and ends in Usage.
        const bool hasValue = i + 1 < argc;
        if (arg == "--dir" && hasValue) {
            dir = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--transport" && hasValue) {
            transportName = argv[++i];
        } else if (arg == "--ready" && hasValue) {
            ready = argv[++i];
        } else if (arg == "--log" && hasValue) {
            logPath = argv[++i];
        } else if (arg == "--second-interface") {
            second = true;
        } else if (arg == "--keyboard") {
            keyboard = true;
        } else {
            return Usage();
        }
    }
    if (dir.isEmpty() || (transportName != "uhid" && transportName != "gadget")) {
        return Usage();
    }
    if (!logPath.empty()) {
        g_log = std::fopen(logPath.c_str(), "a");
        if (!g_log) {
            // Back to stderr first, since Say writes to g_log and would otherwise get the null
            // pointer.
            g_log = stderr;
            Say("cannot write %s: %s", logPath.c_str(), std::strerror(errno));
        }
    }
    QDir().mkpath(dir);
    CCardModel model(dir);
    // Read here as well as given to the model, because the output length goes into the card's
    // descriptor, which is fixed once the devices are made.
    const qv7::VirtualCardFaults faults = CCardModel::ReadFaultsFile(dir);
    model.SetFaults(faults);

    std::vector<HidDeviceOnCard> devices;
    // The keyboard exists on uhid alone; with the gadget the option is accepted and has no effect.
    if (keyboard && transportName == "uhid") {
        devices.push_back({"keyboard", 0x046D, 0xC31C, KeyboardDescriptor(), false});
    }
    if (second) {
        devices.push_back(
            {"other", CCardModel::kVendorId, CCardModel::kProductId, VendorDescriptor(8, 8), true});
    }
    // Must stay last: GadgetTransport takes the USB ids from the last entry, and the other
    // interface has to be listed before the card.
    devices.push_back({"card", CCardModel::kVendorId, CCardModel::kProductId,
                       VendorDescriptor(qv7::kReportLength, faults.outputLength), true});

    sigset_t handledSignals;
    sigemptyset(&handledSignals);
    for (int s : {SIGUSR1, SIGUSR2, SIGTERM, SIGINT}) {
        sigaddset(&handledSignals, s);
    }
    // Blocked before any device is made, so a signal that comes early waits in signalfd instead of
    // ending the process. Handling signals in the main loop also means that an unplug never
    // interrupts a request halfway.
    sigprocmask(SIG_BLOCK, &handledSignals, nullptr);
    const int signalFd = ::signalfd(-1, &handledSignals, SFD_CLOEXEC | SFD_NONBLOCK);

    std::unique_ptr<Transport> transport;
    bool* vanished = nullptr;
    if (transportName == "uhid") {
        auto uhid = std::make_unique<UhidTransport>(model, devices);
        // The object stays where it is when its unique_ptr is moved, so the pointer remains valid
        // for as long as the transport lives.
        vanished = &uhid->vanished;
        transport = std::move(uhid);
    } else {
        auto gadget = std::make_unique<GadgetTransport>(model, devices);
        if (!gadget->SetUp()) {
            return 1;
        }
        vanished = &gadget->vanished;
        transport = std::move(gadget);
    }
    if (!transport->Plug()) {
        return 1;
    }
    // Written after Plug has succeeded, so whoever waits for the file finds the devices made and
    // has the pid to signal.
    if (!ready.empty()) {
        QFile file(QString::fromStdString(ready));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray::number(static_cast<qint64>(::getpid())) + '\n');
        }
    }
    for (;;) {
        // Rebuilt in each round, with the signals always at index 0 and the devices after them.
        std::vector<pollfd> fds{{signalFd, POLLIN, 0}};
        for (int fd : transport->Fds()) {
            fds.push_back({fd, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            Say("poll failed: %s", std::strerror(errno));
            return 1;
        }
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            // Takes one signal a round; if more are waiting, the next poll returns at once. Equal
            // signals that are pending together arrive as one.
            if (::read(signalFd, &info, sizeof info) == sizeof info) {
                if (info.ssi_signo == SIGUSR1) {
                    transport->Unplug();
                } else if (info.ssi_signo == SIGUSR2) {
                    transport->Plug();
                } else {
                    Say("ending: %d requests, %d wrongly framed, %d with a wrong checksum",
                        g_requests, g_badFrames, g_badChecksums);
                    // Leaving main destroys the transport, which removes the devices. The model
                    // was declared earlier and so still exists when the gadget closes it.
                    return 0;
                }
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            // Hang-ups and errors are served too, so that the uhid read can fail and drop the
            // device.
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                transport->Serve(fds[i].fd);
            }
        }
        // Checked after all descriptors were served, so none is closed while the list is still
        // being walked. SIGUSR2 can plug the card in again afterwards.
        if (*vanished) {
            *vanished = false;
            transport->Unplug();
        }
    }
}
