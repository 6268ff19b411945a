// Writes the window's layout as JSON to the file named by its argument, so that the
// end-to-end and page tests, written in Python, read the same numbers and names as the
// program (tests/support/layout.py reads it).
#include "accessibility.h"
#include "board.h"
#include "layout.h"
#include "middle.h"

#include <cstdint>
#include <cstdio>

namespace {

using namespace lemvaro::layout;

void quoted(std::FILE *out, const char *text) {
    std::fputc('"', out);
    for (const char *p = text; *p; ++p) {
        if (*p == '"' || *p == '\\')
            std::fputc('\\', out);
        std::fputc(*p, out);
    }
    std::fputc('"', out);
}

void rect(std::FILE *out, const Rect &r) {
    std::fprintf(out, "[%d, %d, %d, %d]", r.left, r.top, r.width, r.height);
}

void rgb(std::FILE *out, std::uint32_t colour) {
    std::fprintf(out, "[%u, %u, %u]", static_cast<unsigned>((colour >> 16) & 0xFF),
                 static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>(colour & 0xFF));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layout_dump FILE.json\n");
        return 2;
    }
    std::FILE *out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("{\n  \"caption\": ", out);
    quoted(out, kCaption);
    std::fprintf(out, ",\n  \"client\": [%d, %d],\n  \"tiles\": [", kClientWidth, kClientHeight);
    for (int k = 0; k < lemvaro::kCellCount; ++k) {
        if (k)
            std::fputs(", ", out);
        rect(out, tileRect(k));
    }
    std::fputs("],\n", out);
    // Each control's place under its name ("start", "clock", ...).
    for (const Control &control : kControls) {
        std::fprintf(out, "  \"%s\": ", control.name);
        rect(out, control.place);
        std::fputs(",\n", out);
    }
    std::fputs("  \"background\": ", out);
    rgb(out, kBackground);
    std::fputs(",\n  \"messageRed\": ", out);
    rgb(out, kMessageRed);
    std::fputs(",\n  \"messageText\": ", out);
    quoted(out, kMessageText);
    // What a screen reader reads, in its order: the board ("board"), then the controls.
    std::fputs(",\n  \"readingOrder\": [", out);
    for (const lemvaro::access::Part &part : lemvaro::access::kReadingOrder) {
        if (&part != lemvaro::access::kReadingOrder)
            std::fputs(", ", out);
        quoted(out, part.role == lemvaro::access::Role::Board ? lemvaro::access::kBoardName
                                                              : kControls[part.control].name);
    }
    // The name a screen reader hears for each picture a tile shows, by picture.
    std::fputs("],\n  \"tileNames\": [", out);
    for (int picture = 0; picture < lemvaro::kCellCount; ++picture) {
        if (picture)
            std::fputs(", ", out);
        quoted(out, lemvaro::Middle::tileName(picture).c_str());
    }
    std::fprintf(out, "],\n  \"boardRows\": %d", lemvaro::kRows);
    std::fprintf(out, ",\n  \"tickMilliseconds\": %d\n}\n", kTickMilliseconds);
    if (std::ferror(out) || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
