// The picture of a design: see design_picture.h.
#include "demo/design_picture.h"

#include "foundation/kio_file_replacement.h"
#include "viewer/core/khbv_picture_view.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool IsPng(const fs::path& path)
{
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream file(path, std::ios::binary);
    std::array<char, 8> head{};
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (file.gcount() != static_cast<std::streamsize>(head.size()))
        return false;
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (static_cast<unsigned char>(head[i]) != kSignature[i])
            return false;
    }
    return true;
}

// Why the picture may not be written where asked; empty when it may. What is at the picture's name is
// judged as it is: a link there is not followed but refused, with the file it points to named as the way
// on (only its naming the design is looked for through it, to say so in those words).
std::string RefusalOf(const DesignPicture& request)
{
    std::error_code ec;
    const fs::path picture(request.picture);
    const fs::file_status status = fs::symlink_status(picture, ec);
    if (!fs::exists(status))
        return "";
    if (fs::equivalent(picture, fs::path(request.design), ec))
        return request.picture + " is the design being read; choose another name for the picture";
    if (fs::is_directory(status))
        return request.picture + " is a folder";
    if (fs::is_symlink(status))
        return request.picture + " is a link; name the file it points to";
    if (!fs::is_regular_file(status))
        return request.picture + " is not a regular file";
    if (!request.overwrite && !IsPng(picture))
        return request.picture + " exists and is not a PNG picture; it is left as it is (--overwrite replaces it)";
    return "";
}

// Why the picture was not written: the replacement's reason where it has one.
std::string NotWritten(const DesignPicture& request, const KioFileReplacement& file)
{
    return file.Failure().empty() ? "the picture cannot be written to " + request.picture : file.Failure();
}

}  // namespace

bool WriteDesignPicture(const DesignPicture& request, std::string* error)
{
    std::string refusal = RefusalOf(request);
    if (!refusal.empty()) {
        *error = refusal;
        return false;
    }
    KhbvPictureView view(request.width, request.height);
    view.progress = request.progress;
    if (!view.Open(request.design.c_str())) {
        *error = view.ErrorText();
        return false;
    }
    if (!view.Draw()) {
        // A footprint library opens without a picture: the viewer shows its footprints one at a time.
        *error = request.design + ((view.OpenMode() & 8) != 0
                                       ? " is a footprint library: its footprints are shown one at a time in the"
                                         " viewer, and it has no picture of its own"
                                       : " holds nothing to draw");
        return false;
    }
    // Written whole into a new file beside the picture's name, then renamed over it: a failed write leaves
    // the old picture, and the rename replaces what is at the name (a link, not the file it points to). What
    // is there may have changed while the design was read, so the refusals are asked again just before
    // the rename; a file put there between that check and the rename would still be replaced, a window
    // that a plain rename cannot close.
    KioFileReplacement file(request.picture, 0666);
    if (!file.IsOpen() || !view.WritePng(file.NewPath())) {
        *error = NotWritten(request, file);
        return false;
    }
    refusal = RefusalOf(request);
    if (!refusal.empty() || !file.Commit()) {
        *error = !refusal.empty() ? refusal : NotWritten(request, file);
        return false;
    }
    // What could be drawn is kept for the user to see, but not passed off as the design's picture.
    if (!view.IncompleteText().empty()) {
        *error = request.picture + " is written but incomplete: " + view.IncompleteText();
        return false;
    }
    return true;
}
