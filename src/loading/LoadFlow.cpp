#include "loading/LoadFlow.h"

#include "HidDevice/DeviceCommands.h"
#include "HidDevice/ICommDeviceMgmt.h"
#include "common/Log.h"
#include "library/AppConfig.h"
#include "library/EffectRecord.h"
#include "library/EffectSettings.h"
#include "library/playback/WaveResources.h"
#include "loading/CardImage.h"
#include "loading/KeyLimits.h"

#include <QDeadlineTimer>
#include <QThread>

#include <utility>

namespace qv7 {
namespace {

// How long a stopped download may take to reach its next block before the card is cut off: a
// block is tried 3 times for 100 ms.
constexpr int kStopWaitMs = 400;

}  // namespace

LoadMessage PrepareLoad(ICommDeviceMgmt* manager, const CAppConfig& settings, int effectId, int key,
                        LoadRequest* request) {
    if (!manager || !manager->IsConnected()) {
        return LoadMessage::NotConnected;
    }
    EffectRecord record{};
    settings.LookupEffect(effectId, record);
    LoadRequest out;
    out.key = key;
    out.volume = settings.Volume();
    out.effectGain = EffectGain(settings, record);
    if (record.kind == kEffectCustom) {
        out.filePath = EffectPath(record);
    } else {
        out.builtIn = true;
        out.resource = FindWaveResource(settings, EffectPath(record));
        if (out.resource.empty()) {
            VQ_LOG("effect %d: no WAVE resource \"%s\"", effectId,
                   qUtf8Printable(EffectPath(record)));
            return LoadMessage::ResourceNotFound;
        }
    }
    *request = std::move(out);
    return LoadMessage::None;
}

CLoadFlow::CLoadFlow(ICommDeviceMgmt& manager, MasterVolumeReader readMaster, QObject* parent)
    : QObject(parent), manager_(manager), readMaster_(std::move(readMaster)) {
    if (!readMaster_) {
        readMaster_ = [] { return ReadMasterVolume(); };
    }
    connect(&relay_, &CTransferRelay::transferMessage, this, &CLoadFlow::OnTransferMessage,
            Qt::QueuedConnection);
}

CLoadFlow::~CLoadFlow() {
    // The worker reads the image and posts through the relay until it returns. A flow destroyed
    // while it sends (the program quits) stops it at the next block; a request that waits for
    // its answer (a start waits up to 30 s) is ended by disconnecting the card, which leaves it
    // as an unplug mid-download would.
    if (!task_.thread.joinable()) {
        return;
    }
    task_.stop = true;
    const QDeadlineTimer deadline(kStopWaitMs);
    while (!task_.ended && !deadline.hasExpired()) {
        QThread::msleep(5);
    }
    if (!task_.ended) {
        VQ_LOG("the download into key %d is cut off: the card is disconnected", key_);
        manager_.Disconnect();
    }
    task_.thread.join();
}

bool CLoadFlow::Start(const LoadRequest& request) {
    if (state_ != State::Idle) {
        VQ_LOG("a load flow runs once");
        return false;
    }
    if (KeyTimeLimit(request.key) == 0 ||
        (request.builtIn ? request.resource.empty() : request.filePath.isEmpty())) {
        VQ_LOG("refused a load into key %d without its audio", request.key);
        return false;
    }
    key_ = request.key;
    state_ = State::Preparing;

    const MasterVolumeReading master = readMaster_();
    if (!master.ok) {
        VQ_LOG("the system volume cannot be read (%s); nothing is loaded into key %d",
               master.error.c_str(), key_);
        Finish(LoadMessage::MasterVolumeUnreadable);
        return true;
    }
    const double gain = LoadingGainPercent(request.volume, master.percent) * request.effectGain;
    VQ_LOG("loading %s into key %d at volume %d x system %d %% x effect %.4g",
           request.builtIn ? "a built-in effect" : qUtf8Printable(request.filePath), key_,
           request.volume, master.percent, request.effectGain);

    if (request.builtIn) {
        PrepareBuiltIn(request.resource, gain);
        return true;
    }
    AudioFileKind kind = AudioFileKind::Mp3;
    if (QString why; !ProbeAudioFile(request.filePath, &kind, &why)) {
        // The same message as audio that does not decode: the file is of no use to the key.
        VQ_LOG("%s", qUtf8Printable(why));
        Finish(LoadMessage::DecodeFailed);
        return true;
    }
    decoder_ = MakeEffectDecoder(kind);
    if (!decoder_->Start(this, request.filePath, KeyTimeLimit(key_), static_cast<float>(gain),
                         [this](const EventDecoderFinsh& event) { OnDecoderFinished(event); })) {
        // Without a worker no result would ever come, and the dialog cannot be dismissed.
        VQ_LOG("the decoder could not be started for %s", qUtf8Printable(request.filePath));
        Finish(LoadMessage::DecodeFailed);
    }
    return true;
}

void CLoadFlow::PrepareBuiltIn(std::span<const uint8_t> resource, double gainPercent) {
    CardImage prepared = BuiltInCardImage(resource, gainPercent);
    if (prepared.image.empty()) {
        Finish(LoadMessage::ResourceNotFound);
        return;
    }
    image_ = std::move(prepared.image);
    StartTransfer();
}

void CLoadFlow::OnDecoderFinished(const EventDecoderFinsh& event) {
    if (event.sender != this || state_ != State::Preparing) {
        return;
    }
    if (!event.success) {
        Finish(LoadMessage::DecodeFailed);
        return;
    }
    decoder_->Cleanup();
    image_ = DecodedCardImage(event.path, event.truncated != 0).image;
    if (image_.empty()) {
        VQ_LOG("the decoded audio of key %d could not be brought to the card format", key_);
        Finish(LoadMessage::DecodeFailed);
        return;
    }
    // Cut by the decoder at the key's limit, or longer than the download takes.
    if (event.truncated || image_.size() > kMaxDownloadBytes) {
        emit notice(LoadMessage::CapacityNotice, KeyTimeLimit(key_));
    }
    StartTransfer();
}

void CLoadFlow::StartTransfer() {
    task_.key = static_cast<uint16_t>(key_);
    task_.data = image_.data();
    task_.length = static_cast<uint32_t>(image_.size());
    task_.window = &relay_;
    state_ = State::Transferring;
    if (!qv7::StartTransfer(manager_, task_)) {
        Finish(LoadMessage::ThreadFailed);
    }
}

void CLoadFlow::OnTransferMessage(unsigned message, quint64 wParam, qint64 lParam) {
    if (state_ != State::Transferring) {
        return;
    }
    switch (message) {
        case UM_SENDDATA_TOTAL:
            emit progressRange(static_cast<int>(lParam));
            break;
        case UM_SENDDATA_PROGRESS:
            emit progressValue(static_cast<int>(wParam));
            break;
        case UM_SENDDATA_RESULT:
            // Posted last: the worker is returning.
            task_.thread.join();
            Finish(wParam == kTransferDone   ? LoadMessage::None
                   : wParam == kTransferBusy ? LoadMessage::CardBusy
                                             : LoadMessage::DownloadFailed);
            break;
        default:
            break;
    }
}

void CLoadFlow::Finish(LoadMessage message) {
    state_ = State::Finished;
    if (message != LoadMessage::None) {
        VQ_LOG("load into key %d ended: %s", key_, qUtf8Printable(LoadMessageText(message)));
    }
    emit finished(message);
}

}  // namespace qv7
