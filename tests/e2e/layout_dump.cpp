// Writes the window's layout as JSON to the file named by its argument, so that the
// end-to-end tests, written in Python, read the same numbers as the program.
#include "board.h"
#include "layout.h"

#include <cstdio>
#include <string>

namespace {

using namespace lemvaro::layout;

// Wraps the text in double quotes and puts a backslash before each quote and backslash, so that a
// caption holding either stays one JSON string.
std::string quoted(const char *text) {
    std::string out = "\"";
    for (const char *p = text; *p; ++p) {
        if (*p == '"' || *p == '\\')
            out += '\\';
        out += *p;
    }
    return out + "\"";
}

// A Rect as a JSON array in the order left, top, width, height.
std::string rect(const Rect &r) {
    return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.width) + ", " + std::to_string(r.height) + "]";
}

// Splits a 0xRRGGBB colour into its three 0..255 parts: 0x336699 gives [51, 102, 153], and any
// bits above the lowest 24 are masked away.
std::string rgb(std::uint32_t colour) {
    return "[" + std::to_string((colour >> 16) & 0xFF) + ", " +
           std::to_string((colour >> 8) & 0xFF) + ", " + std::to_string(colour & 0xFF) + "]";
}

} // namespace

int main(int argc, char **argv) {
    // Exactly one argument, the output path; a wrong count exits with 2, kept apart from 1 for a
    // failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: layout_dump FILE.json\n");
        return 2;
    }
    std::string tiles;
    // Every tile in cell order from 0, with a comma before each but the first.
    for (int k = 0; k < lemvaro::kCellCount; ++k)
        tiles += (k ? ", " : "") + rect(tileRect(k));
    // The key names are the ones the Python tests look up.
    const std::string json =
        "{\n"
        "  \"caption\": " +
        quoted(kCaption) + ",\n" + "  \"client\": [" + std::to_string(kClientWidth) + ", " +
        std::to_string(kClientHeight) + "],\n" + "  \"tiles\": [" + tiles + "],\n" +
        "  \"command1\": " + rect(kCommand1) + ",\n" + "  \"jikan\": " + rect(kJikan) + ",\n" +
        "  \"label2\": " + rect(kLabel2) + ",\n" + "  \"label1\": " + rect(kLabel1) + ",\n" +
        "  \"background\": " + rgb(kBackground) + ",\n" + "  \"messageRed\": " + rgb(kMessageRed) +
        "\n" + "}\n";
    std::FILE *out = std::fopen(argv[1], "wb");
    // Opening, writing and closing are each checked, the close included, since a write held in the
    // buffer can fail only there; any failure is reported under the file's name.
    if (!out || std::fputs(json.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
