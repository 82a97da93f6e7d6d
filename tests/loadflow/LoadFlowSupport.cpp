/*
 * Turns the signal-driven load into a plain call for tests and supplies its inputs. CardWav and
 * SamplesOf are inverses around the WAV header, so expected samples can be compared with what the
 * card stored. RunLoad collects the flow's signals in a LoadOutcome while a local event loop runs.
 */
#include "loadflow/LoadFlowSupport.h"

#include "loading/WaveFormat.h"

#include <QEventLoop>
#include <QTimer>

namespace qv7::test {

LoadRequest BuiltInRequest(const std::vector<uint8_t>& image, int key, int volume) {
    LoadRequest request;
    request.key = key;
    request.builtIn = true;
    request.resource = image;
    request.volume = volume;
    return request;
}

std::vector<uint8_t> CardWav(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (const int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s));
        // The low byte goes first: -10000 is D8F0 and is stored as F0, D8.
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return BuildWavImage(kCardFormat, bytes.data(), bytes.size());
}

std::vector<int16_t> SamplesOf(const QByteArray& wav) {
    std::vector<int16_t> samples;
    const auto* p = reinterpret_cast<const uint8_t*>(wav.constData());
    // An odd last byte is dropped, and an image no longer than the header gives no samples.
    for (qsizetype i = kWavHeaderSize; i + 1 < wav.size(); i += 2) {
        samples.push_back(static_cast<int16_t>(p[i] | p[i + 1] << 8));
    }
    return samples;
}

LoadOutcome RunLoad(ICommDeviceMgmt& manager, const LoadRequest& request,
                    CLoadFlow::MasterVolumeReader readMaster,
                    const std::function<void(int sent)>& onProgress) {
    LoadOutcome outcome;
    QEventLoop loop;
    // Declared after `outcome` and `loop`, so it is destroyed before the locals its slots refer
    // to.
    CLoadFlow flow(manager, std::move(readMaster));
    QObject::connect(&flow, &CLoadFlow::notice, [&](LoadMessage message, int seconds) {
        outcome.notices.emplace_back(message, seconds);
    });
    QObject::connect(&flow, &CLoadFlow::progressRange, [&](int total) { outcome.total = total; });
    QObject::connect(&flow, &CLoadFlow::progressValue, [&](int sent) {
        outcome.progress.push_back(sent);
        if (onProgress) {
            onProgress(sent);
        }
    });
    QObject::connect(&flow, &CLoadFlow::finished, [&](LoadMessage message) {
        outcome.finished = true;
        outcome.message = message;
        loop.quit();
    });
    outcome.started = flow.Start(request);
    // If `finished` came during Start, the loop must not be entered, as a quit before exec has no
    // effect. On a timeout `finished` stays false while `message` keeps its default None.
    if (outcome.started && !outcome.finished) {
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);  // only against a hang
        loop.exec();
    }
    return outcome;
}

CLoadFlow::MasterVolumeReader FixedMaster(int percent) {
    // The percentage is captured by value, so the reader can outlive this call.
    return [percent] {
        MasterVolumeReading reading;
        reading.ok = true;
        reading.percent = percent;
        return reading;
    };
}

}  // namespace qv7::test
