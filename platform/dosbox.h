#pragma once
// DOS programs run in DOSBox. Every drive of the stand-in that DOSBox can
// take is mounted on its host directory, so the program sees the same paths
// as Windows programs do (C:\GAMES\...). DOSBox keeps Z: for its own
// commands, so the stand-in's drive Z is not seen in DOS, and a program or
// working directory there cannot be started.
//
// DOS sees 8.3 names. A longer host name appears as DOSBox shows it: the
// first six letters without blanks, "~" and a number counted in the order in
// which the host lists the folder ("Program Files" is PROGRA~1 when it is
// the first such name listed), then at most three letters of extension.
// A folder that DOS cannot name so with certainty, or only with characters
// that DOSBox's shell reads as its own syntax ("100%", "GA;ME", "A=B", a
// real "LONGFO~1" beside the "Long Folder" that DOSBox would alias so), or
// whose path is too long for DOS, is mounted as a drive of its own for the
// start; a program file whose own name is such fails to start.
//
// A drive that is a set of disc images is mounted with DOSBox's image
// mount, every disc of the set together; DOS paths on it are worked out on
// the unpacked copy of the disc in the drive.
//
// DOSBox's settings are the root's dosbox/dosbox.conf, written on first use,
// so nothing goes into the user's home, and then the start's own settings, if
// any (dosbox_settings.h).

#include "platform/disc_images.h"
#include "platform/runners.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace win {

// DOSBox's own drive, holding its commands; it cannot be mounted over, so
// DOS programs never see the stand-in's drive of that letter.
constexpr char kDosBoxDrive = 'Z';

// DOSBox's command that mounts a set of disc images on a drive letter: CD
// images with its CD-ROM image mount (a CUE sheet as itself, so that its
// audio tracks play and the CD-ROM driver sees the label), floppy images as
// floppies. The disc in the drive comes first and the others after it in
// the set's order, so DOSBox's own disc-change key (Ctrl+F4) goes through
// the set from there. nullopt when an image's path cannot be written in a
// DOSBox command (it holds a quote or a line break).
std::optional<std::string> DosBoxImageMount(char letter, const DiscSet& discs);

// The 8.3 path under which DOS sees an existing file or directory, given by
// its full Windows path, or nullopt when DOS cannot see it on the stand-in's
// drives or its name cannot be written safely.
std::optional<std::string> DosPath(std::string_view fullWindowsPath);

// What the host runs to start a DOS program (full Windows path) with the
// argument text as written, in a working directory (full Windows path), on
// the engine given; nullopt when DOS cannot reach the program or directory
// (see above), or when the arguments hold a character the DOS shell would
// take as its own (a redirection or a pipe), with the reason in `failure`.
std::optional<HostCommand> DosBoxCommand(const std::filesystem::path& engine,
                                         const std::string& program, std::string_view argumentText,
                                         const std::string& workingDirectory, std::string& failure);

} // namespace win
