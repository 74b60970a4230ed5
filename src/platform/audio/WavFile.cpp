/*
 * Writes a RIFF/WAVE header followed by the clip's samples as 16-bit stereo. Numbers go out byte
 * by byte, low byte first, so the file does not depend on the machine's byte order.
 */
#include "platform/audio/WavFile.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace varn {

namespace {
void Put32(std::ofstream& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
    const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}
}  // namespace

void WavFile::Write(const AudioClip& clip, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error(path + ": cannot write the file");
    const std::vector<int16_t> samples = clip.ToStereoInt16();
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts everything after this field: 4 bytes of WAVE, 24 of format chunk and 8 of data
    // header, then the samples. Ten frames give 40 + 36 = 76.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 2);
    Put32(out, AudioClip::kSampleRate);
    Put32(out, AudioClip::kSampleRate * 4);
    Put16(out, 4);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    // Stream errors persist, so one check covers the writes above.
    if (!out) throw std::runtime_error(path + ": writing failed");
}

}  // namespace varn
