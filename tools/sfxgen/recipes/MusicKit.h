// Instruments and a little sequencer for the music recipes: brass, chip-tune voices, plucked
// and struck tones, pads, and a drum kit. Every instrument returns one note, starting at once.
#pragma once

#include <vector>

#include "dsp/Random.h"
#include "dsp/Signal.h"

namespace sfx {

struct Note {
    double beat;   // start, in beats from the start of the phrase
    double beats;  // length
    double midi;   // pitch (69 = A4)
    double velocity = 1.0;
};

using Instrument = Signal (*)(double hz, double seconds, double velocity, Random& random);

// Renders `notes` with `instrument` at `bpm` into `out` from `startSeconds` on, the part `db`
// decibels from a note of full velocity.
void Play(Signal& out, double bpm, double startSeconds, const std::vector<Note>& notes,
          Instrument instrument, double db, Random& random);

// Pitched instruments: each note's peak is its velocity (a layer at peak 1 when played
// fully), whatever the timbre the velocity also gives it.
Signal Brass(double hz, double seconds, double velocity, Random& random);
Signal ChipLead(double hz, double seconds, double velocity, Random& random);
Signal ChipBass(double hz, double seconds, double velocity, Random& random);
Signal PluckedString(double hz, double seconds, double velocity, Random& random);
Signal Marimba(double hz, double seconds, double velocity, Random& random);
Signal Glockenspiel(double hz, double seconds, double velocity, Random& random);
Signal BassPluck(double hz, double seconds, double velocity, Random& random);
Signal StringPad(double hz, double seconds, double velocity, Random& random);
Signal Pizzicato(double hz, double seconds, double velocity, Random& random);
Signal Timpani(double hz, double seconds, double velocity, Random& random);

// Drums: `velocity` 0..1, and the peak of each stroke is its velocity (a layer at peak 1 when
// struck fully), so that recipes mix drums in dB.
Signal Kick(double velocity, Random& random);
// A membrane's modes struck by a stick, the wires under it rattling and buzzing back against
// the head; `rim` 0..1 adds the crack of the stick catching the rim (a rimshot).
Signal Snare(double velocity, Random& random, double rim = 0.0);
Signal HiHat(double velocity, bool open, Random& random);
Signal Crash(double velocity, Random& random);
Signal Tom(double hz, double velocity, Random& random);
Signal WoodBlock(double hz, double velocity, Random& random);
Signal Shaker(double velocity, Random& random);
Signal HandClap(double velocity, Random& random);

double BeatSeconds(double bpm);

}  // namespace sfx
