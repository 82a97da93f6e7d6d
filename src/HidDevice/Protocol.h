// The report codec: checksum, reply check and the application's protocol object.
#pragma once

#include <atomic>

#include "HidDevice/ICommProtocol.h"

namespace qv7 {

// Sees every request and accepted reply (first hook) and values (second hook). Optional; the
// hooks run on the requesting thread and must not send requests themselves.
class IReportObserver {
public:
    virtual ~IReportObserver() = default;
    virtual void OnReport(const DeviceReport& report) = 0;
    virtual void OnValue(uint32_t value) = 0;
};

class CProtocol : public ICommProtocol {
public:
    bool CheckReply(const DeviceReport& reply, uint32_t expectedCode) const override;
    void SetChecksum(DeviceReport& report) const override;
    void NotifyReport(const DeviceReport& report) override;
    void NotifyValue(uint32_t value) override;
    void Attach(ICommDeviceMgmt* manager) override;
    int Detach() override;
    int GetReportLength() const override { return m_reportLength; }

    // Not owned; set before the first request and left alone while requests run.
    void SetObserver(IReportObserver* observer) { m_observer = observer; }

protected:
    CProtocol() = default;

private:
    int m_reportLength = kReportLength;
    IReportObserver* m_observer = nullptr;
    std::atomic<ICommDeviceMgmt*> m_manager{nullptr};
    std::atomic<int> m_attached{0};
};

// The one protocol object of the application (held by the application context, handed to the
// builder and the manager by pointer; neither owns it).
class CParameterController final : public CProtocol {
public:
    CParameterController() = default;
    // The card sends nothing the program has to act on; a report that answers no request is
    // dropped.
    void OnUnsolicitedReport(const DeviceReport& report) override;
};

}  // namespace qv7
