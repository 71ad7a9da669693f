// Signs that a plant, soil or climate file was cut short that its reader passes over: the last
// line without a line end, a last data line without its value. The console programs read such
// files as they always have; the command line, the maps and `tav check` report these notes.
#pragma once

#include <string>
#include <vector>

#include "tav/engine/climate_input.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/soil.h"

namespace tav {

struct CutShortNote {
    std::string path;
    long line = 0;  // from 1
    std::string text;
};

// The notes of a file as read (none for a file whose read failed: that failure is reported).
std::vector<CutShortNote> CutShortNotes(const ParsedPlant& plant);
std::vector<CutShortNote> CutShortNotes(const ParsedSoil& soil);
std::vector<CutShortNote> CutShortNotes(const ClimateInput& climate);

// "PATH:LINE: text".
std::string NoteText(const CutShortNote& note);

}  // namespace tav
