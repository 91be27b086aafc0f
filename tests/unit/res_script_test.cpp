// res_script_test.cpp -- the Windows build's resources: the script tools/resource_script writes
// from res/'s tables, compiled by windres as the Windows build compiles it, and the compiled
// resources read back: the menu, its items' texts with the shortcuts the Linux menu shows
// beside them, the accelerators, the About box with its controls, the strings and each icon's
// pixels, against the tables.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "platform/ui/ui_local.h"
#include "res/resource.h"

namespace {

namespace fs = std::filesystem;

const ResourceModule& R = programResources;

// The resource types read here.
constexpr unsigned RT_ICON_TYPE = 3, RT_MENU_TYPE = 4, RT_DIALOG_TYPE = 5, RT_STRING_TYPE = 6,
                   RT_ACCELERATOR_TYPE = 9, RT_GROUP_ICON_TYPE = 14;

// One resource of a .res file: its type and name (numbers; every one here has numbers) and data.
struct Resource {
    unsigned type = 0, name = 0;
    std::vector<unsigned char> data;
};

// Little-endian reads from a block, which fail the test rather than read past its end.
class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& data, size_t at = 0) : data_(data), at_(at) {}
    unsigned Word() {
        if (at_ + 2 > data_.size()) return Fail();
        at_ += 2;
        return unsigned(data_[at_ - 2]) | unsigned(data_[at_ - 1]) << 8;
    }
    uint32_t Dword() {
        const uint32_t low = Word();
        return low | uint32_t(Word()) << 16;
    }
    int Short() { return int(int16_t(Word())); }
    unsigned Byte() {
        if (at_ + 1 > data_.size()) return Fail();
        return data_[at_++];
    }
    // A 0-terminated UTF-16 string of ASCII characters.
    std::string Text() {
        std::string text;
        for (unsigned c = Word(); c != 0 && !failed_; c = Word()) text += char(c);
        return text;
    }
    // A name or ordinal: 0xFFFF and a number, or a string (returned; the number is then -1).
    std::string NameOrNumber(int* number) {
        *number = -1;
        if (at_ + 2 <= data_.size() && data_[at_] == 0xFF && data_[at_ + 1] == 0xFF) {
            Word();
            *number = int(Word());
            return std::string();
        }
        return Text();
    }
    void AlignTo(size_t alignment) { at_ = (at_ + alignment - 1) / alignment * alignment; }
    size_t At() const { return at_; }
    bool Failed() const { return failed_; }

private:
    unsigned Fail() {
        failed_ = true;
        at_ = data_.size();
        return 0;
    }
    const std::vector<unsigned char>& data_;
    size_t at_;
    bool failed_ = false;
};

std::vector<unsigned char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The script written and compiled once for all the tests: its resources by type and name.
class CompiledResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path folder =
            fs::temp_directory_path() / ("res_script." + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string script =
            std::string("'") + RELIEVO_RESOURCE_SCRIPT + "' '" + folder.string() + "' 1.2.3";
        written_ = std::system(script.c_str()) == 0;
        // windres finds the icons beside the script, as the Windows build's does.
        const std::string compile = "cd '" + folder.string() + "' && '" + RELIEVO_WINDRES +
                                    "' -O res relievo.rc -o relievo.res";
        compiled_ = written_ && std::system(compile.c_str()) == 0;
        if (compiled_) Parse(ReadBytes(folder / "relievo.res"));
        fs::remove_all(folder);
    }

    // A .res file: headers (data size, header size, type, name, ...) each followed by its data,
    // both on 4-byte boundaries; the first, empty, resource marks the format.
    static void Parse(const std::vector<unsigned char>& file) {
        size_t at = 0;
        while (at + 8 <= file.size()) {
            Reader header(file, at);
            const uint32_t dataSize = header.Dword(), headerSize = header.Dword();
            int type = 0, name = 0;
            header.NameOrNumber(&type);
            header.NameOrNumber(&name);
            if (header.Failed() || headerSize < 8 || at + headerSize + dataSize > file.size()) {
                parsed_ = false;
                return;
            }
            Resource resource;
            resource.type = unsigned(type);
            resource.name = unsigned(name);
            resource.data.assign(file.begin() + long(at + headerSize),
                                 file.begin() + long(at + headerSize + dataSize));
            if (dataSize > 0) resources_.push_back(resource);
            at = (at + headerSize + dataSize + 3) / 4 * 4;
        }
        parsed_ = true;
    }

    void SetUp() override {
        ASSERT_TRUE(written_) << RELIEVO_RESOURCE_SCRIPT << " failed";
        ASSERT_TRUE(compiled_) << "windres did not compile the script";
        ASSERT_TRUE(parsed_) << "the compiled resources could not be read";
    }

    // The compiled resource of the type and number; null, failing the test, when there is none.
    static const Resource* Find(unsigned type, unsigned name) {
        for (const Resource& resource : resources_)
            if (resource.type == type && resource.name == name) return &resource;
        ADD_FAILURE() << "no resource of type " << type << " and number " << name;
        return nullptr;
    }

    static bool written_, compiled_, parsed_;
    static std::vector<Resource> resources_;
};

bool CompiledResources::written_ = false;
bool CompiledResources::compiled_ = false;
bool CompiledResources::parsed_ = false;
std::vector<Resource> CompiledResources::resources_;

const AcceleratorResource* AcceleratorTable(UINT id) {
    for (int i = 0; i < R.acceleratorCount; ++i)
        if (R.accelerators[i].id == id) return &R.accelerators[i];
    return nullptr;
}

// A menu's items in the template's order, each popup followed by its own items, MF_END on the
// last of each level: the order and the marks of res/'s flat list. Each item's text is what the
// Linux menu shows, its label and then, after a tab, the shortcut beside it.
TEST_F(CompiledResources, TheMenuHasTheTablesItemsMarksAndShortcuts) {
    for (int m = 0; m < R.menuCount; ++m) {
        const MenuResource& menu = R.menus[m];
        const Resource* compiled = Find(RT_MENU_TYPE, menu.id);
        if (!compiled) continue;
        Reader reader(compiled->data);
        // The classic template's header: its version and its size past the header, both 0.
        EXPECT_EQ(reader.Dword(), 0u);
        const AcceleratorResource* accelerators = AcceleratorTable(menu.id);
        for (int i = 0; i < menu.count; ++i) {
            const MenuItemTemplate& item = menu.items[i];
            const unsigned flags = reader.Word();
            const unsigned marks = MF_POPUP | MF_CHECKED | MF_GRAYED | MF_END;
            EXPECT_EQ(flags & marks, item.flags & marks) << "item " << i;
            if (item.flags & MF_POPUP) {
                EXPECT_EQ(reader.Text(), item.text) << "item " << i;
                continue;
            }
            EXPECT_EQ(reader.Word(), item.id) << "item " << i;
            const std::string text = reader.Text();
            if (item.flags & MF_SEPARATOR) {
                EXPECT_EQ(text, "") << "item " << i;
                continue;
            }
            const std::string shortcut =
                platform::ItemShortcutText(item.text, accelerators, item.id);
            const std::string label = platform::ItemLabelText(item.text);
            EXPECT_EQ(text, shortcut.empty() ? label : label + "\t" + shortcut) << "item " << i;
        }
        EXPECT_FALSE(reader.Failed());
        EXPECT_EQ(reader.At(), compiled->data.size()) << "items beyond the table's";
    }
}

TEST_F(CompiledResources, TheAcceleratorsAreTheTablesKeysAndCommands) {
    for (int t = 0; t < R.acceleratorCount; ++t) {
        const AcceleratorResource& table = R.accelerators[t];
        const Resource* compiled = Find(RT_ACCELERATOR_TYPE, table.id);
        if (!compiled) continue;
        ASSERT_EQ(compiled->data.size(), size_t(table.count) * 8);
        Reader reader(compiled->data);
        for (int i = 0; i < table.count; ++i) {
            const ACCEL& entry = table.entries[i];
            // FNOINVERT does nothing on 32-bit Windows, and windres leaves it out.
            const unsigned kinds = FVIRTKEY | FSHIFT | FCONTROL | FALT;
            const unsigned flags = reader.Word();
            EXPECT_EQ(flags & kinds, entry.fVirt & kinds) << "entry " << i;
            EXPECT_EQ((flags & 0x80) != 0, i == table.count - 1) << "the end mark, entry " << i;
            EXPECT_EQ(reader.Word(), entry.key) << "entry " << i;
            EXPECT_EQ(reader.Word(), entry.cmd) << "entry " << i;
            reader.Word();
        }
    }
}

// The extended template: the style (with the font's DS_SETFONT), place, caption and font, and
// each control's class, text (an icon's number for an icon), id, styles and place.
TEST_F(CompiledResources, TheAboutBoxIsTheTablesDialog) {
    const std::map<std::string, int> classAtoms = {{"BUTTON", 0x80}, {"STATIC", 0x82}};
    for (int d = 0; d < R.dialogCount; ++d) {
        const DialogTemplate& dialog = R.dialogs[d];
        const Resource* compiled = Find(RT_DIALOG_TYPE, dialog.id);
        if (!compiled) continue;
        Reader reader(compiled->data);
        EXPECT_EQ(reader.Word(), 1u);       // version
        EXPECT_EQ(reader.Word(), 0xFFFFu);  // the extended template's signature
        reader.Dword();                     // help id
        EXPECT_EQ(reader.Dword(), 0u);      // extended style
        EXPECT_EQ(reader.Dword(), dialog.style | DS_SETFONT);
        ASSERT_EQ(int(reader.Word()), dialog.controlCount);
        EXPECT_EQ(reader.Short(), dialog.x);
        EXPECT_EQ(reader.Short(), dialog.y);
        EXPECT_EQ(reader.Short(), dialog.cx);
        EXPECT_EQ(reader.Short(), dialog.cy);
        int number = 0;
        EXPECT_EQ(reader.NameOrNumber(&number), "");  // no menu
        EXPECT_EQ(reader.NameOrNumber(&number), "");  // the dialog class
        EXPECT_EQ(reader.Text(), dialog.caption);
        EXPECT_EQ(reader.Word(), dialog.pointSize);
        reader.Word();  // weight
        reader.Byte();  // italic
        reader.Byte();  // character set
        EXPECT_EQ(reader.Text(), dialog.fontName);
        for (int i = 0; i < dialog.controlCount; ++i) {
            const DialogControlTemplate& control = dialog.controls[i];
            reader.AlignTo(4);
            reader.Dword();  // help id
            EXPECT_EQ(reader.Dword(), control.exStyle) << "control " << i;
            EXPECT_EQ(reader.Dword(), control.style) << "control " << i;
            EXPECT_EQ(reader.Short(), control.x) << "control " << i;
            EXPECT_EQ(reader.Short(), control.y) << "control " << i;
            EXPECT_EQ(reader.Short(), control.cx) << "control " << i;
            EXPECT_EQ(reader.Short(), control.cy) << "control " << i;
            EXPECT_EQ(int32_t(reader.Dword()), control.id) << "control " << i;
            int atom = 0;
            reader.NameOrNumber(&atom);
            EXPECT_EQ(atom, classAtoms.at(control.controlClass)) << "control " << i;
            int icon = 0;
            const std::string text = reader.NameOrNumber(&icon);
            if ((control.style & SS_TYPEMASK) == SS_ICON && atom == 0x82)
                EXPECT_EQ(icon, int(control.iconId)) << "control " << i;
            else EXPECT_EQ(text, control.text) << "control " << i;
            EXPECT_EQ(reader.Word(), 0u) << "control " << i << ": no creation data";
        }
        EXPECT_FALSE(reader.Failed());
    }
}

// Strings come in blocks of 16, block n holding the numbers 16 (n - 1) to 16 n - 1, each a
// length and its characters.
TEST_F(CompiledResources, EachStringIsInItsBlockAtItsPlace) {
    for (int s = 0; s < R.stringCount; ++s) {
        const StringResource& string = R.strings[s];
        const Resource* block = Find(RT_STRING_TYPE, string.id / 16 + 1);
        if (!block) continue;
        Reader reader(block->data);
        for (unsigned i = 0; i < string.id % 16; ++i)
            for (unsigned length = reader.Word(); length > 0; --length) reader.Word();
        std::string text;
        for (unsigned length = reader.Word(); length > 0; --length) text += char(reader.Word());
        EXPECT_EQ(text, string.text) << "string " << string.id;
        EXPECT_FALSE(reader.Failed());
    }
}

// Each icon's group names one image a table image, of its size, 32 bits a pixel; each image's
// colours are its palette's (rows bottom-up, blue first), opaque but where its mask is set, and
// its 1-bit mask is the table's.
TEST_F(CompiledResources, EachIconHoldsTheTablesPictures) {
    for (int n = 0; n < R.iconCount; ++n) {
        const IconResource& icon = R.icons[n];
        const Resource* group = Find(RT_GROUP_ICON_TYPE, icon.id);
        if (!group) continue;
        Reader entries(group->data);
        EXPECT_EQ(entries.Word(), 0u);
        EXPECT_EQ(entries.Word(), 1u);  // icons
        ASSERT_EQ(int(entries.Word()), icon.count);
        for (int i = 0; i < icon.count; ++i) {
            const IconImage& image = icon.images[i];
            EXPECT_EQ(int(entries.Byte()), image.width % 256);
            EXPECT_EQ(int(entries.Byte()), image.height % 256);
            entries.Byte();
            entries.Byte();
            EXPECT_EQ(entries.Word(), 1u);   // planes
            EXPECT_EQ(entries.Word(), 32u);  // bits a pixel
            entries.Dword();
            const Resource* compiled = Find(RT_ICON_TYPE, entries.Word());
            if (!compiled) continue;
            Reader bits(compiled->data);
            EXPECT_EQ(bits.Dword(), 40u);
            EXPECT_EQ(int(bits.Dword()), image.width);
            EXPECT_EQ(int(bits.Dword()), image.height * 2);  // the colours, then the mask
            bits.Word();
            ASSERT_EQ(bits.Word(), 32u);
            Reader pixels(compiled->data, 40);
            int wrong = 0;
            for (int y = image.height - 1; y >= 0; --y) {
                for (int x = 0; x < image.width; ++x) {
                    const size_t at = size_t(y) * image.width + x;
                    const uint32_t rgb = image.palette[image.pixels[at]];
                    const uint32_t bgra = pixels.Dword();
                    const uint32_t expected = (image.mask[at] ? 0u : 0xFF000000u) | rgb;
                    wrong += bgra != expected;
                }
            }
            const int maskStride = (image.width + 31) / 32 * 4;
            for (int y = image.height - 1; y >= 0; --y) {
                for (int x = 0; x < maskStride * 8; ++x) {
                    const unsigned bit = (compiled->data[pixels.At() + x / 8] >> (7 - x % 8)) & 1;
                    const bool transparent =
                        x < image.width && image.mask[size_t(y) * image.width + x];
                    wrong += bit != unsigned(transparent);
                }
                for (int i = 0; i < maskStride; ++i) pixels.Byte();
            }
            EXPECT_EQ(wrong, 0) << "icon " << icon.id << " image " << i;
            EXPECT_FALSE(pixels.Failed());
        }
    }
}

}  // namespace
