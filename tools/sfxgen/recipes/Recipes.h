// One recipe per built-in effect, grouped by family (one file per family or part of one).
// Each takes the effect's own random stream and returns the unmastered signal.
#pragma once

#include "dsp/Random.h"
#include "dsp/Signal.h"

namespace sfx {

// Crowd.cpp
Signal CheersAndScreams(Random& random);
Signal CheeringApplause(Random& random);
Signal SlightApplause(Random& random);
Signal LittleLaughter(Random& random);
Signal BurstingLaughter(Random& random);
Signal DisappointedAww(Random& random);

// VocalLaugh.cpp
Signal EvilLaugh(Random& random);
Signal SinisterSnicker(Random& random);
Signal SillyGiggle(Random& random);
Signal BabyLaughter(Random& random);
Signal HappyBaby(Random& random);

// VocalCry.cpp
Signal BoyCrying(Random& random);
Signal GirlCrying(Random& random);
Signal WomanCrying(Random& random);
Signal BabyCrying(Random& random);

// VocalBody.cpp
Signal Burp(Random& random);
// Each sigh is set to 0.3 of the output's peak so far, so the in-breath has to be mixed first.
Signal Snore(Random& random);
// The teeth clicks are added after the voice has been made to tremble, so the 28 Hz and 7.5 Hz
// shaking does not touch them.
Signal Shivering(Random& random);
// One draw per cough scales its length and its pitch together, by 0.9 to 1.1.
Signal Cough(Random& random);

// VocalKiss.cpp
Signal SweetKiss(Random& random);
Signal ManBlownKiss(Random& random);
Signal WomanBlownKiss(Random& random);
Signal Kisses(Random& random);

// AnimalBirds.cpp
Signal Crickets(Random& random);
Signal Crows(Random& random);
Signal HenClucking(Random& random);
Signal BirdChirps(Random& random);

// AnimalMammals.cpp
Signal FunnyDogBarks(Random& random);
Signal WolfHowl(Random& random);
Signal CowMoo(Random& random);
Signal PigOink(Random& random);

// Alarm.cpp
Signal Ambulance(Random& random);
Signal PoliceCar(Random& random);
Signal Siren(Random& random);
Signal BurglarAlarm(Random& random);
Signal PhoneRing(Random& random);

// Impact.cpp
Signal MachineGun(Random& random);
Signal Pistol(Random& random);
Signal Shotgun(Random& random);
Signal Punch(Random& random);
Signal WhipCrack(Random& random);
Signal CartoonSlip(Random& random);

// Engine.cpp
Signal CarEngine(Random& random);
Signal Motorcycle(Random& random);

// Weather.cpp
Signal Thunder(Random& random);

// MusicJingles.cpp
Signal EntranceFanfare(Random& random);
// The riser is assigned into the output, not added, so it must be written before the drums and
// brass, or it would erase them up to 2.3 s.
Signal IntroStinger(Random& random);
// The sagging voice enters with the last notes at beat 4, about 1.82 s in, holds its pitch for
// half a second, then falls half an octave per second.
Signal GameOver(Random& random);
// The melody is played twice, the chip voice 26 dB under the glockenspiel; the 22 wood-block ticks
// fall on half beats from 0.5 to 11.
Signal CartoonJingle(Random& random);

// MusicBeds.cpp
Signal CheerfulBed(Random& random);
Signal TenseBed(Random& random);

// MusicComic.cpp
Signal SadTrombone(Random& random);
Signal Rimshot(Random& random);
Signal SpringBoing(Random& random);
Signal ClownHorn(Random& random);
Signal DrumRoll(Random& random);

// Household.cpp
Signal LightOff(Random& random);
Signal LightOn(Random& random);
Signal TeethBrushing(Random& random);
Signal Typing(Random& random);
Signal DoorKnock(Random& random);

}  // namespace sfx
