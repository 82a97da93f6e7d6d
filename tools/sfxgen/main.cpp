// qv7_sfxgen: writes the built-in effects as NAME.wav files (upper-case resource names).
//
//   qv7_sfxgen [--jobs N] [--figures FILE] OUTDIR [NAME...]
//                                  every effect, or only the NAMEs given
//   qv7_sfxgen --list              the resource names, one a line
//   qv7_sfxgen --measure FILE.wav  the figures of a file, then its level every 10 ms (for the
//                                  review sheet of spectrograms.sh)
//
// Prints a table of how each effect was mastered and measures (Markdown, for the README);
// --figures also writes the figures, tab-separated, for the checks of the committed files.
//
// Exit status 0 when every file was written, 1 when one could not be, 2 for bad arguments.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dsp/Meter.h"
#include "dsp/Wav.h"
#include "recipes/Catalog.h"

namespace {

// Returns the exit status for bad arguments, so that main can end with `return Usage()`.
int Usage() {
    std::fprintf(stderr,
                 "usage: qv7_sfxgen [--jobs N] [--figures FILE] OUTDIR [NAME...]\n"
                 "       qv7_sfxgen --list\n"
                 "       qv7_sfxgen --measure FILE.wav\n");
    return 2;
}

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// One row per effect: how it was mastered and what came out.
std::string TableRow(const sfx::Effect& e, const sfx::MasterReport& r) {
    const sfx::Mastering& m = e.mastering;
    const sfx::Figures& f = r.figures;
    // Peak effects are mastered to the common ceiling, so their row shows that instead of a target
    // of their own.
    const std::string target =
        m.level == sfx::Level::Peak ? Fixed(sfx::kCeilingDb) + " dBTP" : Fixed(m.target) + " LUFS";
    // The cells must keep the order of the table heading in main. Two of them are differences from
    // another figure of the same effect, so they read as balance and not as level; the 4 kHz cell
    // stays empty for effects that are not voices.
    return "| " + sfx::FileStem(e) + " | " + sfx::LevelName(m.level) + " | " + target + " | " +
           Fixed(r.gainDb) + " | " + Fixed(r.reductionDb) + " / " + Fixed(m.budgetDb) + " | " +
           Fixed(f.loudest400) + " | " + Fixed(f.integrated) + " | " + Fixed(f.truePeakDb) + " | " +
           Fixed(f.integratedAbove200 - f.integrated) + " | " +
           (sfx::IsVoice(e) ? Fixed(f.band4000Db - f.band500Db) : std::string("")) + " | " +
           (m.ringsOut ? std::string("rings out") : Fixed(f.last100Lufs - f.loudest400)) + " |\n";
}

std::string FiguresLine(const sfx::Effect& e, const sfx::MasterReport& r) {
    // Unlike the table, this keeps two decimals, gives the band and end levels as absolute values,
    // and writes the two flags as 0 or 1, so that a program can compare them. The fields must keep
    // the order of the `#` heading in main.
    const sfx::Figures& f = r.figures;
    char line[512];
    std::snprintf(
        line, sizeof line,
        "%s\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%d\t%d\n",
        e.name, sfx::LevelName(e.mastering.level), e.mastering.target, e.mastering.budgetDb,
        r.gainDb, r.reductionDb, f.loudest400, f.integrated, f.truePeakDb, f.integratedAbove200,
        f.band500Db, f.band4000Db, f.last100Lufs, e.mastering.ringsOut ? 1 : 0,
        sfx::IsVoice(e) ? 1 : 0);
    return line;
}

}  // namespace

// Prints the summary as `#` lines and then one tab-separated row per 10 ms, so a reader of the
// rows can skip the summary by its first character. Only files that ReadWav() accepts can be
// measured.
int MeasureFile(const std::string& path) {
    std::vector<std::int16_t> samples;
    std::string error;
    if (!sfx::ReadWav(path, samples, error)) {
        std::fprintf(stderr, "qv7_sfxgen: %s\n", error.c_str());
        return 1;
    }
    const sfx::Signal signal = sfx::FromSamples(samples);
    const sfx::Figures f = sfx::Measure(signal);
    std::printf(
        "# loudest 400 ms %.1f LUFS, integrated %.1f LUFS, true peak %.1f dBTP, "
        "above 200 Hz %+.1f LU, 4 kHz - 500 Hz %+.1f dB, last 100 ms %+.1f LU\n",
        f.loudest400, f.integrated, f.truePeakDb, f.integratedAbove200 - f.integrated,
        f.band4000Db - f.band500Db, f.last100Lufs - f.loudest400);
    std::printf("# seconds\tmomentary LUFS\t10 ms RMS dBFS\n");
    for (const sfx::EnvelopePoint& p : sfx::Envelope(signal, 0.01)) {
        std::printf("%.2f\t%.1f\t%.1f\n", p.seconds, p.momentaryLufs, p.rmsDb);
    }
    return 0;
}

int main(int argc, char** argv) {
    // The views point into argv, which lasts as long as the program, so nothing is copied here.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--measure") {
        return MeasureFile(std::string(args[1]));
    }
    unsigned jobs = 1;
    std::string outDir;
    std::string figuresPath;
    std::vector<const sfx::Effect*> chosen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Acts as soon as it is reached: later arguments are not looked at and no directory is
        // needed.
        if (args[i] == "--list") {
            for (const auto& effect : sfx::Catalog()) {
                std::printf("%s\n", effect.name);
            }
            return 0;
        }
        if (args[i] == "--jobs") {
            // Checked before `++i` below, which would otherwise step past the last argument.
            if (i + 1 == args.size()) {
                return Usage();
            }
            // atoi gives 0 for text that does not start with a number, so the range test below
            // turns that away too.
            const int n = std::atoi(std::string(args[++i]).c_str());
            if (n < 1 || n > 64) {
                std::fprintf(stderr, "qv7_sfxgen: --jobs takes 1 to 64\n");
                return 2;
            }
            jobs = static_cast<unsigned>(n);
        } else if (args[i] == "--figures") {
            if (i + 1 == args.size()) {
                return Usage();
            }
            figuresPath = std::string(args[++i]);
        } else if (outDir.empty()) {
            // The first argument that is not an option names the directory; each later one must be
            // an effect. Options may stand between them.
            outDir = std::string(args[i]);
        } else {
            const sfx::Effect* effect = sfx::FindEffect(args[i]);
            if (!effect) {
                // A string_view need not end in a zero byte, so the length is passed along with
                // the pointer.
                std::fprintf(stderr, "qv7_sfxgen: no effect is named \"%.*s\" (see --list)\n",
                             static_cast<int>(args[i].size()), args[i].data());
                // Names are looked up while parsing, so a misspelt one ends the run before
                // anything is rendered or written.
                return 2;
            }
            chosen.push_back(effect);
        }
    }
    if (outDir.empty()) {
        return Usage();
    }
    if (chosen.empty()) {
        for (const auto& effect : sfx::Catalog()) {
            // The address is kept until the end of main, so Catalog() has to refer to effects that
            // outlive this loop.
            chosen.push_back(&effect);
        }
    }
    std::error_code ec;
    // Creates missing parents as well; a directory that is already there is not an error.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "qv7_sfxgen: cannot create %s: %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    // Each effect depends on its own name only, so the order of work does not matter.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    // Sized before the threads start and never resized, so each worker can fill its own element
    // without a lock.
    std::vector<sfx::MasterReport> reports(chosen.size());
    auto work = [&] {
        // The atomic increment hands each index to one worker only. With 3 effects and 2 workers
        // the indices 0, 1 and 2 are rendered, and the workers stop on drawing 3 and 4.
        for (std::size_t i = next++; i < chosen.size(); i = next++) {
            const sfx::Effect& effect = *chosen[i];
            const auto image = sfx::EncodeWav(sfx::RenderEffect(effect, &reports[i]));
            const std::string path =
                (std::filesystem::path(outDir) / (sfx::FileStem(effect) + ".wav")).string();
            std::string error;
            if (!sfx::WriteFile(path, image, error)) {
                // Keeps messages from different workers apart. A failed write does not stop the
                // loop: the remaining effects are still rendered, and the flag sets the exit
                // status at the end.
                std::lock_guard<std::mutex> lock(errorLock);
                std::fprintf(stderr, "qv7_sfxgen: cannot write %s\n", error.c_str());
                failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the main thread works too: --jobs 4 adds three threads, and --jobs 1
    // adds none.
    for (unsigned t = 1; t < jobs; ++t) {
        threads.emplace_back(work);
    }
    work();
    // All workers must be done before the reports are read below, and before the locals that
    // `work` captures by reference go away.
    for (auto& thread : threads) {
        thread.join();
    }

    std::string table =
        "| effect | kind | target | gain dB | reduction / budget dB | loudest 400 ms LUFS | "
        "integrated LUFS | true peak dBTP | above 200 Hz LU | 4 kHz - 500 Hz dB | "
        "last 100 ms LU |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
    std::string figures =
        "# name\tkind\ttarget\tbudget\tgain\treduction\tloudest400\tintegrated\ttruepeak\t"
        "above200\tband500\tband4000\tlast100\tringsout\tvoice\n";
    // Goes by the order of `chosen`, not by which effect finished first, so the output is the same
    // for any number of jobs.
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        table += TableRow(*chosen[i], reports[i]);
        figures += FiguresLine(*chosen[i], reports[i]);
    }
    // Printed even if a file could not be written, so the exit status and stderr tell of a
    // failure, not the table.
    std::fputs(table.c_str(), stdout);
    if (!figuresPath.empty()) {
        std::string error;
        // Written as raw bytes, so line ends stay a single newline on every platform.
        if (!sfx::WriteFile(figuresPath, std::vector<std::uint8_t>(figures.begin(), figures.end()),
                            error)) {
            std::fprintf(stderr, "qv7_sfxgen: cannot write %s\n", error.c_str());
            failed = true;
        }
    }
    return failed ? 1 : 0;
}
