/*
 * Plays one effect at a time through a player that is made on first use and kept in config.player.
 * A play call clears the caller's message, makes sure a player exists, opens the resource bytes or
 * the file as a stream, then hands over to a shared step that sets the gain, notes length and
 * start tick, and plays. Progress is worked out later from those two numbers alone, without asking
 * the player.
 */
#include "library/playback/EffectPlayback.h"

#include "common/Log.h"
#include "library/audio/AudioKitPlayer.h"
#include "library/playback/Tick.h"
#include "library/playback/WaveResources.h"

#include <QFileInfo>

namespace qv7 {
namespace {

// A caller that wants no message passes null.
void Report(PlaybackMessage* out, PlaybackMessage message) {
    if (out) {
        *out = message;
    }
}

// The player is always one EnsurePlayer made; anything else cannot play.
CAudioKitPlayer* Kit(CAppConfig& config) {
    // The cast gives null for a missing player as well as for one of another type, so callers need
    // one check.
    return dynamic_cast<CAudioKitPlayer*>(config.player.get());
}

// Steps shared by both kinds once the stream is open: gain, length, start tick, play.
bool StartOpenedStream(CAppConfig& config, CAudioKitPlayer& kit, double gain) {
    kit.SetStreamGain(gain);
    config.playingLength = kit.StreamLengthMs();
    // Taken before Play, so the time Play itself needs counts as elapsed.
    config.playingStart = TickCount();
    if (kit.Play()) {
        return true;
    }
    // A zero length is enough to show nothing as playing: UpdatePlayingProgress tests it before
    // the start tick counts.
    config.playingLength = 0;
    return false;
}

}  // namespace

void PrepareAudioBackEnd() {
    // Loads the module; its first list of outputs connects to the sound server, and later
    // lists reuse the connection.
    if (IAudioBackEnd* backEnd = AudioBackEnd()) {
        backEnd->Outputs();
    }
}

bool EnsurePlayer(CAppConfig& config) {
    if (config.player) {
        // A card plugged in since: the next effect goes to its device at once.
        if (!CardOutputInUse(config)) {
            // The result is ignored: without the card the effect still plays, on the default
            // output.
            FollowCardOutput(config);
        }
        return true;
    }
    std::unique_ptr<CAudioKitPlayer> kit = CAudioKitPlayer::Create();
    if (!kit) {
        return false;
    }
    kit->SetVolume(config.Volume(), config.Volume());
    config.player = std::move(kit);
    // The player must already be in config, because FollowCardOutput finds it there.
    FollowCardOutput(config, true);
    return true;
}

bool FollowCardOutput(CAppConfig& config, bool first) {
    CAudioKitPlayer* kit = Kit(config);
    if (!kit) {
        return false;
    }
    // An empty name stands for the default output.
    const QString before = kit->OutputName();
    const int count = kit->OutputDeviceCount();
    for (int i = 0; i < count; ++i) {
        AudioOutputInfo info;
        if (kit->OutputDeviceInfo(i, &info) &&
            info.productName.contains(QLatin1String(kCardOutputName), Qt::CaseSensitive)) {
            // A device already in use is not selected again, so repeated calls log nothing.
            if (info.productName != before && kit->SelectOutputDevice(i)) {
                VQ_LOG("playing on \"%s\"", qUtf8Printable(info.productName));
            }
            return true;
        }
    }
    // Acts on the first choice or when leaving a named device. Already on the default output, the
    // search before each effect ends here silently.
    if (first || !before.isEmpty()) {
        kit->SelectDefaultOutput();
        VQ_LOG(
            "the card's playback device (an output named \"%s\") is not there: effects play "
            "on the default output until it comes",
            kCardOutputName);
    }
    return false;
}

bool CardOutputInUse(const CAppConfig& config) {
    const auto* kit = dynamic_cast<const CAudioKitPlayer*>(config.player.get());
    return kit && !kit->OutputName().isEmpty();
}

bool PlayResourceEffect(CAppConfig& config, const QString& name, PlaybackMessage* message,
                        double gain) {
    Report(message, PlaybackMessage::None);
    // Null and empty names differ: a null one stops here with message None, an empty one goes on
    // and ends as ResourceNotFound.
    if (!config.Module() || name.isNull()) {
        return false;
    }
    if (!EnsurePlayer(config)) {
        return false;
    }
    const std::optional<std::span<const uint8_t>> resource =
        name.isEmpty() ? std::nullopt : LookupWaveResource(name);
    if (!resource) {
        VQ_LOG("no WAVE resource \"%s\"", qUtf8Printable(name));
        Report(message, PlaybackMessage::ResourceNotFound);
        return false;
    }
    if (resource->empty()) {
        VQ_LOG("WAVE resource \"%s\" is empty", qUtf8Printable(name));
        return false;
    }
    CAudioKitPlayer* kit = Kit(config);
    // The bytes stay valid for the life of the process, so nothing here has to keep them alive
    // while the stream plays.
    if (kit && kit->OpenMemory(resource->data(), resource->size(), StreamFormat::Wav) &&
        StartOpenedStream(config, *kit, gain)) {
        return true;
    }
    Report(message, PlaybackMessage::DeviceInvalid);
    return false;
}

bool PlayFileEffect(CAppConfig& config, const QString& path, PlaybackMessage* message,
                    double gain) {
    Report(message, PlaybackMessage::None);
    // Comes before the file check, so without a player a lost file is not reported and the message
    // stays None.
    if (!EnsurePlayer(config)) {
        return false;
    }
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        VQ_LOG("the effect file %s is gone", qUtf8Printable(path));
        Report(message, PlaybackMessage::FileLost);
        return false;
    }
    CAudioKitPlayer* kit = Kit(config);
    if (kit && kit->OpenFile(path) && StartOpenedStream(config, *kit, gain)) {
        return true;
    }
    Report(message, PlaybackMessage::FileOrDeviceInvalid);
    return false;
}

bool PlayEffectRecord(CAppConfig& config, const EffectRecord& record, PlaybackMessage* message,
                      double gain) {
    return record.kind == kEffectCustom
               ? PlayFileEffect(config, EffectPath(record), message, gain)
               : PlayResourceEffect(config, EffectPath(record), message, gain);
}

void StopPlayback(CAppConfig& config) {
    CAudioKitPlayer* kit = Kit(config);
    if (!kit) {
        return;
    }
    kit->Stop();
    kit->Close();
    config.playingLength = 0;
    config.playingStart = 0;
}

// The unsigned difference survives the tick's wrap: start 4294967000 and now 704 give 1000 ms. An
// elapsed time equal to the length counts as finished. A tick read before the start would wrap to
// a huge value and end the progress, so pass a fresh one.
PlayingProgress UpdatePlayingProgress(CAppConfig& config, uint32_t now) {
    const uint32_t elapsed = now - config.playingStart;
    if (config.playingLength != 0 && elapsed < config.playingLength) {
        return PlayingProgress{true, elapsed, config.playingLength};
    }
    config.playingLength = 0;
    config.playingStart = 0;
    return PlayingProgress{};
}

}  // namespace qv7
