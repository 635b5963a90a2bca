// The picture of a design as the viewer shows it: the design (board, panel or footprint library) is opened
// and read by the viewer core, drawn in its layer display into a headless window fitted to its data, and
// the window is written as a PNG.
//
// The picture never replaces the design being read, nor (unless overwrite is set) an existing file that
// is not a PNG picture, nor anything but a regular file (a link at its name is not followed). It is written
// whole into a new file beside its name and renamed over it, so a write that fails leaves the old picture
// as it was. Every failure is given in words (the texts of the viewer's messages, or of the
// file system). A picture that lacks figures (memory ran out while they were prepared) is written, and
// counts as a failure all the same, with words that say so.
#pragma once

#include <functional>
#include <string>

struct DesignPicture {
    std::string design;
    std::string picture;
    int width = 1920;
    int height = 1080;
    bool overwrite = false;                       // an existing file that is not a picture may be replaced
    std::function<void(const char*)> progress;    // each progress line of the read
};

// True when the picture was written whole; false with the reason in error.
bool WriteDesignPicture(const DesignPicture& request, std::string* error);
