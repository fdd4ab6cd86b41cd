/*
 * Makes disc images for tests by writing the given files to a folder and passing them to xorriso
 * or mtools, and makes CUE/BIN pairs by wrapping the sectors of a finished ISO image. MakeIso and
 * MakeFloppy share the step that writes the files out and the one that runs a tool. MakeCueBin
 * starts no tool but needs an ISO made before it. A failing tool is recorded as a test failure and
 * the caller carries on, so tests ask DiscToolsMissing first.
 */
#include "tests/discs/made_images.h"

#include "tests/support/temp_root.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSector = 2048;
// A whole CD sector: 12 bytes of sync, 4 of header, 2048 of user data and 288 more in mode 1.
constexpr std::size_t kRawSector = 2352;

// ASSERT returns from this helper alone; the functions calling it go on after a failure.
void Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Joins the error output to the normal output, so the failure message below shows both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Also false when the program could not be started, not just after 60 seconds.
    ASSERT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAll().toStdString();
}

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The files written out below a new folder beside the image.
fs::path WrittenOut(const fs::path& image, const DiscFiles& files) {
    // The suffix follows the full file name, disc1.iso.files, so images that differ only in
    // extension keep separate folders.
    const fs::path folder = image.parent_path() / (image.filename().string() + ".files");
    // Files left from an earlier image of the same name would otherwise end up in the new one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [path, bytes] : files)
        TempRoot::writeFile(folder / path, bytes);
    return folder;
}

// Two decimal digits, one in each half of the byte: 42 becomes 0x42. Holds for 0 to 99.
unsigned char Bcd(std::size_t n) {
    return static_cast<unsigned char>((n / 10) << 4 | (n % 10));
}

// A raw data sector: sync, address (the 2 s lead-in counted), mode, then
// the user data; error correction bytes are left zero, as nothing here
// checks them.
std::string RawSector(std::size_t number, BinMode mode, std::string_view data) {
    std::string raw(kRawSector, '\0');
    raw[0] = raw[11] = 0;
    for (int i = 1; i <= 10; ++i)
        raw[i] = static_cast<char>(0xFF);
    // 150 frames are 2 seconds at 75 a second: sector 0 gets the address 00:02:00, sector 4350
    // gets 01:00:00.
    const std::size_t frame = number + 150;
    raw[12] = static_cast<char>(Bcd(frame / 75 / 60));
    raw[13] = static_cast<char>(Bcd(frame / 75 % 60));
    raw[14] = static_cast<char>(Bcd(frame % 75));
    if (mode == BinMode::Mode1Raw) {
        raw[15] = 1;
        // The data must be exactly 2048 bytes long; a shorter piece would shrink the sector and
        // shift those after it.
        raw.replace(16, kSector, data);
    } else {
        raw[15] = 2;
        // The 8-byte subheader at 16 holds the same four bytes twice, so the flag is set in both
        // copies and the user data starts at 24.
        raw[18] = raw[22] = 0x08; // form 1, data
        raw.replace(24, kSector, data);
    }
    return raw;
}

} // namespace

std::string DiscToolsMissing() {
    for (const char* tool : {"xorriso", "mformat", "mcopy", "mmd"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return std::string(tool) + " is not installed (packages xorriso and mtools)";
    return {};
}

void MakeIso(const fs::path& image, const std::string& label, const DiscFiles& files, bool joliet) {
    const fs::path folder = WrittenOut(image, files);
    QStringList arguments = {"-as", "mkisofs", "-quiet", "-V", QString::fromStdString(label)};
    if (joliet)
        arguments << "-J";
    arguments << "-o" << Q(image) << Q(folder);
    Run("xorriso", arguments);
}

void MakeFloppy(const fs::path& image, const std::string& label, const DiscFiles& files) {
    // Needed here because mformat creates the image before WrittenOut makes any folder.
    fs::create_directories(image.parent_path());
    fs::remove(image);
    Run("mformat", {"-C", "-f", "1440", "-v", QString::fromStdString(label), "-i", Q(image), "::"});
    const fs::path folder = WrittenOut(image, files);
    for (const auto& [path, bytes] : files) {
        fs::path made;
        // Makes the parents from the top down: for A/B/F.TXT first ::/A, then ::/A/B.
        for (const fs::path& part : fs::path(path).parent_path()) {
            made /= part;
            // The exit code is not looked at, as a second file in the same folder asks for a
            // folder that already exists.
            QProcess::execute("mmd", {"-D", "s", "-i", Q(image), "::/" + Q(made)});
        }
        Run("mcopy", {"-i", Q(image), Q(folder / path), "::/" + QString::fromStdString(path)});
    }
}

fs::path MakeCueBin(const fs::path& iso, const fs::path& folder, const std::string& name,
                    BinMode mode, std::size_t audioFrames) {
    const std::string sectors = TempRoot::readFile(iso);
    std::string bin;
    if (mode == BinMode::Mode1Cooked) {
        bin = sectors;
    } else {
        for (std::size_t at = 0, n = 0; at < sectors.size(); at += kSector, ++n)
            bin += RawSector(n, mode, std::string_view(sectors).substr(at, kSector));
    }
    const std::size_t rawSize = mode == BinMode::Mode1Cooked ? kSector : kRawSector;
    const std::size_t dataFrames = bin.size() / rawSize;
    std::string cue = "FILE \"" + name + ".bin\" BINARY\r\n  TRACK 01 ";
    cue += mode == BinMode::Mode1Cooked ? "MODE1/2048"
           : mode == BinMode::Mode1Raw  ? "MODE1/2352"
                                        : "MODE2/2352";
    cue += "\r\n    INDEX 01 00:00:00\r\n";
    if (audioFrames > 0) {
        // Audio frames are always 2352 bytes; a cooked data track before
        // them ends on a frame of its own size, so the audio is put in a
        // file of its own then.
        std::string audio;
        // A fixed pattern, 0, 7, 14 and so on, repeating every 256 bytes, so the audio is the same
        // in each run.
        for (std::size_t i = 0; i < audioFrames * kRawSector; ++i)
            audio += static_cast<char>((i * 7) & 0xFF);
        // The audio follows the data in the BIN, so its index is the number of data frames: 400
        // frames give 00:05:25. Index times count from the start of the file, without the 150
        // frames of the sector addresses.
        const std::size_t start = dataFrames;
        char index[64];
        std::snprintf(index, sizeof index, "%02zu:%02zu:%02zu", start / 75 / 60, start / 75 % 60,
                      start % 75);
        if (mode == BinMode::Mode1Cooked) {
            TempRoot::writeFile(folder / (name + "-audio.bin"), audio);
            cue += "FILE \"" + name +
                   "-audio.bin\" BINARY\r\n  TRACK 02 AUDIO\r\n    INDEX 01 "
                   "00:00:00\r\n";
        } else {
            bin += audio;
            // PREGAP stands for silence that is not stored in the BIN, so it does not move the
            // index.
            cue += "  TRACK 02 AUDIO\r\n    PREGAP 00:02:00\r\n    INDEX 01 " + std::string(index) +
                   "\r\n";
        }
    }
    TempRoot::writeFile(folder / (name + ".bin"), bin);
    TempRoot::writeFile(folder / (name + ".cue"), cue);
    return folder / (name + ".cue");
}

std::string FileChecksum(const fs::path& file) {
    return QCryptographicHash::hash(QByteArray::fromStdString(TempRoot::readFile(file)),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}
