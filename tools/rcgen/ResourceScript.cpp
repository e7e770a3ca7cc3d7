// The resource script of a resource set (icon groups, version block, manifest) and its icon
// files, so that a Windows executable carries the set as real resources. A build tool, run on
// the build machine; it knows no program: each program's entry hands it its own set.
#include "ResourceScript.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Turns a resource set into one text script and one binary icon file for each icon group.
// WriteResourceScript drives the work: for each group it has IconFile build the bytes in memory,
// writes them beside the script and adds a line naming them, then come the version block, if there
// is one, and the manifest. IconFile relies on Image for the pixel data, and both append through
// Put16 and Put32, which write the low byte first on any build machine. Nothing is shared between
// calls but the constant palette.
void Put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One 4-bit image as the icon format stores it: header, palette, colour rows and the
// transparency mask, both bottom-up with rows padded to four bytes.
std::vector<unsigned char> Image(const IconImage& image) {
    // The header gives twice the image's height because the colour rows and the mask rows count as
    // one bitmap. The six zeros leave the optional fields at their defaults, among them the
    // palette size, which then means all 16 colours of a 4-bit image.
    std::vector<unsigned char> out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(image.width));
    Put32(out, static_cast<std::uint32_t>(image.height * 2));
    Put16(out, 1);
    Put16(out, 4);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    // The format reads each entry as blue, green, red and a reserved zero, so the palette value
    // must hold blue in its low byte.
    for (DWORD rgb : g_palette16) {
        out.push_back(static_cast<unsigned char>(rgb & 0xFF));
        out.push_back(static_cast<unsigned char>((rgb >> 8) & 0xFF));
        out.push_back(static_cast<unsigned char>((rgb >> 16) & 0xFF));
        out.push_back(0);
    }
    // Bits are rounded up to whole 32-bit units, then turned into bytes. A width of 16 gives (64 +
    // 31) / 32 = 2 units, 8 bytes of colour, and (16 + 31) / 32 = 1 unit, 4 bytes of mask.
    const int colourStride = ((image.width * 4 + 31) / 32) * 4;
    const int maskStride = ((image.width + 31) / 32) * 4;
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<unsigned char> row(static_cast<size_t>(colourStride), 0);
        for (int x = 0; x < image.width; ++x) {
            const int index = image.Index(x, y);
            // A negative index marks a transparent pixel. It is stored as colour 0, and the mask
            // below is what hides it.
            const unsigned v = static_cast<unsigned>(index < 0 ? 0 : index);
            // Two pixels share a byte, the left one in the high half: x = 4 goes to the top of
            // byte 2, x = 5 to its bottom.
            row[static_cast<size_t>(x / 2)] |= static_cast<unsigned char>(x % 2 ? v : v << 4);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<unsigned char> row(static_cast<size_t>(maskStride), 0);
        // A set bit means transparent, with the leftmost pixel in the highest bit: x = 10 sets
        // 0x80 >> 2 = 0x20 in byte 1.
        for (int x = 0; x < image.width; ++x)
            if (image.Index(x, y) < 0)
                row[static_cast<size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<unsigned char> IconFile(const IconGroup& group) {
    // The images are built before the directory, since each directory entry states its image's
    // size and offset.
    std::vector<std::vector<unsigned char>> images;
    for (const IconImage& image : group.images)
        images.push_back(Image(image));
    std::vector<unsigned char> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and 16 bytes for each entry, so with two images
    // the first lies at 38. The data must then follow in the order of the entries.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = group.images[i];
        // One byte holds each dimension; 256 becomes 0, which the format reads as 256.
        out.push_back(static_cast<unsigned char>(image.width));
        out.push_back(static_cast<unsigned char>(image.height));
        out.push_back(16); // colours
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 4);
        Put32(out, static_cast<std::uint32_t>(images[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

// Doubles quotes and backslashes so that the resource compiler reads them as characters: a"b\c
// becomes "a""b\\c". A null text gives an empty quoted string.
std::string Quoted(const char* text) {
    std::string out = "\"";
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '"')
            out += "\"\"";
        else if (*p == '\\')
            out += "\\\\";
        else
            out += *p;
    }
    return out + "\"";
}

std::string Version(const unsigned (&v)[4]) {
    return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," +
           std::to_string(v[3]);
}

// The digits are a least width, padded with zeros and never cut: 0x409 with 4 digits gives 0409,
// with 1 digit 409.
std::string Hex(unsigned v, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, v);
    return buffer;
}
} // namespace

bool WriteResourceScript(const ResourceSet& resources, const std::string& dir,
                         const std::string& manifest) {
    std::ofstream rc(dir + "/resources.rc", std::ios::binary);
    // The language holds for the resources that follow it, so it comes before them all.
    rc << "LANGUAGE 0x09, 0x01\n";
    for (const IconGroup& group : resources.icons) {
        const std::string name = "icon" + std::to_string(group.id) + ".ico";
        const std::vector<unsigned char> bytes = IconFile(group);
        // The temporary stream closes at the end of this statement. The script names the icon
        // without the directory, since both lie in the same one.
        std::ofstream(dir + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        rc << group.id << " ICON \"" << name << "\"\n";
    }
    // The strings' block is named by language and code page in hex, while Translation gives the
    // code page in decimal: 0x0409 and 1200 make "040904B0" and 0x0409, 1200. The two must agree,
    // as readers use Translation to find the strings.
    if (const VersionInfo* v = resources.version) {
        rc << v->id << " VERSIONINFO\n"
           << "FILEVERSION " << Version(v->fileVersion) << "\n"
           << "PRODUCTVERSION " << Version(v->productVersion) << "\n"
           << "FILEFLAGSMASK 0x" << Hex(v->flagsMask, 1) << "L\n"
           << "FILEFLAGS 0x" << Hex(v->flags, 1) << "L\n"
           << "FILEOS 0x" << Hex(v->os, 1) << "L\n"
           << "FILETYPE 0x" << Hex(v->fileType, 1) << "L\n"
           << "FILESUBTYPE 0x" << Hex(v->fileSubtype, 1) << "L\n"
           << "BEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"" << Hex(v->language, 4)
           << Hex(v->codePage, 4) << "\"\n    BEGIN\n";
        for (const VersionString& s : v->strings)
            rc << "      VALUE " << Quoted(s.key) << ", " << Quoted(s.value) << "\n";
        rc << "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n"
           << "    VALUE \"Translation\", 0x" << Hex(v->language, 4) << ", " << v->codePage
           << "\n  END\nEND\n";
    }
    // The application manifest, as the platform looks for it in an executable.
    rc << "1 24 " << Quoted(manifest.c_str()) << "\n";
    return static_cast<bool>(rc);
}

int ResourceScriptMain(const ResourceSet& resources, int argc, char** argv) {
    // Exit status 2 means wrong arguments and 1 a failed write. argv[0] is read only if argc is
    // not 0.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR MANIFEST\n", argc ? argv[0] : "rcgen");
        return 2;
    }
    return WriteResourceScript(resources, argv[1], argv[2]) ? 0 : 1;
}
