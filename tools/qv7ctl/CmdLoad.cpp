// qv7ctl load KEY FILE: a WAV in the card's format into one of the card's keys.
#include <QFile>
#include <cstdio>

#include <unistd.h>

#include "CardLink.h"
#include "CardWav.h"
#include "HidDevice/DeviceCommands.h"
#include "HidDevice/Transfer.h"
#include "Subcommand.h"

namespace qv7ctl {
namespace {

// Follows the download's messages; draws a bar when messages go to a terminal.
class CProgress final : public qv7::ITransferReceiver {
public:
    explicit CProgress(std::FILE* to) : m_to(to), m_bar(::isatty(::fileno(to)) == 1) {}

    void PostTransferMessage(unsigned message, uint64_t wParam, int64_t lParam) override {
        if (message == qv7::UM_SENDDATA_TOTAL) {
            m_started = true;
            m_total = static_cast<uint64_t>(lParam);
        } else if (message == qv7::UM_SENDDATA_PROGRESS) {
            m_sent = wParam;
        }
        if (!m_bar) {
            return;
        }
        if (message == qv7::UM_SENDDATA_RESULT) {
            if (m_drawn) {
                std::fputc('\n', m_to);
            }
        } else if (message == qv7::UM_SENDDATA_TOTAL || m_sent == m_total ||
                   ++m_messages % 256 == 0) {
            Draw();
        }
    }

    bool Started() const { return m_started; }
    uint64_t Sent() const { return m_sent; }
    uint64_t Total() const { return m_total; }

private:
    void Draw() {
        constexpr int kWidth = 40;
        const int filled = m_total ? static_cast<int>(m_sent * kWidth / m_total) : kWidth;
        std::fprintf(m_to, "\r[%-*s] %3d%% %llu/%llu bytes", kWidth,
                     std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     m_total ? static_cast<int>(m_sent * 100 / m_total) : 100,
                     static_cast<unsigned long long>(m_sent),
                     static_cast<unsigned long long>(m_total));
        std::fflush(m_to);
        m_drawn = true;
    }

    std::FILE* m_to;
    const bool m_bar;
    bool m_started = false;
    uint64_t m_total = 0;
    uint64_t m_sent = 0;
    uint64_t m_messages = 0;
    bool m_drawn = false;
};

int ParseKey(const QString& text) {
    if (text.size() != 1) {
        return 0;
    }
    const char c = text[0].toUpper().toLatin1();
    if (c >= 'A' && c <= 'D') {
        return c - 'A' + 1;
    }
    if (c >= '1' && c <= '4') {
        return c - '0';
    }
    return 0;
}

int Run(const CommandContext& context) {
    if (context.args.size() != 2) {
        return UsageError(context, kLoadCommand, QStringLiteral("needs a key and a file"));
    }
    const int key = ParseKey(context.args[0]);
    if (key == 0) {
        return UsageError(
            context, kLoadCommand,
            QStringLiteral("the key is A, B, C or D (or 1 to 4), not \"%1\"").arg(context.args[0]));
    }
    const QString path = context.args[1];
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Fail(context, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    const QByteArray audio = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return Fail(context, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    QString reason;
    if (!IsCardFormatWav(audio, &reason)) {
        return Fail(context, QStringLiteral("%1 cannot be loaded: %2").arg(path, reason));
    }

    CCardLink link(context.virtualCardDir);
    if (!link.Connect(&reason)) {
        return Fail(context, reason);
    }
    CProgress progress(context.err);
    qv7::TransferTask task;
    task.key = static_cast<uint16_t>(key);
    task.data = reinterpret_cast<const uint8_t*>(audio.constData());
    task.length = static_cast<uint32_t>(audio.size());
    task.window = &progress;
    const char keyName = static_cast<char>('A' + key - 1);
    if (qv7::TransferThreadProc(link.Manager(), task) != 0) {
        if (!progress.Started()) {
            return Fail(context, QStringLiteral("the card did not accept the download into key %1 "
                                                "(%2 tries of %3 s)")
                                     .arg(keyName)
                                     .arg(qv7::kStartTries)
                                     .arg(qv7::kStartTimeoutMs / 1000));
        }
        const QString what = link.CardPresent() ? QStringLiteral("the card stopped taking")
                                                : QStringLiteral("the card went away during");
        return Fail(context, QStringLiteral("%1 the download into key %2 after %3 of %4 bytes "
                                            "(%5 tries of %6 ms)")
                                 .arg(what)
                                 .arg(keyName)
                                 .arg(progress.Sent())
                                 .arg(progress.Total())
                                 .arg(qv7::kBlockTries)
                                 .arg(qv7::kBlockTimeoutMs));
    }
    std::fprintf(context.out, "loaded %llu bytes into key %c\n",
                 static_cast<unsigned long long>(progress.Total()), keyName);
    return kExitOk;
}

}  // namespace

const Subcommand kLoadCommand = {
    "load",
    nullptr,
    "KEY FILE",
    "load a WAV in the card's format into key A, B, C or D",
    "KEY is A, B, C or D (or 1 to 4). FILE is a WAV file in the card's format (PCM, mono,\n"
    "16-bit, 48000 Hz); the whole file is sent, cut at 1,400,000 bytes. The start is tried 3\n"
    "times for 10 s each, every 32-byte block 3 times for 100 ms. A progress bar is drawn when\n"
    "standard error is a terminal.\n",
    Run};

}  // namespace qv7ctl
