#pragma once

// Registers every figure kind beyond lines, rectangles and groups, and the
// drawing tools that make them, with the figure and tool registries. Safe to
// call any number of times from any entry point that reads or creates
// figures (the file reader, the clipboard, the program's start).
void RegisterAllFigureKinds();

// Lets pasted pictures (and dropped picture files) become picture figures;
// part of RegisterAllFigureKinds.
void RegisterPicturePaste();
