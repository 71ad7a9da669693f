/*
 * Turns marks the parsers left in their results into notes for the user, without opening the files
 * again. Plant and soil files can give two notes, the missing value first and the mid-line ending
 * second; a climate file is checked for the ending only.
 */
#include "tav/engine/cut_short.h"

namespace tav {

namespace {

constexpr const char* kMidLine =
    "the file ends in mid-line (its last line has no line end): it may be cut short";

void AddMidLine(std::vector<CutShortNote>& notes, const std::string& path, bool midLine,
                long lines) {
    // The line count serves as the line number, so the note points at the file's last line.
    if (midLine) notes.push_back({path, lines, kMidLine});
}

}  // namespace

std::vector<CutShortNote> CutShortNotes(const ParsedPlant& plant) {
    std::vector<CutShortNote> notes;
    if (plant.error) return notes;
    // Zero means that no such line was found, as real line numbers start from 1.
    if (plant.emptyLastDataLine > 0)
        notes.push_back({plant.path, plant.emptyLastDataLine,
                         "the last data line of the last relationship block holds no value: the "
                         "file may be cut short"});
    AddMidLine(notes, plant.path, plant.endsInMidLine, plant.lineCount);
    return notes;
}

std::vector<CutShortNote> CutShortNotes(const ParsedSoil& soil) {
    std::vector<CutShortNote> notes;
    if (soil.error) return notes;
    if (soil.emptyLastDataLine > 0)
        notes.push_back({soil.path, soil.emptyLastDataLine,
                         "the last data line (item " + std::to_string(soil.emptyLastDataItem) +
                             ") holds no value in columns 60 to 64: the file may be cut short"});
    AddMidLine(notes, soil.path, soil.endsInMidLine, soil.lineCount);
    return notes;
}

std::vector<CutShortNote> CutShortNotes(const ClimateInput& climate) {
    std::vector<CutShortNote> notes;
    AddMidLine(notes, climate.path, climate.endsInMidLine, climate.lineCount);
    return notes;
}

std::string NoteText(const CutShortNote& note) {
    return note.path + ":" + std::to_string(note.line) + ": " + note.text;
}

}  // namespace tav
