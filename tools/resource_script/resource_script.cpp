// resource_script.cpp -- writes res/'s tables as a Windows resource script, so that the
// Windows build's menu, accelerators, About box, icons and strings are real resources made
// from the same tables the Linux layer reads. A program of the build machine's: the Windows
// build compiles it for the host, runs it, and hands what it writes to windres.
//
//   resource_script OUTPUT_FOLDER VERSION
//
// writes OUTPUT_FOLDER/relievo.rc and one .ico a icon (icon_<id>.ico) beside it. A menu item
// shows the shortcut the Linux menu shows beside it (its text after a tab, or else its
// accelerator's, from the table of the menu's own number).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/ui/ui_local.h"

namespace {

// A string as a resource script quotes it: '"' doubled, '\' and the tab escaped.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += "\"\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(value));
    return text;
}

const AcceleratorResource* AcceleratorTable(const ResourceModule& module, UINT id) {
    for (int i = 0; i < module.acceleratorCount; ++i)
        if (module.accelerators[i].id == id) return &module.accelerators[i];
    return nullptr;
}

// ---------------------------------------------------------------------------
// Icons: each image 32 bits a pixel (the mask's transparent pixels with alpha 0), with the
// 1-bit mask Windows draws older displays with.
// ---------------------------------------------------------------------------

void PutWord(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void PutDword(std::vector<unsigned char>& out, uint32_t value) {
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

// One image as an icon file stores it: the info header (twice the height: colours, then
// mask), the colour rows and the mask rows, both bottom-up.
std::vector<unsigned char> IconImageData(const IconImage& image) {
    const int width = image.width, height = image.height;
    const int maskStride = ((width + 31) / 32) * 4;
    std::vector<unsigned char> out;
    PutDword(out, 40);
    PutDword(out, static_cast<uint32_t>(width));
    PutDword(out, static_cast<uint32_t>(height * 2));
    PutWord(out, 1);
    PutWord(out, 32);
    PutDword(out, 0);
    PutDword(out, static_cast<uint32_t>(width * height * 4 + maskStride * height));
    for (int i = 0; i < 4; ++i) PutDword(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            const uint32_t rgb = image.palette[image.pixels[at] & 0x0F];
            out.push_back(static_cast<unsigned char>(rgb & 0xFF));
            out.push_back(static_cast<unsigned char>((rgb >> 8) & 0xFF));
            out.push_back(static_cast<unsigned char>((rgb >> 16) & 0xFF));
            out.push_back(image.mask[at] ? 0 : 0xFF);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<unsigned char> row(static_cast<size_t>(maskStride), 0);
        for (int x = 0; x < width; ++x)
            if (image.mask[static_cast<size_t>(y) * width + x])
                row[static_cast<size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool WriteIconFile(const std::string& path, const IconResource& icon) {
    std::vector<std::vector<unsigned char>> images;
    for (int i = 0; i < icon.count; ++i) images.push_back(IconImageData(icon.images[i]));
    std::vector<unsigned char> out;
    PutWord(out, 0);  // reserved
    PutWord(out, 1);  // an icon
    PutWord(out, static_cast<unsigned>(icon.count));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(icon.count);
    for (int i = 0; i < icon.count; ++i) {
        const IconImage& image = icon.images[i];
        out.push_back(static_cast<unsigned char>(image.width >= 256 ? 0 : image.width));
        out.push_back(static_cast<unsigned char>(image.height >= 256 ? 0 : image.height));
        out.push_back(0);  // colours: not a palette image
        out.push_back(0);
        PutWord(out, 1);   // planes
        PutWord(out, 32);  // bits a pixel
        PutDword(out, static_cast<uint32_t>(images[static_cast<size_t>(i)].size()));
        PutDword(out, offset);
        offset += static_cast<uint32_t>(images[static_cast<size_t>(i)].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

// ---------------------------------------------------------------------------
// The script's parts
// ---------------------------------------------------------------------------

std::string ItemText(const MenuItemTemplate& item, const AcceleratorResource* accelerators) {
    const std::string text = item.text ? item.text : "";
    const std::string shortcut = platform::ItemShortcutText(text, accelerators, item.id);
    const std::string label = platform::ItemLabelText(text);
    return shortcut.empty() ? label : label + "\t" + shortcut;
}

std::string ItemOptions(UINT flags) {
    std::string options;
    if (flags & MF_CHECKED) options += ", CHECKED";
    if (flags & MF_GRAYED) options += ", GRAYED";
    return options;
}

// The items from index on, up to and with the one that ends their popup (MF_END), each popup's
// own items inside it; index is left past them.
void WriteMenuItems(std::string& out, const MenuResource& menu, int& index,
                    const AcceleratorResource* accelerators, const std::string& indent) {
    while (index < menu.count) {
        const MenuItemTemplate& item = menu.items[index++];
        if (item.flags & MF_POPUP) {
            out += indent + "POPUP " + Quoted(item.text ? item.text : "") +
                   ItemOptions(item.flags) + "\n" + indent + "BEGIN\n";
            WriteMenuItems(out, menu, index, accelerators, indent + "    ");
            out += indent + "END\n";
        } else if (item.flags & MF_SEPARATOR) {
            out += indent + "MENUITEM SEPARATOR\n";
        } else {
            out += indent + "MENUITEM " + Quoted(ItemText(item, accelerators)) + ", " +
                   std::to_string(item.id) + ItemOptions(item.flags) + "\n";
        }
        if (item.flags & MF_END) return;
    }
}

void WriteMenu(std::string& out, const ResourceModule& module, const MenuResource& menu) {
    out += std::to_string(menu.id) + " MENU\nBEGIN\n";
    int index = 0;
    WriteMenuItems(out, menu, index, AcceleratorTable(module, menu.id), "    ");
    out += "END\n\n";
}

void WriteAccelerators(std::string& out, const AcceleratorResource& table) {
    out += std::to_string(table.id) + " ACCELERATORS\nBEGIN\n";
    for (int i = 0; i < table.count; ++i) {
        const ACCEL& entry = table.entries[i];
        out += "    " + std::to_string(entry.key) + ", " + std::to_string(entry.cmd);
        out += (entry.fVirt & FVIRTKEY) ? ", VIRTKEY" : ", ASCII";
        if (entry.fVirt & FNOINVERT) out += ", NOINVERT";
        if (entry.fVirt & FSHIFT) out += ", SHIFT";
        if (entry.fVirt & FCONTROL) out += ", CONTROL";
        if (entry.fVirt & FALT) out += ", ALT";
        out += "\n";
    }
    out += "END\n\n";
}

// The system's own classes by their numbers, as the dialog manager's own templates name them
// (windres takes a number there, and no name unquoted); any other class by its name.
std::string ControlClass(const std::string& name) {
    struct Predefined {
        const char* name;
        const char* number;
    };
    const Predefined classes[] = {{"BUTTON", "0x80"},  {"EDIT", "0x81"},      {"STATIC", "0x82"},
                                  {"LISTBOX", "0x83"}, {"SCROLLBAR", "0x84"}, {"COMBOBOX", "0x85"}};
    for (const Predefined& predefined : classes)
        if (name == predefined.name) return predefined.number;
    return Quoted(name);
}

void WriteDialog(std::string& out, const DialogTemplate& dialog) {
    out += std::to_string(dialog.id) + " DIALOGEX " + std::to_string(dialog.x) + ", " +
           std::to_string(dialog.y) + ", " + std::to_string(dialog.cx) + ", " +
           std::to_string(dialog.cy) + "\n";
    out += "STYLE " + Hex(dialog.style) + "\n";
    out += "CAPTION " + Quoted(dialog.caption ? dialog.caption : "") + "\n";
    if (dialog.fontName)
        out += "FONT " + std::to_string(dialog.pointSize) + ", " + Quoted(dialog.fontName) + "\n";
    out += "BEGIN\n";
    for (int i = 0; i < dialog.controlCount; ++i) {
        const DialogControlTemplate& control = dialog.controls[i];
        // An icon's text is the number of the icon it shows.
        const bool icon = std::string(control.controlClass) == "STATIC" &&
                          (control.style & SS_TYPEMASK) == SS_ICON;
        const std::string text =
            icon ? std::to_string(control.iconId) : Quoted(control.text ? control.text : "");
        out += "    CONTROL " + text + ", " + std::to_string(control.id) + ", " +
               ControlClass(control.controlClass) + ", " + Hex(control.style) + ", " +
               std::to_string(control.x) + ", " + std::to_string(control.y) + ", " +
               std::to_string(control.cx) + ", " + std::to_string(control.cy);
        if (control.exStyle) out += ", " + Hex(control.exStyle);
        out += "\n";
    }
    out += "END\n\n";
}

void WriteStrings(std::string& out, const ResourceModule& module) {
    out += "STRINGTABLE\nBEGIN\n";
    for (int i = 0; i < module.stringCount; ++i)
        out += "    " + std::to_string(module.strings[i].id) + ", " +
               Quoted(module.strings[i].text) + "\n";
    out += "END\n\n";
}

// The version as the file's properties show it: "1.0.0" as 1,0,0,0.
void WriteVersion(std::string& out, const std::string& version) {
    unsigned parts[4] = {0, 0, 0, 0};
    std::sscanf(version.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    const std::string numbers = std::to_string(parts[0]) + "," + std::to_string(parts[1]) + "," +
                                std::to_string(parts[2]) + "," + std::to_string(parts[3]);
    out += "1 VERSIONINFO\nFILEVERSION " + numbers + "\nPRODUCTVERSION " + numbers + "\n";
    out += "FILETYPE 1\nBEGIN\n";
    out += "    BLOCK \"StringFileInfo\"\n    BEGIN\n        BLOCK \"040904B0\"\n        BEGIN\n";
    out += "            VALUE \"FileDescription\", \"Relievo: emboss bump mapping\"\n";
    out += "            VALUE \"FileVersion\", " + Quoted(version) + "\n";
    out += "            VALUE \"ProductName\", \"Relievo\"\n";
    out += "            VALUE \"ProductVersion\", " + Quoted(version) + "\n";
    out += "            VALUE \"OriginalFilename\", \"relievo.exe\"\n";
    out += "        END\n    END\n";
    out +=
        "    BLOCK \"VarFileInfo\"\n    BEGIN\n        VALUE \"Translation\", 0x409, 1200\n"
        "    END\nEND\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: resource_script OUTPUT_FOLDER VERSION\n");
        return 2;
    }
    const std::string folder = argv[1];
    const ResourceModule& module = programResources;

    std::string script =
        "// relievo.rc -- written by tools/resource_script from res/'s tables; not edited "
        "by hand.\n\n";
    for (int i = 0; i < module.iconCount; ++i) {
        const IconResource& icon = module.icons[i];
        const std::string name = "icon_" + std::to_string(icon.id) + ".ico";
        if (!WriteIconFile(folder + "/" + name, icon)) {
            std::fprintf(stderr, "resource_script: cannot write %s/%s\n", folder.c_str(),
                         name.c_str());
            return 1;
        }
        script += std::to_string(icon.id) + " ICON " + Quoted(name) + "\n";
    }
    script += "\n";
    for (int i = 0; i < module.menuCount; ++i) WriteMenu(script, module, module.menus[i]);
    for (int i = 0; i < module.acceleratorCount; ++i)
        WriteAccelerators(script, module.accelerators[i]);
    for (int i = 0; i < module.dialogCount; ++i) WriteDialog(script, module.dialogs[i]);
    WriteStrings(script, module);
    WriteVersion(script, argv[2]);

    const std::string path = folder + "/relievo.rc";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written =
        file && std::fwrite(script.data(), 1, script.size(), file) == script.size();
    if (!file || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "resource_script: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
