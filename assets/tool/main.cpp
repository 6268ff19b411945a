// Writes the icon files that are kept with the sources (the .ico, the PNG sizes for desktops)
// and the contact sheet of all the pictures; with --tiles, the 28 pictures as PPM files for
// tests that compare the screen; with --icon, the icon at one size as a PNG file (the page's
// app icons); with --maskable, the same with room for a launcher's mask; with --board, the
// board as the game opens at one device pixel ratio (the page's picture shown until its script
// has drawn the board). Run through the build's "assets" target.
#include "fill.h"
#include "layout.h"
#include "pictures.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace lemvaro;
using Bytes = std::vector<unsigned char>;

void put16(Bytes &out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>(v >> 8 & 0xff));
}

void put32(Bytes &out, unsigned v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// One 4-bit image of an .ico: header, palette, colour rows bottom-up, an all-clear mask.
Bytes icoImage(int size) {
    const Image image = iconImage(size);
    const auto &palette = iconPalette();
    const int colourStride = ((size * 4 + 31) / 32) * 4;
    const int maskStride = ((size + 31) / 32) * 4;
    const auto usize = static_cast<unsigned>(size);
    Bytes out;
    put32(out, 40);
    put32(out, usize);
    put32(out, usize * 2); // colour rows and mask rows
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);
    put32(out, static_cast<unsigned>((colourStride + maskStride) * size));
    put32(out, 0);
    put32(out, 0);
    put32(out, 16);
    put32(out, 0);
    for (std::uint32_t c : palette) {
        out.push_back(static_cast<unsigned char>(blueOf(c)));
        out.push_back(static_cast<unsigned char>(greenOf(c)));
        out.push_back(static_cast<unsigned char>(redOf(c)));
        out.push_back(0);
    }
    for (int y = size - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(colourStride), 0);
        for (int x = 0; x < size; ++x) {
            const auto index = static_cast<unsigned char>(
                std::find(palette.begin(), palette.end(), image.at(x, y)) - palette.begin());
            row[x / 2] = static_cast<unsigned char>(row[x / 2] | (x % 2 ? index : index << 4));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    out.insert(out.end(), static_cast<std::size_t>(maskStride * size), 0); // fully opaque
    return out;
}

Bytes ico() {
    const int sizes[] = {32, 16};
    std::vector<Bytes> images;
    for (int size : sizes)
        images.push_back(icoImage(size));
    Bytes out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(images.size()));
    auto offset = static_cast<unsigned>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<unsigned char>(sizes[i]));
        out.push_back(static_cast<unsigned char>(sizes[i]));
        out.push_back(16);
        out.push_back(0);
        put16(out, 1);
        put16(out, 4);
        put32(out, static_cast<unsigned>(images[i].size()));
        put32(out, offset);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const Bytes &image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

void blit(Image &to, const Image &from, int x, int y) {
    for (int j = 0; j < from.height; ++j)
        for (int i = 0; i < from.width; ++i)
            to.pixels[static_cast<std::size_t>(y + j) * to.width + x + i] = from.at(i, j);
}

// The solved board drawn at a device pixel ratio, as a plain image of device pixels.
Image board(double dpr) {
    const int side = tilePicture(0, dpr).width;
    Image image = blankImage(side * lemvaro::kColumns, side * lemvaro::kRows);
    for (int v = 0; v < lemvaro::kCellCount; ++v)
        blit(image, tilePicture(v, dpr), side * lemvaro::columnOf(v), side * lemvaro::rowOf(v));
    return image;
}

Image contactSheet() {
    const Image one = board(1), two = board(2);
    const int margin = 16;
    const int iconsWidth = 16 + 32 + 48 + 64 + 128 + 5 * margin / 2 + margin;
    Image sheet =
        blankImage(margin * 3 + two.width + iconsWidth, margin * 3 + one.height + two.height);
    fillRect(sheet, 0, 0, sheet.width, sheet.height,
             0xFF000000u | layout::kBackground); // the window's colour
    blit(sheet, one, margin, margin);
    blit(sheet, two, margin, margin * 2 + one.height);
    int x = margin * 2 + two.width;
    for (int size : {16, 32, 48, 64, 128}) {
        blit(sheet, iconImage(size), x, margin);
        x += size + margin / 2;
    }
    blit(sheet, iconImage(256), margin * 2 + two.width, margin * 2 + one.height);
    return sheet;
}

bool write(const std::string &path, const Bytes &data) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(data.data()),
               static_cast<std::streamsize>(data.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

Bytes rgbBytes(const Image &image) {
    Bytes out;
    for (std::uint32_t c : image.pixels) {
        out.push_back(static_cast<unsigned char>(redOf(c)));
        out.push_back(static_cast<unsigned char>(greenOf(c)));
        out.push_back(static_cast<unsigned char>(blueOf(c)));
    }
    return out;
}

bool writePng(const std::string &path, const Image &image) {
    const Bytes rgb = rgbBytes(image);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 3, rgb.data(), image.width * 3)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// CRC-32 of a PNG chunk's type and data.
std::uint32_t crc32(const unsigned char *data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putChunk(Bytes &png, const char *type, const Bytes &data) {
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<unsigned char>(data.size() >> shift & 0xff));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const std::uint32_t crc = crc32(png.data() + start, png.size() - start);
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<unsigned char>(crc >> shift & 0xff));
}

// A PNG of 8-bit palette indices: a tile's anti-aliased letter has a few hundred shades at
// most, and one byte a pixel packs far smaller than three. Empty when the image has more than
// 256 colours.
Bytes indexedPng(const Image &image) {
    std::vector<std::uint32_t> palette;
    Bytes rows;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0); // no filter: what suits palette indices
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t c = image.at(x, y) | 0xff000000u;
            auto found = std::find(palette.begin(), palette.end(), c);
            if (found == palette.end()) {
                if (palette.size() == 256)
                    return {};
                found = palette.insert(palette.end(), c);
            }
            rows.push_back(static_cast<unsigned char>(found - palette.begin()));
        }
    }
    Bytes header;
    for (const int side : {image.width, image.height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<unsigned char>(side >> shift & 0xff));
    header.insert(header.end(),
                  {8, 3, 0, 0, 0}); // 8 bits, palette, deflate, no filter, no interlace
    Bytes colours;
    for (const std::uint32_t c : palette)
        colours.insert(colours.end(), {static_cast<unsigned char>(redOf(c)),
                                       static_cast<unsigned char>(greenOf(c)),
                                       static_cast<unsigned char>(blueOf(c))});
    int packedSize = 0;
    unsigned char *packed =
        stbi_zlib_compress(rows.data(), static_cast<int>(rows.size()), &packedSize, 9);
    if (!packed)
        return {};
    const Bytes data(packed, packed + packedSize);
    STBIW_FREE(packed);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "PLTE", colours);
    putChunk(png, "IDAT", data);
    putChunk(png, "IEND", {});
    return png;
}

// The image as a palette PNG where it has few enough colours, else as an RGB one.
bool writeSmallPng(const std::string &path, const Image &image) {
    const Bytes png = indexedPng(image);
    return png.empty() ? writePng(path, image) : write(path, png);
}

// The icon for a launcher that cuts it to a shape of its own (a circle, a rounded square):
// the picture at 4/5 of the size in the middle, inside the circle any such shape keeps, and
// its sky and sea carried on to the edges.
Image maskableIcon(int size) {
    const int inner = size * 4 / 5, margin = (size - inner) / 2;
    const Image picture = iconImage(inner);
    Image image = blankImage(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.pixels[static_cast<std::size_t>(y) * size + x] = picture.at(
                std::clamp(x - margin, 0, inner - 1), std::clamp(y - margin, 0, inner - 1));
    return image;
}

bool writePpm(const std::string &path, const Image &image) {
    const std::string header =
        "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    Bytes data(header.begin(), header.end());
    const Bytes rgb = rgbBytes(image);
    data.insert(data.end(), rgb.begin(), rgb.end());
    return write(path, data);
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 4 && std::string(argv[1]) == "--tiles") {
        const std::string dir = argv[2];
        const double ratio = std::atof(argv[3]);
        bool ok = ratio >= 1;
        for (int v = 0; v < 28 && ok; ++v)
            ok = writePpm(dir + "/tile-" + std::to_string(v) + ".ppm", tilePicture(v, ratio));
        return ok ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--icon") {
        const int size = std::atoi(argv[2]);
        return size > 0 && writePng(argv[3], iconImage(size)) ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--maskable") {
        const int size = std::atoi(argv[2]);
        return size > 0 && writePng(argv[3], maskableIcon(size)) ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--board") {
        const double ratio = std::atof(argv[2]);
        return ratio >= 1 && writeSmallPng(argv[3], board(ratio)) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: %s SOURCE_DIR | --tiles DIR RATIO | --icon SIZE FILE.png"
                     " | --maskable SIZE FILE.png | --board RATIO FILE.png\n",
                     argv[0]);
        return 2;
    }
    const std::string source = argv[1];
    bool ok = write(source + "/assets/icon/lemvaro.ico", ico());
    for (int size : {16, 32, 48, 64, 128, 256})
        ok = writePng(source + "/assets/icon/lemvaro-" + std::to_string(size) + ".png",
                      iconImage(size)) &&
             ok;
    ok = writePng(source + "/docs/tiles.png", contactSheet()) && ok;
    return ok ? 0 : 1;
}
