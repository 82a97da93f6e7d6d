// The loudness of custom effects (EBU R128 integrated loudness and true peak, with libebur128),
// measured on a worker thread so that the window never waits for it.
//
// The audio is measured as it plays: decoded by the player's own sources (OpenAudioFileSource),
// mono files as mono, stereo as stereo, more channels mixed down to mono as they play.
#pragma once

#include "library/EffectSettings.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace qv7 {

// Measures the file at `path`, returning early (nullopt) once `*stop` is set. Nullopt, with the
// reason in `error` (may be null), when the file holds no audio that plays. Any thread.
std::optional<Loudness> MeasureLoudness(const QString& path,
                                        const std::atomic<bool>* stop = nullptr,
                                        QString* error = nullptr);

// A queue of files measured one after another on one worker thread below normal priority. The
// results come back as `measured` on the meter's thread. Create and use on one thread (the UI
// thread); destroying the meter stops the worker at once (a file being measured is dropped).
class CLoudnessMeter : public QObject {
    Q_OBJECT

public:
    explicit CLoudnessMeter(QObject* parent = nullptr);
    ~CLoudnessMeter() override;

    // Queues `path` for measuring; `key` comes back with the result. A key already waiting is
    // not queued twice.
    void Measure(const QString& key, const QString& path);
    // Files waiting or being measured.
    int Pending() const;

signals:
    void measured(const QString& key, const qv7::Loudness& loudness);
    // The file could not be measured (it is logged); it is not tried again by the meter.
    void failed(const QString& key);

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<QString, QString>> queue_;  // key, path
    QSet<QString> queued_;                            // the keys in queue_
    int busy_ = 0;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace qv7
