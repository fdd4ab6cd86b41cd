#include "platform/cue_sheet.h"

#include <algorithm>
#include <cctype>

namespace win {
namespace {

constexpr std::uint64_t kFramesPerSecond = 75;

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The words of a line; a quoted word may hold blanks. False on an unclosed
// quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        if (line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos)
                return false;
            words.emplace_back(line.substr(at + 1, close - at - 1));
            at = close + 1;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return true;
}

std::optional<unsigned> SmallNumber(std::string_view text) {
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    unsigned n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n;
}

// mm:ss:ff as frames.
std::optional<std::uint64_t> Frames(std::string_view text) {
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto minutes = SmallNumber(text.substr(0, first));
    const auto seconds = SmallNumber(text.substr(first + 1, second - first - 1));
    const auto frames = SmallNumber(text.substr(second + 1));
    if (!minutes || !seconds || !frames || *seconds >= 60 || *frames >= kFramesPerSecond)
        return std::nullopt;
    return (std::uint64_t(*minutes) * 60 + *seconds) * kFramesPerSecond + *frames;
}

std::optional<TrackMode> ModeNamed(const std::string& name) {
    if (name == "MODE1/2048")
        return TrackMode::Mode1Cooked;
    if (name == "MODE1/2352")
        return TrackMode::Mode1Raw;
    if (name == "MODE2/2352")
        return TrackMode::Mode2Raw;
    if (name == "AUDIO")
        return TrackMode::Audio;
    return std::nullopt;
}

bool IsBareFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

CueReading Refused(std::string why) {
    return {{}, std::move(why)};
}

} // namespace

std::uint32_t RawSectorSize(TrackMode mode) {
    switch (mode) {
    case TrackMode::Mode1Cooked:
        return 2048;
    case TrackMode::Mode1Raw:
    case TrackMode::Mode2Raw:
    case TrackMode::Audio:
        return 2352;
    }
    return 2352;
}

CueReading ReadCueSheet(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return Refused("it is not a CUE sheet");
    CueReading reading;
    std::string file;
    bool indexed = true; // the track before has its INDEX 01
    for (std::size_t start = 0; start < text.size();) {
        std::size_t stop = std::min(text.find_first_of("\r\n", start), text.size());
        std::vector<std::string> words;
        if (!SplitWords(text.substr(start, stop - start), words))
            return Refused("a line of the CUE sheet has an unclosed quote");
        start = stop + 1;
        if (words.empty())
            continue;
        const std::string command = Upper(words[0]);
        if (command == "FILE") {
            if (words.size() != 3)
                return Refused("a FILE line of the CUE sheet is damaged");
            if (!IsBareFileName(words[1]))
                return Refused("its FILE line names \"" + words[1] +
                               "\", which is not a file beside the sheet");
            file = words[1];
        } else if (command == "TRACK") {
            const auto number = words.size() == 3 ? SmallNumber(words[1]) : std::nullopt;
            const auto mode = words.size() == 3 ? ModeNamed(Upper(words[2])) : std::nullopt;
            if (!number || *number < 1 || *number > 99 || !mode)
                return Refused("a TRACK line of the CUE sheet is damaged or of a kind not read");
            if (file.empty() || !indexed ||
                (!reading.tracks.empty() && int(*number) <= reading.tracks.back().number))
                return Refused("its tracks are out of order or without a FILE");
            reading.tracks.push_back({int(*number), file, *mode, 0});
            indexed = false;
        } else if (command == "INDEX") {
            const auto number = words.size() == 3 ? SmallNumber(words[1]) : std::nullopt;
            const auto frames = words.size() == 3 ? Frames(words[2]) : std::nullopt;
            if (!number || !frames || reading.tracks.empty())
                return Refused("an INDEX line of the CUE sheet is damaged");
            if (*number == 1) {
                reading.tracks.back().startFrame = *frames;
                indexed = true;
            }
        }
        // Titles, performers, pre-gaps and the like change nothing read here.
    }
    if (reading.tracks.empty())
        return Refused("it is not a CUE sheet: it names no track");
    if (!indexed)
        return Refused("its last track has no INDEX 01");
    return reading;
}

std::uint64_t DataTrackFrames(const std::vector<CueTrack>& tracks, std::size_t track,
                              std::uint64_t fileSize) {
    const CueTrack& data = tracks[track];
    const std::uint64_t rawSize = RawSectorSize(data.mode);
    const std::uint64_t start = data.startFrame * rawSize;
    std::uint64_t end = start > fileSize ? start : fileSize;
    if (track + 1 < tracks.size() && tracks[track + 1].file == data.file)
        end = std::min(end, std::max(start, tracks[track + 1].startFrame * rawSize));
    return (end - start) / rawSize;
}

DataTrackBytes::DataTrackBytes(const VolumeBytes& raw, TrackMode mode, std::uint64_t startFrame,
                               std::uint64_t frames)
    : raw_(raw), rawSize_(RawSectorSize(mode)), start_(startFrame * RawSectorSize(mode)),
      frames_(frames) {
    switch (mode) {
    case TrackMode::Mode1Cooked:
    case TrackMode::Audio:
        header_ = 0;
        break;
    case TrackMode::Mode1Raw:
        header_ = 16; // sync and header
        break;
    case TrackMode::Mode2Raw:
        header_ = 24; // sync, header and the form 1 sub-header
        break;
    }
}

bool DataTrackBytes::Read(std::uint64_t offset, char* out, std::size_t length) const {
    if (offset > size() || length > size() - offset)
        return false;
    while (length > 0) {
        const std::uint64_t sector = offset / kSector;
        const std::uint64_t within = offset % kSector;
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(kSector - within, length));
        if (!raw_.Read(start_ + sector * rawSize_ + header_ + within, out, piece))
            return false;
        out += piece;
        offset += piece;
        length -= piece;
    }
    return true;
}

bool DataTrackBytes::HasSync() const {
    if (header_ == 0)
        return true;
    static constexpr unsigned char kSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    unsigned char sync[12];
    return raw_.Read(start_, reinterpret_cast<char*>(sync), sizeof sync) &&
           std::equal(std::begin(sync), std::end(sync), std::begin(kSync));
}

} // namespace win
