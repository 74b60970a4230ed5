// A short pattern song as data: tempo, instruments made of sound recipes, patterns of notes and the
// order they play in, read from a *.song.json file. The song loops: its end runs on into its start.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace varn {

// A feedback delay on one instrument; `steps` is the delay in pattern steps.
struct Echo {
    int steps = 0;  // 0: off
    float feedback = 0.3f;
    float mix = 0.3f;
    float lowpass = 4000.0f;  // Hz, darkens each repeat
    bool pingPong = false;    // repeats alternate left and right
};

struct SongInstrument {
    std::string name;
    SoundRecipe recipe;
    int baseNote = 60;    // MIDI note at which the recipe sounds at its own pitch (60 = C4)
    bool hold = true;     // a note's length sets every layer's gate; false: the recipe plays as written
    float gate = 0.9f;    // fraction of a note's length the gate stays open
    float gain = 1.0f;    // linear
    float pan = 0.0f;     // -1 left .. 1 right
    float reverb = 0.0f;  // how much of it goes to the song's room, 0..1
    Echo echo;
};

struct SongNote {
    int step = 0;    // from the start of its pattern
    int length = 1;  // in steps
    int note = 60;   // MIDI
    float velocity = 0.75f;
};

struct SongTrack {
    int instrument = 0;  // index into Song::instruments
    std::vector<SongNote> notes;
};

struct SongPattern {
    std::string name;
    int steps = 0;
    std::vector<SongTrack> tracks;
};

struct Song {
    std::string file;
    float tempo = 120.0f;  // beats per minute
    int stepsPerBeat = 4;
    std::vector<SongInstrument> instruments;
    std::vector<SongPattern> patterns;
    std::vector<int> order;  // pattern indices, played in turn and then from the first again
    ReverbSettings reverb;   // the room the instruments' sends go to
    float drive = 0.0f;      // soft saturation of the whole mix, which tames drum peaks (0: off)
    float peakDb = -12.0f;   // the loudest sample of the whole song is scaled to this level

    float StepSeconds() const { return 60.0f / tempo / static_cast<float>(stepsPerBeat); }
    int TotalSteps() const;
    float Length() const { return static_cast<float>(TotalSteps()) * StepSeconds(); }

    // Instrument recipes given by file name are read relative to the song's own folder.
    static Song Parse(const nlohmann::json& json, const std::string& file);
    static Song FromFile(const std::string& path);
    // A note name such as "C4", "F#3" or "Eb2" as a MIDI note; -1 if it is not one.
    static int NoteNumber(const std::string& name);
};

}  // namespace varn
