// Writes the page into its folder: index.html, the panel with its controls at the places,
// sizes, colours and fonts of ui/layout.h and the board as the game opens, and
// manifest.webmanifest, what a browser needs to install the page as an app. Run at build time
// under Node; the page itself holds no rule.

#include "accessibility.h"
#include "board.h"
#include "css.h"
#include "layout.h"
#include "panel.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The SHA-256 of a UTF-8 text in base64, as a content security policy names an inline
// style: Node's own.
EM_JS(void, jsSha256Base64, (const char *text, char *out, int size), {
    const hash = require('crypto').createHash('sha256').update(UTF8ToString(text)).digest('base64');
    stringToUTF8(hash, out, size);
});

// The same of a file's bytes, as Subresource Integrity names a script's; empty when the file
// cannot be read.
EM_JS(void, jsFileSha256Base64, (const char *path, char *out, int size), {
    const fs = require('fs');
    const file = UTF8ToString(path);
    const hash =
        fs.existsSync(file)
            ? require('crypto').createHash('sha256').update(fs.readFileSync(file)).digest('base64')
            : "";
    stringToUTF8(hash, out, size);
});

// "sha256-..." of the file at `path`, or an empty text.
std::string integrity(const std::string &path) {
    char hash[48]; // 44 characters of base64
    jsFileSha256Base64(path.c_str(), hash, sizeof hash);
    return hash[0] ? "sha256-" + std::string(hash) : std::string();
}

using namespace lemvaro::layout;

// What a search engine shows under the page's name.
constexpr const char *kDescription =
    "Lemvaro: a sliding letter puzzle. Put the 26 letters and the wide slab back in order "
    "against the clock, with a mouse, a finger or the keyboard.";

// The game's name alone, without the version the window's caption adds.
std::string gameName() {
    std::string name = kCaption;
    name.erase(0, name.find_first_not_of(' '));
    return name.substr(0, name.find(' '));
}

std::string px(int n) {
    return std::to_string(n) + "px";
}

// A length inside the panel, which grows with it on a touch screen (--s, its scale).
std::string scaled(int n) {
    return "calc(var(--s)*" + px(n) + ")";
}

std::string colour(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb));
    return text;
}

std::string place(const Rect &r) {
    return "left:" + scaled(r.left) + ";top:" + scaled(r.top) + ";width:" + scaled(r.width) +
           ";height:" + scaled(r.height);
}

std::string font(const Control &control) {
    return "font:" + lemvaro::web::cssFont(control, pixelsOf(control.points));
}

// The style of a control: its place, and a label's colour and font. The page's script fits
// the fonts to the text and the panel's size when it loads.
std::string style(const Control &control) {
    std::string css =
        "#" + std::string(control.name) + "{" + place(control.place) + ";" + font(control);
    if (control.kind == Control::Kind::Label)
        css += ";color:" + colour(control.colour);
    return css + "}\n";
}

// A control's element, with what a screen reader is to make of it (accessibility.h).
std::string element(const lemvaro::access::Part &part) {
    using lemvaro::access::Role;
    const Control &control = kControls[part.control];
    const std::string id = control.name;
    // A button stands in a tool bar: a screen reader hands the keys to the page while a
    // control of a tool bar has the focus (as Orca does, whose browse mode would otherwise
    // take the letters for its own commands, application or not).
    if (control.kind == Control::Kind::Button)
        return "<div role=\"toolbar\"><button id=\"" + id + "\" type=\"button\">" + control.text +
               "</button></div>\n";
    std::string attributes = " class=\"label\"";
    std::string text = control.text;
    switch (part.role) {
    case Role::Clock:
        attributes += " role=\"timer\" aria-live=\"off\"";
        break;
    case Role::Announcement:
        // A live region from the start, empty until the game writes its text into it: a
        // screen reader says what appears in it (an element shown later it may pass over).
        attributes += " role=\"status\"";
        text.clear();
        break;
    default:
        break;
    }
    return "<div id=\"" + id + "\"" + attributes + ">" + text + "</div>\n";
}

// The board for a screen reader: a table of rows of cells, each holding tile(k), a button
// named by the letter it shows. Hidden until the game is ready: till then the tiles would take
// no press and a screen reader would find 28 nameless buttons.
std::string boardTable() {
    using namespace lemvaro::access;
    std::string html =
        "<div id=\"tiles\" role=\"table\" aria-label=\"" + std::string(kBoardName) + "\" hidden>\n";
    for (int row = 0; row < lemvaro::kRows; ++row) {
        html += "<div role=\"row\">";
        for (int column = 0; column < lemvaro::kColumns; ++column) {
            const std::string k = std::to_string(lemvaro::cellAt(row, column));
            html += "<div role=\"cell\"><div id=\"tile" + k +
                    "\" class=\"tile\" role=\"button\"></div></div>";
        }
        html += "</div>\n";
    }
    return html + "</div>\n";
}

std::string styleSheet() {
    const std::string back = colour(kBackground);
    std::string css = "\n";
    // No double-tap zoom, and no pull-to-refresh or overscroll that would reload the page or
    // move it under a finger. On the panel a finger neither scrolls nor zooms; two fingers
    // still zoom, for a player who needs the page larger.
    css += "html{touch-action:manipulation;overscroll-behavior:none}\n";
    css += "html,body{margin:0;height:100%}\n";
    // The panel is the window's client area, where the game will place it (panel.h).
    css += "#window{--s:1;position:absolute;" + lemvaro::web::panelPlaceCss() +
           "width:" + scaled(kClientWidth) + ";height:" + scaled(kClientHeight) +
           ";background:" + back +
           ";overflow:hidden;touch-action:pinch-zoom;user-select:none;-webkit-user-select:none;"
           "-webkit-touch-callout:none;-webkit-tap-highlight-color:transparent}\n";
    css += "#window>*{position:absolute;margin:0;box-sizing:border-box}\n";
    // The start button's tool bar (see element) is for a screen reader only.
    css += "#window>[role=toolbar]{display:contents}\n";
    css += "#window>[role=toolbar]>*{position:absolute;margin:0;box-sizing:border-box}\n";
    // The board: one canvas under the 28 tiles, which take the presses. It has a device pixel
    // for each of its pixels: the script moves it to its place and shrinks it from its own
    // size by the device pixel ratio with a transform, exact where CSS lengths cannot say a
    // third of a pixel; where a place is still a hair off the device pixels, each shows its
    // own pixel, not a blend of two.
    css += "#board{left:0;top:0;transform-origin:0 0;image-rendering:pixelated;"
           "transform:translate(" +
           px(kBoardLeft) + "," + px(kBoardTop) + ")}\n";
    // The board as the game opens, drawn at build time: on screen with the page's first frame,
    // under the canvas, and gone once the game has drawn the board itself.
    css += "#firstBoard{left:" + scaled(kBoardLeft) + ";top:" + scaled(kBoardTop) +
           ";width:" + scaled(kPitch * lemvaro::kColumns) +
           ";height:" + scaled(kPitch * lemvaro::kRows) + "}\n";
    // The tiles, row by row in a grid over the board: one rule for all 28.
    css += "#tiles{left:" + scaled(kBoardLeft) + ";top:" + scaled(kBoardTop) +
           ";display:grid;grid-template-columns:repeat(" + std::to_string(lemvaro::kColumns) + "," +
           scaled(kPitch) + ");grid-auto-rows:" + scaled(kPitch) + "}\n";
    // Its rows and cells are there for a screen reader; the tiles stand in the grid.
    css += "#tiles>div,#tiles>div>div{display:contents}\n";
    // A load that failed: said over the board's place, with "try again" where start stands.
    css += "#failure{left:" + scaled(kBoardLeft) + ";top:" + scaled(kBoardTop) +
           ";width:" + scaled(kPitch * lemvaro::kColumns) + ";padding:0 " + scaled(8) +
           ";font:" + scaled(16) + " sans-serif;pointer-events:none}\n";
    css += "#retry{" + place(kStartButton.place) + ";font:" + scaled(16) + " sans-serif}\n";
    css += "#window.failed>#board{display:none}\n";
    // The button's caption centred on its face as a desktop button centres it (a line as high
    // as the font, not the font's line gap); the focus shown as a desktop button shows it, a
    // dotted frame inside the face, since the button always holds the focus.
    css += "button{padding:0;line-height:1}\n";
    css += "button:focus-visible{outline:1px dotted #000;outline-offset:-4px}\n";
    // In a look of more contrast the dotted frame takes the button's text colour.
    css += "#window.contrast button:focus-visible{outline-color:currentColor}\n";
    // What names the page for a screen reader and stays out of sight.
    css += ".unseen{position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;"
           "overflow:hidden;clip-path:inset(50%);white-space:nowrap}\n";
    // Labels: one left-aligned line on the window's colour, no border, a fixed size.
    css += ".label{padding:0;white-space:nowrap;overflow:hidden;text-align:left;"
           "line-height:normal;background:" +
           back + "}\n";
    for (const Control &control : kControls)
        css += style(control);
    css += "[hidden]{display:none!important}\n";
    return css;
}

// The first board: the picture for a screen of ratio 1 in the page itself, so that it needs no
// request of its own; those for ratios 2 and 3 (board-2.png, board-3.png) beside the page.
std::string firstBoard(const std::string &picture) {
    const int width = kPitch * lemvaro::kColumns, height = kPitch * lemvaro::kRows;
    return "<img id=\"firstBoard\" elementtiming=\"board\" alt=\"\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" src=\"data:image/png;base64," + picture +
           "\" srcset=\"board-2.png 2x, board-3.png 3x\">\n";
}

// `game` and `wasm` are the integrity of lemvaro.js and lemvaro.wasm: the page runs the
// game only from files of its own build.
std::string page(const std::string &boardPicture, const std::string &pageScript,
                 const std::string &game, const std::string &wasm) {
    const std::string css = styleSheet();
    char styleHash[48], scriptHash[48]; // 44 characters of base64
    jsSha256Base64(css.c_str(), styleHash, sizeof styleHash);
    const std::string script = "\n" + pageScript;
    jsSha256Base64(script.c_str(), scriptHash, sizeof scriptHash);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    // Scripts and WebAssembly from the page's own folder only; the one inline script and the
    // one inline style by their hashes; pictures from the folder or the page itself; nothing
    // from elsewhere.
    html += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; "
            "script-src 'self' 'wasm-unsafe-eval' 'sha256-" +
            std::string(scriptHash) + "'; img-src 'self' data:; style-src 'sha256-" +
            std::string(styleHash) +
            "'; object-src 'none'; base-uri 'none'; form-action 'none'\">\n";
    html += "<title>" + std::string(kCaption) + "</title>\n";
    html += "<meta name=\"description\" content=\"" + std::string(kDescription) + "\">\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<meta name=\"theme-color\" content=\"" + colour(kBackground) + "\">\n";
    html += "<link rel=\"icon\" href=\"favicon.ico\">\n";
    html += "<style>" + css + "</style>\n</head>\n<body>\n";
    // The page's main part: the game, then a heading that names it, which a screen reader
    // finds and no one sees. After the game, not before: a screen reader that opens the page
    // where its first content is the game's application hands the keys to the game at once
    // (Orca's focus mode); before it, the heading would have Orca read the page aloud from the
    // top and keep its browse mode.
    html += "<main>\n";
    // The panel is an application to a screen reader, which then hands it the letter keys.
    html += "<div id=\"window\" role=\"application\" aria-label=\"" +
            std::string(lemvaro::access::kWindow.name) + "\">\n";
    // The board's pictures first, under everything else; the board itself is the tiles.
    html += firstBoard(boardPicture);
    html += "<canvas id=\"board\" width=\"0\" height=\"0\" aria-hidden=\"true\"></canvas>\n";
    // The parts in the order a screen reader reads them.
    for (const lemvaro::access::Part &part : lemvaro::access::kReadingOrder) {
        if (part.role == lemvaro::access::Role::Board) {
            html += boardTable();
            continue;
        }
        html += element(part);
    }
    // What the page says when the game cannot be loaded, and the way to try again.
    html += "<div id=\"failure\" role=\"alert\"></div>\n";
    html += "<button id=\"retry\" type=\"button\" hidden>try again</button>\n";
    html += "</div>\n<h1 class=\"unseen\">" + gameName() + "</h1>\n</main>\n";
    // The page's script, last: run as soon as the panel is parsed, before any file of the game
    // has arrived; it holds up neither the parsing nor the first frame, and fetches the game's
    // files (named by their digests) itself.
    html +=
        "<script data-game=\"" + game + "\" data-wasm=\"" + wasm + "\">" + script + "</script>\n";
    html += "</body>\n</html>\n";
    return html;
}

// What a browser installs: the game's name, its icons, its colours, a window of its own. The
// name is the game's alone, so that a new release is the same app (the version shows in the
// window's title); with no "id", the app is known by its start URL, the page's own folder,
// so that two copies on one host are two apps.
std::string manifest() {
    const std::string name = gameName();
    std::string json = "{\n";
    json += "  \"name\": \"" + name + "\",\n";
    json += "  \"short_name\": \"" + name + "\",\n";
    json += "  \"start_url\": \"./\",\n  \"scope\": \"./\",\n";
    json += "  \"display\": \"standalone\",\n";
    json += "  \"background_color\": \"" + colour(kBackground) + "\",\n";
    json += "  \"theme_color\": \"" + colour(kBackground) + "\",\n";
    json += "  \"icons\": [\n";
    json += "    {\"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\"},\n";
    json += "    {\"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\"},\n";
    // The same picture with room to spare, for a launcher that cuts icons to its own shape.
    json += "    {\"src\": \"icon-maskable-512.png\", \"sizes\": \"512x512\", "
            "\"type\": \"image/png\", \"purpose\": \"maskable\"}\n";
    json += "  ]\n}\n";
    return json;
}

// The file at `path` in base64, or an empty text when it cannot be read.
std::string fileBase64(const char *path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        for (std::size_t j = 0; j < 4; ++j)
            text += j <= n ? digits[group >> (18 - 6 * j) & 63] : '=';
    }
    return text;
}

bool write(const std::string &path, const std::string &text) {
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && ok;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: %s SITE_DIR BOARD.png PAGE.js (after lemvaro.js and "
                     "lemvaro.wasm)\n",
                     argv[0]);
        return 2;
    }
    const std::string site = argv[1];
    const std::string boardPicture = fileBase64(argv[2]);
    if (boardPicture.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    std::ifstream scriptFile(argv[3]);
    const std::string pageScript{std::istreambuf_iterator<char>(scriptFile),
                                 std::istreambuf_iterator<char>()};
    if (pageScript.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 1;
    }
    const std::string game = integrity(site + "/lemvaro.js"),
                      wasm = integrity(site + "/lemvaro.wasm");
    if (game.empty() || wasm.empty()) {
        std::fprintf(stderr, "cannot read %s/lemvaro.js and lemvaro.wasm\n", site.c_str());
        return 1;
    }
    const bool ok = write(site + "/index.html", page(boardPicture, pageScript, game, wasm));
    return write(site + "/manifest.webmanifest", manifest()) && ok ? 0 : 1;
}
