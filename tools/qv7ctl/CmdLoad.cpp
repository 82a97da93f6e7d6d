// qv7ctl load KEY FILE: an audio file (MP3, WAV, FLAC, Ogg Vorbis, Opus) or a built-in effect
// into one of the card's keys, as the program's load dialog loads it.
#include <cstdio>
#include <string>

#include <unistd.h>

#include "CardLink.h"
#include "CmdPrepare.h"
#include "HidDevice/DeviceCommands.h"
#include "HidDevice/Transfer.h"
#include "Subcommand.h"

namespace qv7ctl {
namespace {

// Follows the download's messages; draws a bar when messages go to a terminal.
class CProgress final : public qv7::ITransferReceiver {
public:
    // Whether to draw is decided once, here. A stream that goes to a file or a pipe gets no bar
    // and no carriage returns.
    explicit CProgress(std::FILE* to) : m_to(to), m_bar(::isatty(::fileno(to)) == 1) {}

    // The total arrives in lParam and the bytes sent so far in wParam. The latter is a running
    // count, so it replaces m_sent and is not added to it.
    void PostTransferMessage(unsigned message, uint64_t wParam, int64_t lParam) override {
        if (message == qv7::UM_SENDDATA_TOTAL) {
            m_started = true;
            m_total = static_cast<uint64_t>(lParam);
        } else if (message == qv7::UM_SENDDATA_PROGRESS) {
            m_sent = wParam;
        }
        // The counters above are updated even without a bar, because DescribeFailure and the
        // closing line of Run read them.
        if (!m_bar) {
            return;
        }
        if (message == qv7::UM_SENDDATA_RESULT) {
            // Ends the bar's line so that the next message starts on a line of its own. Without a
            // drawn bar there is no line to end.
            if (m_drawn) {
                std::fputc('\n', m_to);
            }
        } else if (message == qv7::UM_SENDDATA_TOTAL || m_sent == m_total ||
                   ++m_messages % 256 == 0) {
            // Drawn for the total, for the last byte and otherwise for every 256th message, so
            // that the terminal does not slow the transfer down. The || stops early, so m_messages
            // counts only the messages that the first two tests let through.
            Draw();
        }
    }

    // True once the total has been announced, which separates a download that never began from one
    // that broke off.
    bool Started() const { return m_started; }
    uint64_t Sent() const { return m_sent; }
    uint64_t Total() const { return m_total; }

private:
    void Draw() {
        constexpr int kWidth = 40;
        // A total of 0 would divide by zero and is shown as a full bar. Otherwise 350000 of
        // 1400000 bytes give 350000 * 40 / 1400000 = 10 marks, and 25 % below. Multiplying before
        // dividing keeps the precision of the integer arithmetic.
        const int filled = m_total ? static_cast<int>(m_sent * kWidth / m_total) : kWidth;
        // The carriage return goes back to the start of the line, and the padding to kWidth keeps
        // the closing bracket in place while the marks grow.
        std::fprintf(m_to, "\r[%-*s] %3d%% %llu/%llu bytes", kWidth,
                     std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     m_total ? static_cast<int>(m_sent * 100 / m_total) : 100,
                     static_cast<unsigned long long>(m_sent),
                     static_cast<unsigned long long>(m_total));
        // The line has no newline yet, so a buffered stream would hold it back.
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

// What went wrong with a download, as far as it can be told: the card went away, it answered
// but refused, or it said nothing.
QString DescribeFailure(CCardLink& link, const CProgress& progress, char keyName) {
    const qv7::RequestFailure why = link.Manager().LastRequestFailure();
    const QString when =
        progress.Started()
            ? QStringLiteral("after %1 of %2 bytes").arg(progress.Sent()).arg(progress.Total())
            : QStringLiteral("before it began");
    // Tested first, because a card that is gone can also show up as a failed write or as silence,
    // and its absence is the more useful thing to report.
    if (!link.CardPresent() || why == qv7::RequestFailure::kNotConnected) {
        return QStringLiteral("the card was unplugged during the download into key %1, %2")
            .arg(keyName)
            .arg(when);
    }
    if (why == qv7::RequestFailure::kWriteFailed) {
        return QStringLiteral(
                   "the card could not be written to during the download into key "
                   "%1, %2 (run with --verbose)")
            .arg(keyName)
            .arg(when);
    }
    if (why == qv7::RequestFailure::kBadReply) {
        return QStringLiteral(
                   "the card refused the download into key %1 %2: its answers had a "
                   "wrong checksum or status")
            .arg(keyName)
            .arg(when);
    }
    // What is left is treated as silence. The start and the blocks have their own numbers of tries
    // and timeouts, so the message depends on which of them was waiting. The start's timeout is
    // shown in whole seconds: 10000 ms reads as 10.
    if (!progress.Started()) {
        return QStringLiteral(
                   "the card did not answer the start of the download into key %1 "
                   "(%2 tries of %3 s)")
            .arg(keyName)
            .arg(qv7::kStartTries)
            .arg(qv7::kStartTimeoutMs / 1000);
    }
    return QStringLiteral(
               "the card stopped answering during the download into key %1, %2 "
               "(%3 tries of %4 ms)")
        .arg(keyName)
        .arg(when)
        .arg(qv7::kBlockTries)
        .arg(qv7::kBlockTimeoutMs);
}

// The image is made completely before the card is opened, so a wrong argument or an unreadable
// file fails without touching the card.
int Run(const CommandContext& context) {
    KeyImageRequest request;
    KeyImage made;
    // The false means that this command names no output file, so -o is refused as an unknown
    // option.
    if (const int status = ParseKeyImageRequest(context, kLoadCommand, false, &request);
        status != kExitOk) {
        return status;
    }
    if (const int status = MakeKeyImage(context, request, &made); status != kExitOk) {
        return status;
    }
    const std::vector<uint8_t>& image = made.card.image;
    const int key = request.key;
    QString reason;
    CCardLink link(context.virtualCardDir);
    if (!link.Connect(&reason)) {
        return Fail(context, reason);
    }
    // The bar goes to the error stream; the output stream carries only the closing line.
    CProgress progress(context.err);
    qv7::TransferTask task;
    task.key = static_cast<uint16_t>(key);
    // The task holds a bare pointer into the vector inside `made`, so `made` must stay alive and
    // unchanged until the transfer returns.
    task.data = image.data();
    task.length = static_cast<uint32_t>(image.size());
    task.window = &progress;
    // Keys count from 1, so key 3 gives 'A' + 3 - 1 = 'C'.
    const char keyName = static_cast<char>('A' + key - 1);
    const uint32_t result = qv7::TransferThreadProc(link.Manager(), task);
    // Kept apart from the other failures because no transfer took place, so DescribeFailure would
    // have nothing to tell.
    if (result == qv7::kTransferBusy) {
        return Fail(context, QStringLiteral("the card is busy with another load; nothing was sent "
                                            "to key %1")
                                 .arg(keyName));
    }
    if (result != qv7::kTransferDone) {
        return Fail(context, DescribeFailure(link, progress, keyName));
    }
    // The size shown is the total that the transfer announced, not the size of the image, as a
    // download may send only the first part of a long image.
    std::fprintf(context.out, "loaded %llu bytes into key %c%s\n",
                 static_cast<unsigned long long>(progress.Total()), keyName,
                 qUtf8Printable(DescribeKeyImage(made, request)));
    return kExitOk;
}

}  // namespace

const Subcommand kLoadCommand = {
    "load",
    nullptr,
    "KEY FILE [--volume PERCENT] [--limit SECONDS]",
    "load an audio file or a built-in effect into key A, B, C or D",
    "KEY is A, B, C or D (or 1 to 4). FILE is made into the card's format (PCM, mono, 16-bit,\n"
    "48000 Hz) as the program's load dialog makes it:\n"
    "  an MP3, WAV, FLAC, Ogg Vorbis or Opus file is decoded up to the key's time limit (A 10 s,\n"
    "    B to D 15 s) at the program's loading gain, mixed down to mono and resampled;\n"
    "  the resource name of a built-in effect (such as zcr_ccyx, in any case) loads that effect\n"
    "    whole, its header kept and its samples scaled by the loading gain (write ./NAME for a\n"
    "    file of that name).\n"
    "The loading gain is the volume of the program's settings (qv2enconfig.ini in\n"
    "$XDG_DATA_HOME/BriveloQv7, only read; 76 when there is none) times the system's output\n"
    "volume / 100, times the effect's own volume (and, with \"Even loudness\", its loudness\n"
    "correction) when the settings know the file or effect. At most 15 s are kept, and a\n"
    "download sends at most 1,400,000 bytes.\n"
    "  --volume PERCENT  the gain (0 to 100) instead of the settings and the system volume\n"
    "  --limit SECONDS   the time limit of an audio file instead of the key's\n"
    "The start is tried 3 times for 10 s each, every 32-byte block 3 times for 100 ms. A\n"
    "progress bar is drawn when standard error is a terminal.\n",
    Run,
    true};

}  // namespace qv7ctl
