// Vocal family, kisses: "mwah" blown kisses, a cute "mua-mua-da", and smooching.
#include <algorithm>
#include <cmath>

#include "dsp/Space.h"
#include "recipes/Recipes.h"
#include "recipes/VocalKit.h"

namespace sfx {

Signal SweetKiss(Random& random) {
    // Two quick kisses and a bright "da!", the way it is said to someone dear.
    Signal out = Silence(1.5);
    Random first = random.Fork("first");
    MixInto(out, BlownKiss(330.0, 1.25, 0.36, first), 0.0);
    Random second = random.Fork("second");
    MixInto(out, BlownKiss(370.0, 1.25, 0.36, second), 0.38);

    VoiceParams voice;
    voice.tract = 1.25;
    voice.openQuotient = 0.55;
    Utterance da(voice);
    Syllable s;
    s.start = 0.01;
    s.length = 0.45;
    s.pitch = 360.0;
    s.peak = 520.0;
    s.end = 470.0;
    s.peakAt = 0.45;
    s.onset = 'e';
    s.vowel = 'a';
    s.level = 0.9;
    s.breath = 0.15;
    s.attack = 0.008;
    s.release = 0.15;
    da.Add(s);
    Random daRandom = random.Fork("da");
    Signal tail = da.Render(0.5, daRandom);
    MixAtPeak(out, tail, 0.82, 0.8 * Peak(out));
    AddReverb(out, Room{.size = 0.25, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.004});
    return out;
}

Signal ManBlownKiss(Random& random) {
    Signal out = BlownKiss(115.0, 1.0, 1.0, random);
    AddReverb(out, Room{.size = 0.25, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.004});
    return out;
}

Signal WomanBlownKiss(Random& random) {
    // A longer, sing-song "mwaah" that lifts before it falls.
    Signal out = BlownKiss(250.0, 1.18, 1.25, random);
    AddReverb(out, Room{.size = 0.3, .damping = 0.4, .wet = 0.14, .dry = 1.0, .predelay = 0.006});
    return out;
}

Signal Kisses(Random& random) {
    // Smooching: wet lip smacks at an uneven pace with soft hums between them.
    const double seconds = 2.3;
    VoiceParams voice;
    voice.tract = 1.17;
    voice.openQuotient = 0.7;
    Utterance hums(voice);
    double t = 0.01;
    double times[6];
    for (double& at : times) {
        at = t;
        Syllable m;
        m.start = t + 0.03;
        m.length = 0.14;
        m.pitch = 230.0;
        m.peak = 250.0;
        m.end = 220.0;
        m.onset = 'm';
        m.vowel = 'm';
        m.level = 0.1;
        m.attack = 0.03;
        m.release = 0.06;
        hums.Add(m);
        const double step = random.Uniform(0.26, 0.42);
        t += step;
    }
    Random humRandom = random.Fork("hums");
    Signal out = hums.Render(seconds, humRandom);
    const double humPeak = Peak(out);
    for (double at : times) {
        const double brightness = random.Uniform(0.4, 0.9);
        const double level = random.Uniform(0.7, 1.0);
        Signal smack = LipSmack(brightness, random);
        MixInto(out, smack, at, 4.0 * level * humPeak);
    }
    AddReverb(out, Room{.size = 0.2, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.003});
    return out;
}

}  // namespace sfx
