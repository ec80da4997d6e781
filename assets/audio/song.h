#pragma once
// A song as the renderer reads it: tracks (an instrument and its place in the mix), the notes,
// the section marks, and the room. Composers write these; SongRenderer turns them into sound.

#include <string>
#include <utility>
#include <vector>

#include "assets/audio/instrument.h"
#include "assets/audio/reverb.h"
#include "assets/audio/stereo_delay.h"

namespace ts {

struct NoteEvent {
    double beat = 0.0;     // when it is played (feel already applied), in beats from the start
    double length = 0.25;  // beats the key is held
    float pitch = 60.f;    // MIDI note number; drums play their sample faster above 60
    float velocity = 0.8f;
    float tone = 1.f;  // scales the voice's filter cutoff
    int track = 0;
    bool glide = false;  // mono tracks: slide from the sounding note instead of restriking
};

struct Track {
    std::string name;
    Instrument instrument;
    int polyphony = 4;
    bool mono = false;  // one voice; a note that overlaps the last one takes it over legato
    float gain = 0.5f;
    float pan = 0.f;     // -1 left .. 1 right
    float spread = 0.f;  // successive voices alternate this far either side of pan
    float reverb = 0.f;  // send levels
    float delay = 0.f;
    float duck = 0.f;           // 0..1: how far the kick pushes this track down (pumping)
    bool ducks_others = false;  // its notes drive the pumping (the kick)
    int choke = -1;             // tracks sharing a group cut each other off (closed and open hat)
    float lowpass = 0.f;        // track EQ in Hz; 0: off
    float highpass = 0.f;
};

struct SongSection {
    std::string name;
    double beat = 0.0;
};

struct Song {
    std::string name;
    float bpm = 100.f;
    int sample_rate = 32000;
    std::vector<Track> tracks;
    std::vector<NoteEvent> notes;
    std::vector<SongSection> sections;
    double beats = 0.0;  // length of the written music; the tail follows it
    float tail = 3.f;    // seconds for the last notes and the room to ring out
    float gain = 1.f;    // master level before the bus compressor
    ReverbShape reverb;
    DelayShape delay;
    float lowpass = 0.f;  // master: a darker, worn sound; 0: open

    double SecondsPerBeat() const { return 60.0 / bpm; }
    // Adds a track; returns its index for notes to name.
    int AddTrack(Track track) {
        tracks.push_back(std::move(track));
        return static_cast<int>(tracks.size()) - 1;
    }
};

}  // namespace ts
