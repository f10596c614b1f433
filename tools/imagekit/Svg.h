// SVG sources to pictures: runs Debian's rsvg-convert (librsvg2-bin) without a
// shell. The SVG's width and height attributes give the pixel size, since one
// design point is one pixel of the packaged picture.
#pragma once

#include <string>
#include <vector>

#include "imagekit/Image.h"

namespace imagekit {

// Rasterizes one SVG file into a picture; false with a message on failure
// (missing rsvg-convert, malformed SVG, unreadable output).
bool rasterizeSvg(const std::string& svgPath, Image& out, std::string& error);

// Runs a program with arguments (no shell) and waits; returns its exit status,
// or -1 when it could not be started.
int runProgram(const std::vector<std::string>& argv);

// True when the path names an SVG source (".svg").
bool isSvgPath(const std::string& path);

// Loads a picture from a PNG/JPG file or by rasterizing an SVG.
bool loadPictureSource(const std::string& path, Image& out, std::string& error);

}  // namespace imagekit
