/*
 * Adds echo, reverberation and saturation to a signal, in place and without lengthening it. The
 * echo and the reverb each build their wet part in a separate buffer from the untouched input and
 * only then mix it in. In the reverb each sample passes the diffusers in turn, then all combs side
 * by side, then the allpasses in turn.
 */
#include "dsp/Space.h"

#include <cmath>
#include <vector>

#include "dsp/Filter.h"

namespace sfx {
namespace {

class Comb {
public:
    Comb(std::size_t length, double feedback, double damping)
        : line_(length), feedback_(feedback), damping_(damping) {}
    double Process(double x) {
        // Reads before writing, so the input comes out exactly one line length later. What
        // recirculates is lowpassed on every pass, so highs die sooner than lows. The length must
        // be at least 1.
        const double y = line_[head_];
        filtered_ = y * (1.0 - damping_) + filtered_ * damping_;
        line_[head_] = x + filtered_ * feedback_;
        head_ = (head_ + 1) % line_.size();
        return y;
    }

private:
    std::vector<double> line_;
    std::size_t head_ = 0;
    double feedback_;
    double damping_;
    double filtered_ = 0.0;
};

class Allpass {
public:
    explicit Allpass(std::size_t length) : line_(length) {}
    double Process(double x) {
        const double delayed = line_[head_];
        // An impulse of 1 gives -1 at once, then 1, 0.5, 0.25 and so on, one line length apart.
        const double y = -x + delayed;
        line_[head_] = x + delayed * 0.5;
        head_ = (head_ + 1) % line_.size();
        return y;
    }

private:
    std::vector<double> line_;
    std::size_t head_ = 0;
};

}  // namespace

void AddEcho(Signal& signal, double delay, double feedback, double wet, double toneHz) {
    const std::size_t d = Samples(delay);
    if (d == 0 || d >= signal.size()) {
        return;
    }
    Signal echoes(signal.size(), 0.0);
    OnePole tone(toneHz);
    for (std::size_t n = d; n < signal.size(); ++n) {
        // A delay of 0.25 s reads 12000 samples back: the first repeat enters at full level, the
        // second at `feedback` times that, and each is filtered once more.
        const double fed = signal[n - d] + feedback * echoes[n - d];
        echoes[n] = tone.Process(fed);
    }
    for (std::size_t n = 0; n < signal.size(); ++n) {
        signal[n] += wet * echoes[n];
    }
}

void AddReverb(Signal& signal, const Room& room) {
    // Freeverb's tunings at 44.1 kHz, spread by the room size.
    static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllpasses[] = {556, 441, 341, 225};
    const double scale = (48000.0 / 44100.0) * (0.8 + 0.6 * room.size);
    // Reverberation time from 0.3 s (size 0) to 3 s (size 1); each comb's feedback is set so
    // that it falls 60 dB in that time.
    const double t60 = 0.3 * std::pow(10.0, room.size);
    const double damping = 0.4 * room.damping + 0.1;

    std::vector<Comb> combs;
    for (int length : kCombs) {
        const auto delay = static_cast<std::size_t>(length * scale);
        // At size 0.5 the first comb is 1336 samples long and t60 is 0.949 s, giving 0.817 per
        // pass. Longer combs get less, so all decay at the same rate.
        const double feedback = std::pow(10.0, -3.0 * static_cast<double>(delay) / (t60 * kRate));
        combs.emplace_back(delay, feedback, damping);
    }
    std::vector<Allpass> allpasses;
    for (int length : kAllpasses) {
        allpasses.emplace_back(static_cast<std::size_t>(length * (48000.0 / 44100.0)));
    }
    // Diffusers ahead of the combs, so that a hit does not come back as a row of distinct
    // copies (the combs' first returns) but as a wash.
    std::vector<Allpass> diffusers;
    for (int length : {142, 107, 379, 277}) {
        diffusers.emplace_back(static_cast<std::size_t>(length * (0.5 + room.size)));
    }
    const std::size_t pre = Samples(room.predelay);
    Signal tail(signal.size(), 0.0);
    // Starting at `pre` keeps the unsigned n - pre from wrapping; the tail before it stays silent.
    for (std::size_t n = pre; n < signal.size(); ++n) {
        double x = signal[n - pre] * 0.015;
        for (auto& d : diffusers) {
            x = d.Process(x);
        }
        double sum = 0.0;
        for (auto& c : combs) {
            sum += c.Process(x);
        }
        for (auto& a : allpasses) {
            sum = a.Process(sum);
        }
        tail[n] = sum;
    }
    for (std::size_t n = 0; n < signal.size(); ++n) {
        signal[n] = room.dry * signal[n] + room.wet * tail[n];
    }
}

double SoftClip(double x, double drive) {
    // drive must not be 0, which would give 0 / 0. With drive 2, an input of 0.5 becomes 0.79, and
    // inputs beyond 1 level off at 1.037.
    return std::tanh(drive * x) / std::tanh(drive);
}

void SoftClip(Signal& signal, double drive) {
    for (double& x : signal) {
        x = SoftClip(x, drive);
    }
}

}  // namespace sfx
