// Writes what the desktop needs from the program's resources: the icon pictures as PNG files
// and a desktop entry drawn from the version block.
#include "Resources.h"

#include <QImage>

#include <cstdio>
#include <fstream>
#include <string>

namespace {
// The first entry whose key matches exactly, case included, wins. An absent key gives an empty
// string instead of null, so main can stream that result without a test.
const char* VersionValue(const VersionInfo& v, const char* key) {
    for (const VersionString& s : v.strings)
        if (std::string(s.key) == key)
            return s.value;
    return "";
}

// A new QImage has undefined contents, so the loops set each pixel; ARGB32 has an alpha channel
// for the picture's transparent parts. The result is false when the file cannot be written.
bool WriteIcon(const IconImage& image, const std::string& path) {
    QImage pixels(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            pixels.setPixel(x, y, image.Pixel(x, y));
    return pixels.save(QString::fromStdString(path), "PNG");
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const ResourceSet& resources = AfxGetResourceSet();
    const IconGroup* icon = resources.FindIcon(128);
    if (!icon || !resources.version)
        return 1;
    // The width alone names the file: the 32 and 16 pixel pictures become yox-32.png and
    // yox-16.png, and two pictures of one width would overwrite each other.
    for (const IconImage& image : icon->images)
        if (!WriteIcon(image, out + "/yox-" + std::to_string(image.width) + ".png"))
            return 1;

    const VersionInfo& v = *resources.version;
    std::ofstream desktop(out + "/yox.desktop", std::ios::trunc);
    desktop << "[Desktop Entry]\n"
            << "Type=Application\n"
            << "Name=" << VersionValue(v, "InternalName") << "\n"
            << "GenericName=" << VersionValue(v, "ProductName") << "\n"
            << "Comment=Walk the state machine of a DSx dynamic service flow by hand\n"
            << "Exec=yox\n"
            << "Icon=yox\n"
            << "Terminal=false\n"
            << "Categories=Education;Development;\n"
            << "X-YOX-FileVersion=" << v.fileVersion[0] << '.' << v.fileVersion[1] << '.'
            << v.fileVersion[2] << '.' << v.fileVersion[3] << "\n"
            << "X-YOX-ProductVersion=" << VersionValue(v, "ProductVersion") << "\n";
    // A stream that failed to open stays failed through the insertions, so this one test reports
    // it.
    return desktop ? 0 : 1;
}
