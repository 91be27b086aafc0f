// command_line.cpp -- --help (what the program does, its files, its controls),
// --version, and the error for any other argument.
#include "app/command_line.h"

#include <algorithm>
#include <cstring>
#include <string>

#ifndef RELIEVO_VERSION
#error "RELIEVO_VERSION (the project's version) is set by app/CMakeLists.txt"
#endif

// Turns the program's arguments into start options, or into an answer and an exit status.
// AnswerCommandLine scans the whole argument list first, filling StartOptions and noting any
// request for help or version, and prints an answer only after that. The two tables of input and
// action rows are the one source for the help texts: HelpText lays both out in wrapped columns for
// a terminal, while ControlsNote hands controlHelp on unwrapped. The executable calls the parser
// before its ordinary static objects are constructed, so the tables must stay plain pointers to
// constant strings, which need no construction at run time.
const ControlHelp controlHelp[] = {
    {"Arrow keys", "walk forward and back, strafe left and right (10 units a second)"},
    {"Mouse wheel", "walk forward and back, as Up and Down do: 1 unit a notch"},
    {"Insert / Delete", "climb / descend"},
    {"Page Up / Page Down", "climb / descend, as Insert and Delete do"},
    {"Left-button drag", "turn the view (0.3 degree a pixel)"},
    {"Right button held", "roll"},
    {"T",
     "aim at the centre of the plane and orbit it: the arrow keys then circle it and "
     "move toward it and away, always facing it; T again stops the orbit"},
    {"O", "level the view along -z where the eye stands"},
    {"P", "bring the eye to the centre of the plane (re-aimed at the target while orbiting)"},
    {"R",
     "reset the view: the eye at the centre of the plane, in it, looking along -z "
     "(walk back with Down to see the plane)"},
    {"Space", "overview: a model of the camera seen from a fixed observer at (5, 5, 5)"},
    {"Escape, File > Fullscreen",
     "full screen and back (the view starts again); with F1's table shown, Escape takes the "
     "table away instead"},
    {"F10, or Alt pressed alone",
     "the menu bar from the keyboard: Left and Right along it, "
     "Down or Return opens a menu, Up and Down through it, Return "
     "chooses, Escape steps back"},
    {"Alt+underlined letter", "opens that menu; in an open menu, chooses that item"},
    {"Bump menu", "Only HeightMap, Only Base Texture, All; Use Multitexture"},
    {"Alt+/ or Alt+?", "About box"},
    {"F2, View > Workbench",
     "the workbench: the effect's parameters live, the passes one by "
     "one, per-pixel lighting beside emboss, the frame times; a picture (BMP, PNG or JPEG) "
     "dropped on the window opens it and becomes the height map or the base texture"},
    {"F12", "save the frame as relievo-YYYYMMDD-HHMMSS.png in the working directory"},
    {"F1", "this table over the scene; F1 or Escape takes it away"},
};
// The header declares the array without a size, so other files cannot apply sizeof to it and need
// this count.
const int controlHelpCount = sizeof controlHelp / sizeof controlHelp[0];

// The two port-specific texts are arrays defined elsewhere; a row holds just their address, which
// keeps this table constant-initialized too.
const ControlHelp optionHelp[] = {
    {"--user-folder", USER_FOLDER_HELP},
    {"--verbose", VERBOSE_HELP},
    {"--vsync",
     "each frame waits for the display's refresh, as the workbench's \"Sync to the "
     "display\" does: fewer frames, less processor time; without it frames come as fast "
     "as the loop turns"},
    {"--height FILE",
     "the height map from FILE in place of bump.bmp: a BMP, PNG or JPEG picture (told by its "
     "content, not its name), read at start and at each switch to full screen and back"},
    {"--base FILE", "the colour texture from FILE in place of basetex.bmp, likewise"},
    {"-h, --help", "prints what it does, these files, the controls and these options, and ends"},
    {"--version", "prints its name and version, and ends"},
};
const int optionHelpCount = sizeof optionHelp / sizeof optionHelp[0];

namespace {

constexpr int HELP_LINE_WIDTH = 79;

// Printed by the help and also inside both error messages, so it ends with a newline that the
// "Try" line follows.
const char HELP_USAGE[] =
    "Usage: relievo [--user-folder] [--verbose] [--vsync]\n"
    "               [--height FILE] [--base FILE]\n"
    "       relievo --help | --version\n";

// Goes out as it stands, without AppendWrapped, so its line breaks and column spacing are kept by
// hand. It must end with the "Controls:" line because HelpText appends that table directly after
// it.
const char HELP_ABOUT[] =
    "\n"
    "Shows emboss bump mapping live with OpenGL 1.1: a textured plane whose surface\n"
    "looks carved by a height map, lit by a light that circles above it (the yellow\n"
    "point), seen through a camera you steer. The menus show each stage of the\n"
    "effect. Start it in a folder that holds the two pictures, or with\n"
    "--user-folder; name pictures of your own with --height and --base.\n"
    "\n"
    "Files, in the working directory:\n"
    "  basetex.bmp  read     the colour texture (or the file --base names)\n"
    "  bump.bmp     read     the height map (or the file --height names)\n"
    "  Bump.wri     written  a plain-text log: the machine, the OpenGL driver and\n"
    "                        every step of start-up, display switching and shutdown\n"
    "  relievo-YYYYMMDD-HHMMSS.png\n"
    "               written  a frame F12 saved (PNG)\n"
    "\n"
    "Controls:\n";

// Appends text at column indent, words wrapped at HELP_LINE_WIDTH; later lines start at indent.
void AppendWrapped(std::string& out, const char* text, size_t indent) {
    // The caller has already filled the line up to indent, so counting starts there. While column
    // equals indent no word is on the line yet, and neither a space nor a break is put before the
    // next one.
    size_t column = indent;
    const char* word = text;
    while (*word) {
        size_t length = std::strcspn(word, " ");
        // The 1 is the space before the word. At column 70 a word of 8 ends at 79 and stays; one
        // of 9 would reach 80 and moves down. A word too long for a whole line is written anyway,
        // since the first word never breaks.
        if (column > indent && column + 1 + length > HELP_LINE_WIDTH) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out.append(word, length);
        column += length;
        word += length;
        while (*word == ' ') ++word;
    }
    out += '\n';
}

// The rows as two columns: each input, then its action from a column past the longest input.
void AppendTable(std::string& text, const ControlHelp* rows, int count) {
    size_t inputWidth = 0;
    for (int i = 0; i < count; ++i) inputWidth = std::max(inputWidth, std::strlen(rows[i].input));
    // Two columns of margin, the longest input, then a gap of two. The longest control input has
    // 25 characters, giving 29; the longest option has 13, giving 17, as each table is measured
    // alone.
    const size_t indent = 2 + inputWidth + 2;
    for (int i = 0; i < count; ++i) {
        std::string line = "  ";
        line += rows[i].input;
        // Pads with spaces and can't cut the input, because indent is at least four more than its
        // length.
        line.resize(indent, ' ');
        text += line;
        AppendWrapped(text, rows[i].action, indent);
    }
}

std::string HelpText() {
    std::string text = HELP_USAGE;
    text += HELP_ABOUT;
    AppendTable(text, controlHelp, controlHelpCount);
    text += "\nOptions:\n";
    AppendTable(text, optionHelp, optionHelpCount);
    return text;
}

}  // namespace

std::string ControlsNote() {
    std::string text = "Controls (F1 or Escape closes this table)\n\n";
    for (const ControlHelp& control : controlHelp) {
        text += control.input;
        text += '\t';
        text += control.action;
        text += '\n';
    }
    // Drops the newline after the last row, so the note doesn't end in an empty line.
    text.pop_back();
    return text;
}

// A wrong argument wins over a request for help: "--help --bogus" prints only the error and
// returns 2, as nothing is answered until the loop is through. If an option is repeated, the last
// file given counts.
int AnswerCommandLine(int argc, char** argv, FILE* out, FILE* err, StartOptions* options) {
    *options = StartOptions{};
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            help = true;
        } else if (std::strcmp(argument, "--version") == 0) {
            version = true;
        } else if (std::strcmp(argument, "--user-folder") == 0) {
            options->userFolder = 1;
        } else if (std::strcmp(argument, "--verbose") == 0) {
            options->verbose = 1;
        } else if (std::strcmp(argument, "--vsync") == 0) {
            options->vsync = 1;
        } else if (std::strcmp(argument, "--height") == 0 || std::strcmp(argument, "--base") == 0) {
            // The bounds test must come first, since it guards the read of the next argument. Any
            // non-empty string is accepted as the file, even one that starts with dashes:
            // "--height --vsync" names a file "--vsync" and leaves vsync off.
            if (i + 1 >= argc || !*argv[i + 1]) {
                std::fprintf(err, "relievo: %s needs a picture file\n%sTry 'relievo --help'.\n",
                             argument, HELP_USAGE);
                return 2;
            }
            (argument[2] == 'h' ? options->heightMap : options->baseTexture) = argv[++i];
        } else {
            std::fprintf(err, "relievo: unknown argument '%s'\n%sTry 'relievo --help'.\n", argument,
                         HELP_USAGE);
            return 2;
        }
    }
    // -1 can't be mistaken for an exit status; the caller ends the process on any result from 0
    // up.
    if (!help && !version) return -1;
    // With both requested, the help is printed and the version is not.
    if (help) std::fputs(HelpText().c_str(), out);
    else std::fputs("Relievo " RELIEVO_VERSION "\n", out);
    // The flush is needed here because the caller ends with _Exit, which need not write out
    // buffered output. It also brings out late failures such as a full disk, while ferror catches
    // a write that had already failed earlier.
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}
