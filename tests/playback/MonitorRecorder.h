// What reached a sink of the end-to-end sound server (common/TestEnvironment.h): a recorder on
// the sink's monitor and the level of what it heard.
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace qv7::test {

// parec on a sink's monitor: 48 kHz mono 16-bit, with a short latency so that nothing is lost.
class MonitorRecorder {
public:
    MonitorRecorder(const QString& sink, const QString& file) : file_(file) {
        process_.setStandardOutputFile(file);
        process_.start(QStringLiteral("parec"),
                       {QStringLiteral("-d"), sink + QStringLiteral(".monitor"),
                        QStringLiteral("--format=s16le"), QStringLiteral("--rate=48000"),
                        QStringLiteral("--channels=1"), QStringLiteral("--raw"),
                        QStringLiteral("--latency-msec=20")});
    }
    ~MonitorRecorder() { Stop(); }

    // True once the monitor delivers data: an idle null sink starts slowly.
    bool WaitUntilRecording(int timeoutMs = 10000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (QFile(file_).size() >= 9600) {
                return true;
            }
            QThread::msleep(20);
        }
        return false;
    }

    std::vector<int16_t> Stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(5000);
        }
        return SoFar();
    }

    // What it has heard until now; it goes on recording.
    std::vector<int16_t> SoFar() const {
        QFile file(file_);
        std::vector<int16_t> samples;
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            samples.resize(static_cast<std::size_t>(bytes.size() / 2));
            std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        }
        return samples;
    }

private:
    QProcess process_;
    QString file_;
};

// A recorder on the card's sink ("brivelo_qv7") into `file`, once it delivers data (a failed
// expectation otherwise).
inline std::unique_ptr<MonitorRecorder> RecordCardSink(const QString& file) {
    auto recorder = std::make_unique<MonitorRecorder>(QStringLiteral("brivelo_qv7"), file);
    EXPECT_TRUE(recorder->WaitUntilRecording()) << "the card's sink delivers nothing";
    return recorder;
}

// RMS over the span between the first and last sample louder than `threshold`; 0 when silent.
inline double SoundingRms(const std::vector<int16_t>& s, int threshold = 300) {
    std::size_t first = s.size(), last = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first >= last) {
        return 0;
    }
    double sum = 0;
    for (std::size_t i = first; i <= last; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(last - first + 1));
}

// The samples from the first to the last louder than `threshold` (empty when silent).
struct Span {
    std::size_t first = 0;
    std::size_t last = 0;
    bool empty = true;
    double Ms(int rate = 48000) const {
        return empty ? 0 : static_cast<double>(last - first + 1) * 1000 / rate;
    }
};

inline Span SoundingSpan(const std::vector<int16_t>& s, int threshold = 300) {
    Span span;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) > threshold) {
            span.first = span.empty ? i : span.first;
            span.last = i;
            span.empty = false;
        }
    }
    return span;
}

// Windows of `window` samples inside the span in which no sample is louder than `threshold`:
// gaps in what should sound throughout.
inline int SilentWindows(const std::vector<int16_t>& s, const Span& span, std::size_t window,
                         int threshold = 300) {
    int silent = 0;
    for (std::size_t at = span.first; !span.empty && at + window <= span.last; at += window) {
        bool loud = false;
        for (std::size_t i = at; i < at + window; ++i) {
            loud = loud || std::abs(s[i]) > threshold;
        }
        silent += loud ? 0 : 1;
    }
    return silent;
}

// RMS of the samples [from, to).
inline double Rms(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
    to = std::min(to, s.size());
    if (from >= to) {
        return 0;
    }
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

}  // namespace qv7::test
