// Pictures as PNG files in builds without libpng (the web builds): the page saves its
// picture through the browser instead, so these only say why they cannot.
#include "pc/screen/png.h"

namespace pc {

std::string write_png(const Frame&, const std::string& path) { return path + ": this build writes no PNG files"; }

std::string read_png(const std::string& path, Frame&) { return path + ": this build reads no PNG files"; }

}  // namespace pc
