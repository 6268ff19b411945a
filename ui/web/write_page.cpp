// Writes the page, index.html: the panel with its controls at the places, sizes, colours and
// fonts of ui/layout.h. Run at build time under Node; the page itself holds no rule.

#include "board.h"
#include "layout.h"

#include <cstdio>
#include <string>

namespace {

using namespace lemvaro::layout;

std::string px(int n) {
    return std::to_string(n) + "px";
}

std::string colour(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb));
    return text;
}

std::string place(const Rect &r) {
    return "left:" + px(r.left) + ";top:" + px(r.top) + ";width:" + px(r.width) +
           ";height:" + px(r.height);
}

// The layout's faces, else any sans-serif.
std::string gothic() {
    std::string families;
    for (const char *face : kGothicFaces)
        families += "\"" + std::string(face) + "\", ";
    return families + "sans-serif";
}

std::string font(const Control &control) {
    return std::string("font:") + (control.bold ? "bold " : "") + px(pixelsOf(control.points)) +
           " " + gothic();
}

// The style of a control: its place, and a label's colour and font. The page's script fits
// the fonts to the text when it loads.
std::string style(const Control &control) {
    std::string css =
        "#" + std::string(control.name) + "{" + place(control.place) + ";" + font(control);
    if (control.kind == Control::Kind::Label)
        css += ";color:" + colour(control.colour);
    return css + "}\n";
}

// A control's element: the button, or a label with what a screen reader is to make of it.
std::string element(const Control &control) {
    const std::string id = control.name;
    if (control.kind == Control::Kind::Button)
        return "<button id=\"" + id + "\" type=\"button\">" + control.text + "</button>\n";
    std::string attributes = " class=\"label\"";
    if (&control == &kClock)
        attributes += " role=\"timer\" aria-live=\"off\"";
    else if (!control.visible)
        attributes += " role=\"alert\""; // shown when something happens: spoken as it appears
    if (!control.visible)
        attributes += " hidden";
    return "<div id=\"" + id + "\"" + attributes + ">" + control.text + "</div>\n";
}

std::string page() {
    const std::string back = colour(kBackground);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>" + std::string(kCaption) + "</title>\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<link rel=\"icon\" href=\"favicon.ico\">\n";
    // Both halves of the core start loading at once, not one after the other.
    html += "<link rel=\"modulepreload\" href=\"lemvaro-core.js\">\n";
    html += "<link rel=\"preload\" href=\"lemvaro-core.wasm\" as=\"fetch\" "
            "type=\"application/wasm\" crossorigin>\n";
    html += "<style>\n";
    html += "html,body{margin:0;height:100%}\n";
    // The panel is the window's client area, centred in the viewport. In a viewport too small
    // for it, its top left corner stays in view and the page scrolls to the rest.
    html += "#Form1{position:absolute;left:max(0px,calc(50% - " + px(kClientWidth / 2) +
            "));top:max(0px,calc(50% - " + px(kClientHeight / 2) + "));width:" + px(kClientWidth) +
            ";height:" + px(kClientHeight) + ";background:" + back +
            ";overflow:hidden;touch-action:none;user-select:none;-webkit-user-select:none;"
            "-webkit-touch-callout:none;-webkit-tap-highlight-color:transparent}\n";
    html += "#Form1>*{position:absolute;margin:0;box-sizing:border-box}\n";
    html += ".tile{display:block;width:" + px(kPitch) + ";height:" + px(kPitch) + "}\n";
    // The button's caption centred on its face as a desktop button centres it (a line as high
    // as the font, not the font's line gap); the focus shown as a desktop button shows it, a
    // dotted frame inside the face, since the button always holds the focus.
    html += "button{padding:0;line-height:1}\n";
    html += "button:focus-visible{outline:1px dotted #000;outline-offset:-4px}\n";
    // Labels: one left-aligned line on the window's colour, no border, a fixed size.
    html += ".label{padding:0;white-space:nowrap;overflow:hidden;text-align:left;"
            "line-height:normal;background:" +
            back + "}\n";
    for (const Control &control : kControls)
        html += style(control);
    html += "[hidden]{display:none!important}\n";
    html += "</style>\n</head>\n<body>\n<div id=\"Form1\">\n";
    for (const Control &control : kControls)
        html += element(control);
    // tile(0..27): no picture until the page has loaded; named by the letter they show.
    for (int k = 0; k < lemvaro::kCellCount; ++k) {
        const Rect r = tileRect(k);
        html += "<canvas class=\"tile\" role=\"button\" width=\"" + std::to_string(r.width) +
                "\" height=\"" + std::to_string(r.height) + "\" style=\"left:" + px(r.left) +
                ";top:" + px(r.top) + "\"></canvas>\n";
    }
    html += "</div>\n";
    html += "<script type=\"module\" src=\"lemvaro.js\"></script>\n</body>\n</html>\n";
    return html;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.html\n", argv[0]);
        return 2;
    }
    std::FILE *out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    const std::string html = page();
    const bool ok = std::fwrite(html.data(), 1, html.size(), out) == html.size();
    return std::fclose(out) == 0 && ok ? 0 : 1;
}
