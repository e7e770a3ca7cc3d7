// The desktop files and the package against the program's resources: the small icons are the
// resources' own pictures, and every name, version and notice agrees with the version block.
#include "IconPixels.h"
#include "Resources.h"
#include "resource.h"

#include <QImage>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {
// A path relative to the sources, or an absolute one (what the configure step made).
std::string ReadSource(const std::string& path) {
    std::ifstream in(path.starts_with('/') ? path : std::string(YOX_SOURCE_DIR) + "/" + path,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << path;
    return text.str();
}

// The first group of the first match of pattern in the file, or "" when none.
std::string Find(const std::string& path, const char* pattern) {
    std::smatch m;
    const std::string text = ReadSource(path);
    return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : std::string();
}

std::string VersionValue(const VersionInfo& v, const std::string& key) {
    for (const VersionString& s : v.strings)
        if (key == s.key)
            return s.value;
    return "(no " + key + ")";
}

std::string ControlText(UINT dialog, size_t index) {
    const DialogTemplate* t = AfxGetResourceSet().FindDialog(dialog);
    return t && index < t->controls.size() ? t->controls[index].text : "";
}
} // namespace

TEST(Packaging, SmallIconFilesAreTheResourcesPictures) {
    const IconGroup* icon = AfxGetResourceSet().FindIcon(IDI_MAIN);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->images.size(), 2u);
    for (const IconImage& image : icon->images) {
        const std::string name = "icon-" + std::to_string(image.width) + ".png";
        const QImage want = IconPixels(image);
        const QImage have =
            QImage(QString::fromStdString(std::string(YOX_SOURCE_DIR) + "/packaging/icons/" + name))
                .convertToFormat(QImage::Format_ARGB32);
        if (have != want) {
            const std::string fresh = std::string(YOX_BINARY_DIR) + "/" + name;
            want.save(QString::fromStdString(fresh));
            ADD_FAILURE() << "packaging/icons/" << name << " differs from the resources' picture; "
                          << "the picture is in " << fresh << ": copy it over";
        }
    }
}

// Every larger icon shows the same pixel art: a whole scale of one of the resources' pictures,
// and at 24 px (no whole scale gives it) a drawing in their colours, with no blur and no halo.
TEST(Packaging, LargerIconsArePixelArtOfTheResourcesPictures) {
    const IconGroup* icon = AfxGetResourceSet().FindIcon(IDI_MAIN);
    ASSERT_NE(icon, nullptr);
    std::map<int, QImage> pictures;
    QSet<QRgb> palette;
    for (const IconImage& image : icon->images) {
        pictures[image.width] =
            IconPixels(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                palette.insert(pictures[image.width].pixel(x, y));
    }
    ASSERT_TRUE(pictures.count(16) && pictures.count(32));
    auto file = [](int size) {
        return QImage(QString::fromStdString(std::string(YOX_SOURCE_DIR) +
                                             "/packaging/icons/icon-" + std::to_string(size) +
                                             ".png"))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (const auto& [size, from] : {std::pair{48, 16}, {64, 32}, {128, 32}, {256, 32}}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(file(size),
                  pictures[from].scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    const QImage small = file(24);
    ASSERT_EQ(small.size(), QSize(24, 24));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            EXPECT_TRUE(palette.contains(small.pixel(x, y))) << "24 px icon at " << x << "," << y;
}

TEST(Packaging, NamesVersionsAndNoticesAgreeWithTheVersionBlock) {
    const VersionInfo& v = *AfxGetResourceSet().version;
    const std::string name = VersionValue(v, "InternalName");
    const std::string file =
        std::to_string(v.fileVersion[0]) + "." + std::to_string(v.fileVersion[1]) + "." +
        std::to_string(v.fileVersion[2]) + "." + std::to_string(v.fileVersion[3]);
    // Every place that names a release names the product version; the About box's text is the
    // program's own and gives only its first two parts.
    const std::string release =
        std::to_string(v.productVersion[0]) + "." + std::to_string(v.productVersion[1]) + "." +
        std::to_string(v.productVersion[2]) + "." + std::to_string(v.productVersion[3]);
    const std::string aboutRelease =
        std::to_string(v.productVersion[0]) + "." + std::to_string(v.productVersion[1]);
    const std::string holder = Find("LICENSE", R"(Copyright \(c\) (\d{4} .+))");
    ASSERT_FALSE(holder.empty());

    const std::string desktop = "packaging/org.yoxsim.yox.desktop";
    // The files that name the release are made from the project's version at configure time.
    const std::string made = std::string(YOX_TOP_BINARY_DIR) + "/";
    const std::string metainfo = made + "packaging/org.yoxsim.yox.metainfo.xml";
    const struct {
        std::string what, have, want;
    } cases[] = {
        {"desktop entry's name", Find(desktop, R"(\nName=(.*)\n)"), name},
        {"AppStream name", Find(metainfo, R"(<name>(.*)</name>)"), name},
        {"AppStream release", Find(metainfo, R"(<release version="([^"]*)\")"), release},
        {"About box", ControlText(IDD_ABOUTBOX, 1), name + " Version " + aboutRelease},
        {"manual page", Find(made + "packaging/yox.1", R"re(\.TH YOX 1 "[^"]*" "([^"]*)")re"),
         name + " " + release},
        {"tool's manual page",
         Find(made + "tools/yox_flowdiagram.1", R"re(\.TH YOX_FLOWDIAGRAM 1 "[^"]*" "([^"]*)")re"),
         name + " " + release},
        {"product and file version", release, file},
        // The Windows zip is named from the project version (scripts/package-windows.sh).
        {"project version", YOX_PROJECT_VERSION, release},
        // The Windows build makes its manifest the same way: no version written there by hand.
        {"Windows manifest", Find("res/app.manifest.in", R"(name="YOX" version="([^"]*)\")"),
         "@PROJECT_VERSION@"},
        {"Debian version", Find("debian/changelog", R"(^yox \(([^)]*)\))"), release},
        {"Debian copyright", Find("debian/copyright", R"(\nCopyright: (.*)\n)"), holder},
        {"licence", Find("LICENSE", R"(^(MIT) License\n)"), "MIT"},
        {"AppStream licence", Find(metainfo, R"(<project_license>(.*)</project_license>)"), "MIT"},
        {"About box notice", ControlText(IDD_ABOUTBOX, 2), "\xA9 " + holder + ", MIT"},
        {"legal notice", VersionValue(v, "LegalCopyright"),
         "Copyright \xA9 " + holder + ". MIT licence."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.have, c.want) << c.what;
}

// The README names every package that the start command installs, and no other.
TEST(Packaging, ReadmeNamesThePackagesTheStartCommandInstalls) {
    const std::string list = Find("scripts/packages.sh", R"(\nYOX_PACKAGES_APP=\(([^)]*)\))");
    ASSERT_FALSE(list.empty());
    std::set<std::string> installed;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        for (std::string word; words >> word;)
            installed.insert(word);
    }
    const std::string readme = Find("README.md", R"(the `YOX_PACKAGES_APP` list: ([^)]*)\))");
    ASSERT_FALSE(readme.empty());
    std::set<std::string> named;
    const std::regex quoted("`([^`]+)`");
    for (auto m = std::sregex_iterator(readme.begin(), readme.end(), quoted);
         m != std::sregex_iterator(); ++m)
        named.insert((*m)[1].str());
    EXPECT_EQ(named, installed);
}
