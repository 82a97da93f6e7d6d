// qv7_sfxgen: writes the built-in effects as NAME.wav files (upper-case resource names).
//
//   qv7_sfxgen [--jobs N] OUTDIR [NAME...]   every effect, or only the NAMEs given
//   qv7_sfxgen --list                        the resource names, one a line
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

#include "dsp/Wav.h"
#include "recipes/Catalog.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: qv7_sfxgen [--jobs N] OUTDIR [NAME...]\n"
                 "       qv7_sfxgen --list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    unsigned jobs = 1;
    std::string outDir;
    std::vector<const sfx::Effect*> chosen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--list") {
            for (const auto& effect : sfx::Catalog()) {
                std::printf("%s\n", effect.name);
            }
            return 0;
        }
        if (args[i] == "--jobs") {
            if (i + 1 == args.size()) {
                return Usage();
            }
            const int n = std::atoi(std::string(args[++i]).c_str());
            if (n < 1 || n > 64) {
                std::fprintf(stderr, "qv7_sfxgen: --jobs takes 1 to 64\n");
                return 2;
            }
            jobs = static_cast<unsigned>(n);
        } else if (outDir.empty()) {
            outDir = std::string(args[i]);
        } else {
            const sfx::Effect* effect = sfx::FindEffect(args[i]);
            if (!effect) {
                std::fprintf(stderr, "qv7_sfxgen: no effect is named \"%.*s\" (see --list)\n",
                             static_cast<int>(args[i].size()), args[i].data());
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
            chosen.push_back(&effect);
        }
    }
    std::error_code ec;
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
    auto work = [&] {
        for (std::size_t i = next++; i < chosen.size(); i = next++) {
            const sfx::Effect& effect = *chosen[i];
            const auto image = sfx::EncodeWav(sfx::RenderEffect(effect));
            const std::string path =
                (std::filesystem::path(outDir) / (sfx::FileStem(effect) + ".wav")).string();
            std::string error;
            if (!sfx::WriteFile(path, image, error)) {
                std::lock_guard<std::mutex> lock(errorLock);
                std::fprintf(stderr, "qv7_sfxgen: cannot write %s\n", error.c_str());
                failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < jobs; ++t) {
        threads.emplace_back(work);
    }
    work();
    for (auto& thread : threads) {
        thread.join();
    }
    return failed ? 1 : 0;
}
