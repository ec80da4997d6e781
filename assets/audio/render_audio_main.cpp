// render-audio: writes every generated sound and song as a WAV file, for ears, and prints the
// measurements that stand in for them.
//   render-audio OUT_DIR [--stems] [NAME...]
// Names pick sounds or songs (all when none); --stems also writes each song track alone, to judge
// the balance of the mix.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/audio/clip_analysis.h"
#include "assets/audio/master_bus.h"
#include "assets/audio/music_library.h"
#include "assets/audio/sound_library.h"

namespace {

// WAV fields are little-endian, so the low byte goes out first whatever the host's byte order:
// 0x1234 is written as 34 12. Put32 relies on this by sending its low half first.
void Put16(std::ofstream& out, uint16_t v) {
    out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// 16-bit PCM: every player opens it.
bool WriteWav(const std::filesystem::path& path, const ts::AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint32_t channels = static_cast<uint32_t>(clip.channels());
    const uint32_t bytes = static_cast<uint32_t>(clip.data().size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 for the fmt chunk, 8 for
    // the data header, then the samples.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(clip.sampleRate()));
    // Bytes per second, then bytes per frame below: 32000 Hz in stereo gives 128000 and 4.
    Put32(out, static_cast<uint32_t>(clip.sampleRate()) * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (float s : clip.data()) {
        // Clamped first because converting a float outside the int16_t range is undefined. 1.5
        // becomes 32767 and -1.5 becomes -32767; the cast to uint16_t keeps the two's complement
        // bits.
        const float c = s > 1.f ? 1.f : (s < -1.f ? -1.f : s);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(c * 32767.f)));
    }
    return static_cast<bool>(out);
}

// An exact, case-sensitive match, spaces included, so a name of several words has to arrive as one
// quoted argument; the underscored form that FileName makes does not match.
bool Wanted(const std::vector<std::string>& names, std::string_view name) {
    if (names.empty()) return true;
    for (const auto& n : names)
        if (n == name) return true;
    return false;
}

std::string FileName(std::string_view name) {
    std::string file;
    for (char ch : name) file += (ch == ' ' ? '_' : ch);
    return file + ".wav";
}

void Report(const ts::AudioClip& clip, double ms) {
    const ts::Levels l = ts::MeasureLevels(clip);
    size_t bent = 0;
    // Counts single samples, not frames, to match the data().size() divisor below: 64 samples past
    // the knee out of 64000 print as 0.1000%.
    for (float s : clip.data()) bent += std::fabs(s) > ts::MasterBus::kKnee;
    std::printf(
        "%-18s %6.2fs %dch %5dHz  peak %6.1f dB  rms %6.1f dB  dc %+.5f  centroid %6.0f Hz  "
        "bass %4.1f%%  bent %.4f%%  %7.1f ms\n",
        clip.name.c_str(), clip.length(), clip.channels(), clip.sampleRate(), ts::Decibels(l.peak),
        ts::Decibels(l.rms), l.dc, ts::SpectralCentroid(clip), 100.f * ts::BandShare(clip, 30.f, 200.f),
        100.0 * static_cast<double>(bent) / static_cast<double>(clip.data().size()), ms);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: render-audio OUT_DIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    // The error_code overload reports instead of throwing, and a directory that already exists is
    // no error, so repeated runs can share OUT_DIR.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "render-audio: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    std::vector<std::string> names;
    bool stems = false;
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--stems")
            stems = true;
        else
            names.emplace_back(argv[i]);
    }
    int failures = 0;
    // A failed write is counted rather than ending the run, so the remaining clips are still
    // rendered and measured; the count decides the exit code.
    auto save = [&](const ts::AudioClip& clip) {
        if (!WriteWav(dir / FileName(clip.name), clip)) {
            std::fprintf(stderr, "render-audio: cannot write %s\n", (dir / FileName(clip.name)).c_str());
            ++failures;
        }
    };

    for (const ts::SoundInfo& info : ts::AllSounds()) {
        if (!Wanted(names, info.name)) continue;
        const auto start = std::chrono::steady_clock::now();
        auto clip = ts::MakeSound(info.id);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        Report(*clip, ms);
        if (info.loop) {
            // When a loop repeats, its last sample runs straight into its first. A jump well above
            // the typical step inside the clip would be heard as a click.
            const ts::Seam seam = ts::MeasureSeam(*clip);
            std::printf("    loop seam step %.4f (99.9%% of steps inside are below %.4f)\n", seam.jump,
                        seam.typical);
        }
        save(*clip);
    }

    for (auto list : {ts::TuningSongs(), ts::RaceSongs()})
        for (const ts::SongEntry& entry : list) {
            if (!Wanted(names, entry.name)) continue;
            const auto start = std::chrono::steady_clock::now();
            auto renderer = ts::MakeSongRenderer(entry.name);
            renderer->RenderAll();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const ts::AudioClip& clip = *renderer->clip();
            Report(clip, ms);
            const auto& sections = renderer->song().sections;
            for (size_t i = 0; i < sections.size(); ++i) {
                const int first = renderer->FrameOfBeat(sections[i].beat);
                // A section ends where the next begins, so sections must be in beat order; the
                // last runs to totalFrames and takes in the tail. MeasureLevels gets a frame
                // count, hence last - first.
                const int last = i + 1 < sections.size() ? renderer->FrameOfBeat(sections[i + 1].beat)
                                                         : renderer->totalFrames();
                const ts::Levels l = ts::MeasureLevels(clip, first, last - first);
                std::printf("    %-10s at %5.1fs  peak %6.1f dB  rms %6.1f dB\n", sections[i].name.c_str(),
                            static_cast<double>(first) / clip.sampleRate(), ts::Decibels(l.peak),
                            ts::Decibels(l.rms));
            }
            save(clip);
            if (!stems) continue;
            const size_t tracks = renderer->song().tracks.size();
            for (size_t t = 0; t < tracks; ++t) {
                // Composed afresh for each stem, because the gains are changed and the song is
                // then moved into its renderer. compose() has to yield the same tracks every time
                // for these indexes to hold.
                ts::Song solo = entry.compose();
                // Muted tracks stay in the list since each NoteEvent names its track by index;
                // erasing one would send notes to the wrong instrument.
                for (size_t j = 0; j < tracks; ++j)
                    if (j != t) solo.tracks[j].gain = 0.f;
                solo.name += " - " + solo.tracks[t].name;
                ts::SongRenderer stem(std::move(solo));
                stem.RenderAll();
                const ts::Levels l = ts::MeasureLevels(*stem.clip());
                std::printf("    stem %-10s peak %6.1f dB  rms %6.1f dB  centroid %6.0f Hz\n",
                            stem.song().tracks[t].name.c_str(), ts::Decibels(l.peak), ts::Decibels(l.rms),
                            ts::SpectralCentroid(*stem.clip()));
                save(*stem.clip());
            }
        }
    return failures == 0 ? 0 : 1;
}
