/*
 * Builds and checks a DOS entry's disc set and helps choose its images and letter. OwnDiscsOf
 * opens each image before it returns a set, so one bad image refuses the whole set, while
 * DiscImageNames goes by file names alone and opens nothing.
 */
#include "launcher/logic/entry_discs.h"

#include "platform/dosbox.h"
#include "platform/drives.h"

#include <algorithm>

namespace fs = std::filesystem;

std::optional<win::OwnDiscDrive> OwnDiscsOf(char letter, const std::vector<fs::path>& images,
                                            std::size_t inDrive, std::string& refusal) {
    if (letter == 'C' || letter == win::kDosBoxDrive) {
        refusal = std::string("a disc set cannot take ") + letter + ": (C: is the Windows drive, " +
                  win::kDosBoxDrive + ": DOSBox's own)";
        return std::nullopt;
    }
    if (images.empty() || inDrive >= images.size()) {
        refusal = "a disc set needs its images";
        return std::nullopt;
    }
    win::OwnDiscDrive drive{letter, {{}, inDrive, win::DiscKind::Cd}};
    for (const fs::path& image : images) {
        std::string failure;
        const auto disc = win::OpenedDisc::Open(image, failure);
        if (!disc) {
            refusal = failure;
            return std::nullopt;
        }
        // The first image sets the kind, replacing the Cd that the set starts with; later ones
        // must match it.
        if (!drive.discs.images.empty() && disc->kind() != drive.discs.kind) {
            refusal = "the disc image " + image.string() +
                      " is not of the set's kind: a set holds CD images or floppy images, not both";
            return std::nullopt;
        }
        drive.discs.kind = disc->kind();
        // Stored absolute, because EntrySettings drops an image line with a relative path when it
        // loads.
        drive.discs.images.push_back(fs::absolute(image).lexically_normal());
    }
    return drive;
}

std::vector<std::string> DiscImageNames(const std::vector<std::string>& fileNames) {
    std::vector<std::string> cds;
    std::vector<std::string> floppies;
    for (const std::string& name : fileNames)
        if (const auto kind = win::DiscKindOfName(name))
            (*kind == win::DiscKind::Cd ? cds : floppies).push_back(name);
    std::vector<std::string>& images = cds.empty() ? floppies : cds;
    // Byte order, not number order: "cd10.iso" comes before "cd2.iso".
    std::ranges::sort(images);
    return images;
}

std::optional<char> FreeDriveLetter(const std::vector<char>& taken) {
    // With D: in the drives file and E: in taken, the answer is F: if no drive holds it; the loop
    // stops short of DOSBox's own letter.
    for (char letter = 'D'; letter < win::kDosBoxDrive; ++letter)
        if (!win::FindDrive(letter) && std::ranges::find(taken, letter) == taken.end())
            return letter;
    return std::nullopt;
}
