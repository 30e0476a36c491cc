#pragma once

// Registers every figure kind beyond lines, rectangles and groups, and the
// drawing tools that make them, with the figure and tool registries. Safe to
// call any number of times from any entry point that reads or creates
// figures (the file reader, the clipboard, the program's start). Also wires
// the audio-CD reading: the FreeDB cache file of the user's data folder and
// the rich-text dialog's CD button.
void RegisterAllFigureKinds();

// Lets pasted pictures (and dropped picture files) become picture figures;
// part of RegisterAllFigureKinds.
void RegisterPicturePaste();
