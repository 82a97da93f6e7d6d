// The result of decoding one MP3 file for a key, delivered on the UI thread.
#pragma once

#include <QString>

class QObject;

namespace qv7 {

struct EventDecoderFinsh {
    static constexpr int kEventId = 10030000;
    static constexpr const char* kEventName = "on_event_decoder_staus";

    QObject* sender = nullptr;  // the owner that started the decoder
    QString path;               // the finished WAV file (success only)
    int success = 0;            // 1: a WAV file was produced; 0: nothing decoded
    int truncated = 0;          // non-zero: decoding stopped at the time limit before the end
};

}  // namespace qv7
