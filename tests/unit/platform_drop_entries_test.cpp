// platform_drop_entries_test.cpp -- the entries of a drop as the layer reads them: the lines of
// a text/uri-list, the path a file URI names on this machine, and the reason an entry names
// none (empty, relative, of another scheme or machine); SDL's own paths checked alike.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform_local.h"

namespace {

using platform::DropEntry;

struct UriCase {
    std::string uri;
    std::string path;     // when accepted
    const char* problem;  // else why not
};

std::string HostName() {
    char name[256] = "";
    gethostname(name, sizeof name - 1);
    return name;
}

TEST(DropEntries, AFileUriOfThisMachineNamesItsPathAndAnyOtherEntryItsReason) {
    const std::vector<UriCase> cases = {
        {"file:///tmp/a.bmp", "/tmp/a.bmp", nullptr},
        {"file:///tmp/a%20picture%2Ebmp", "/tmp/a picture.bmp", nullptr},
        {"FILE:///tmp/a.bmp", "/tmp/a.bmp", nullptr},  // a scheme has no case
        {"file:/tmp/a.bmp", "/tmp/a.bmp", nullptr},    // no authority at all
        {"file://localhost/tmp/a.bmp", "/tmp/a.bmp", nullptr},
        {"file://" + HostName() + "/tmp/a.bmp", "/tmp/a.bmp", nullptr},
        {"file:///tmp/100%", "/tmp/100%", nullptr},  // no escape: kept as it is
        {"file:///tmp/%zz.bmp", "/tmp/%zz.bmp", nullptr},
        {"file:///tmp/%C3%A9t%C3%A9.bmp", "/tmp/\xC3\xA9t\xC3\xA9.bmp", nullptr},
        {"", "", "empty"},
        {"notes.bmp", "", "not an absolute path"},
        {"pictures/notes.bmp", "", "not an absolute path"},
        {"file:notes.bmp", "", "not an absolute path"},
        {"file://", "", "not an absolute path"},
        {"file:", "", "not an absolute path"},
        {"http://example.com/a.bmp", "", "not a file URI"},
        {"smb://server/share/a.bmp", "", "not a file URI"},
        {"/tmp/a.bmp", "", "not a file URI"},  // a path, but the list holds URIs
        {"file://elsewhere.example/tmp/a.bmp", "", "a file of another machine"},
        {"file:///tmp/a%00b.bmp", "", "a path with a zero byte"},
    };
    for (const UriCase& c : cases) {
        const DropEntry entry = platform::EntryFromUri(c.uri);
        EXPECT_EQ(entry.offered, c.uri);
        if (c.problem) {
            EXPECT_STREQ(entry.problem, c.problem) << c.uri;
            EXPECT_EQ(entry.path, "") << c.uri;
        } else {
            EXPECT_EQ(entry.problem, nullptr) << c.uri << ": " << entry.problem;
            EXPECT_EQ(entry.path, c.path) << c.uri;
        }
    }
}

TEST(DropEntries, SdlsPathsAreRefusedWhenEmptyOrRelative) {
    EXPECT_STREQ(platform::EntryFromPath("").problem, "empty");
    EXPECT_STREQ(platform::EntryFromPath("notes.bmp").problem, "not an absolute path");
    EXPECT_STREQ(platform::EntryFromPath("\nnotes.bmp").problem, "not an absolute path");
    const DropEntry entry = platform::EntryFromPath("/tmp/a%20b.bmp");
    EXPECT_EQ(entry.problem, nullptr);
    EXPECT_EQ(entry.path, "/tmp/a%20b.bmp") << "a path is no URI: nothing to decode";
}

TEST(DropEntries, AListsEntriesAreItsLinesButItsComments) {
    using Lines = std::vector<std::string>;
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"file:///a\r\nfile:///b\r\n", {"file:///a", "file:///b"}},
        {"file:///a\nfile:///b", {"file:///a", "file:///b"}},  // LF alone; no last ending
        {"file:///a", {"file:///a"}},
        {"", {""}},  // a list with nothing in it: one empty entry
        {"\r\n", {""}},
        {"\r\nfile:///a\r\n", {"", "file:///a"}},
        {"file:///a\r\n\r\n", {"file:///a", ""}},
        {"# from a file manager\r\nfile:///a\r\n", {"file:///a"}},
        {"#\r\n", {}},
    };
    for (const auto& [list, lines] : cases)
        EXPECT_EQ(platform::UriListEntries(list), lines) << '"' << list << '"';
}

}  // namespace
