#include "library/playback/EffectPlayback.h"

#include "common/Log.h"
#include "library/playback/Tick.h"

#include <QFileInfo>

#include <algorithm>

namespace qv7 {
namespace {

void Report(PlaybackMessage* out, PlaybackMessage message) {
    if (out) {
        *out = message;
    }
}

// Steps shared by both kinds once the stream is open: length, start tick, play.
bool StartOpenedStream(PlaybackState& state) {
    state.playingLength = state.player->StreamLengthMs();
    state.playingStart = TickCount();
    if (state.player->Play()) {
        return true;
    }
    state.playingLength = 0;
    return false;
}

}  // namespace

bool EnsurePlayer(PlaybackState& state) {
    if (state.player) {
        return true;
    }
    state.player = CAudioPlayer::Create();
    if (!state.player) {
        return false;
    }
    const int count = state.player->OutputDeviceCount();
    for (int i = 0; i < count; ++i) {
        AudioOutputInfo info;
        if (state.player->OutputDeviceInfo(i, &info) &&
            info.productName.contains(QLatin1String(kCardOutputName), Qt::CaseSensitive)) {
            state.player->SelectOutputDevice(i);
            VQ_LOG("playing on \"%s\"", qUtf8Printable(info.productName));
            break;
        }
    }
    state.player->SetVolume(state.volume, state.volume);
    return true;
}

std::span<const uint8_t> FindWaveResource(const PlaybackState& state, const QString& name) {
    if (!state.module || name.isEmpty()) {
        return {};
    }
    return state.module(name).value_or(std::span<const uint8_t>{});
}

bool PlayResourceEffect(PlaybackState& state, const QString& name, PlaybackMessage* message) {
    Report(message, PlaybackMessage::None);
    if (!state.module || name.isNull()) {
        return false;
    }
    if (!EnsurePlayer(state)) {
        return false;
    }
    const std::optional<std::span<const uint8_t>> resource =
        name.isEmpty() ? std::nullopt : state.module(name);
    if (!resource) {
        VQ_LOG("no WAVE resource \"%s\"", qUtf8Printable(name));
        Report(message, PlaybackMessage::ResourceNotFound);
        return false;
    }
    if (resource->empty()) {
        VQ_LOG("WAVE resource \"%s\" is empty", qUtf8Printable(name));
        return false;
    }
    if (state.player->OpenMemory(resource->data(), resource->size(), StreamFormat::Wav) &&
        StartOpenedStream(state)) {
        return true;
    }
    Report(message, PlaybackMessage::DeviceInvalid);
    return false;
}

bool PlayFileEffect(PlaybackState& state, const QString& path, PlaybackMessage* message) {
    Report(message, PlaybackMessage::None);
    if (!EnsurePlayer(state)) {
        return false;
    }
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        VQ_LOG("the effect file %s is gone", qUtf8Printable(path));
        Report(message, PlaybackMessage::FileLost);
        return false;
    }
    if (state.player->OpenFile(path) && StartOpenedStream(state)) {
        return true;
    }
    Report(message, PlaybackMessage::FileOrDeviceInvalid);
    return false;
}

void StopPlayback(PlaybackState& state) {
    if (!state.player) {
        return;
    }
    state.player->Stop();
    state.player->Close();
    state.playingLength = 0;
    state.playingStart = 0;
}

void ApplyVolume(PlaybackState& state, int volume) {
    state.volume = std::clamp(volume, 0, 100);
    if (state.player) {
        state.player->SetVolume(state.volume, state.volume);
    }
}

PlayingProgress UpdatePlayingProgress(PlaybackState& state, uint32_t now) {
    const uint32_t elapsed = now - state.playingStart;
    if (state.playingLength != 0 && elapsed < state.playingLength) {
        return PlayingProgress{true, elapsed, state.playingLength};
    }
    state.playingLength = 0;
    state.playingStart = 0;
    return PlayingProgress{};
}

}  // namespace qv7
