/*
 * The signal is K-weighted once, its squares are summed over 100 ms steps, and every run of four
 * consecutive steps becomes one overlapping 400 ms block. The momentary maximum is taken over all
 * blocks, while the integrated figure averages only those that pass two gates in turn. The 16-bit
 * overload scales its samples to full scale and hands them to the same measurement.
 */
#include "dsp/Loudness.h"

#include <algorithm>
#include <cmath>

#include "dsp/Filter.h"

namespace sfx {
namespace {

// The mean square must be above zero, as the logarithm of zero is minus infinity; callers check
// first.
double BlockLufs(double meanSquare) {
    return -0.691 + 10.0 * std::log10(meanSquare);
}

}  // namespace

Signal KWeighted(const Signal& signal) {
    // The two K-weighting stages, with the coefficients the recommendation gives for 48 kHz.
    Biquad shelf;
    shelf.SetCoefficients(1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                          0.73248077421585);
    Biquad highpass;
    highpass.SetCoefficients(1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621);
    Signal out(signal.size());
    for (std::size_t n = 0; n < signal.size(); ++n) {
        out[n] = highpass.Process(shelf.Process(signal[n]));
    }
    return out;
}

LoudnessReading MeasureLoudness(const Signal& signal) {
    // Squares summed per 100 ms step; a block is four consecutive steps.
    const std::size_t step = kRate / 10;
    std::vector<double> steps;
    double sum = 0.0;
    std::size_t inStep = 0;
    for (double k : KWeighted(signal)) {
        sum += k * k;
        if (++inStep == step) {
            steps.push_back(sum);
            sum = 0.0;
            inStep = 0;
        }
    }

    LoudnessReading reading;
    std::vector<double> blocks;
    // Samples after the last full step are ignored, so a signal under 400 ms yields no block and
    // keeps the -200 defaults.
    for (std::size_t i = 0; i + 4 <= steps.size(); ++i) {
        const double ms = (steps[i] + steps[i + 1] + steps[i + 2] + steps[i + 3]) / (4.0 * step);
        blocks.push_back(ms);
        if (ms > 0.0) {
            reading.maxMomentary = std::max(reading.maxMomentary, BlockLufs(ms));
        }
    }

    auto gatedMean = [&](double threshold, std::size_t& count) {
        double total = 0.0;
        count = 0;
        for (double ms : blocks) {
            if (ms > 0.0 && BlockLufs(ms) > threshold) {
                total += ms;
                ++count;
            }
        }
        return count ? total / static_cast<double>(count) : 0.0;
    };
    std::size_t count = 0;
    const double ungated = gatedMean(-70.0, count);
    if (count == 0) {
        return reading;
    }
    // The mean is of energies, not decibels. An ungated mean of -20 LUFS sets this second
    // threshold at -30.
    const double gated = gatedMean(BlockLufs(ungated) - 10.0, count);
    if (count > 0) {
        reading.integrated = BlockLufs(gated);
    }
    return reading;
}

LoudnessReading MeasureLoudness(const std::vector<std::int16_t>& samples) {
    Signal signal(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        signal[i] = samples[i] / 32768.0;
    }
    return MeasureLoudness(signal);
}

}  // namespace sfx
