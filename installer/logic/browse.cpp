/*
 * Small string rules that turn field text and picker answers into a drive or a destination.
 */
#include "installer/logic/browse.h"

std::string PreselectedDrive(std::string_view field) {
    return field.empty() ? std::string("c") : std::string(field.substr(0, 1));
}

bool PickerSelected(std::string_view answer) {
    return answer == PickerSelectAnswer;
}

std::string DestinationInFolder(std::string_view folder, std::string_view line0) {
    if (!folder.empty() && folder.back() == '\\')
        folder.remove_suffix(1);
    return std::string(folder) + std::string(line0);
}
