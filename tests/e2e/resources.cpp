// resources.cpp -- what the program holds: its X resources (X-Resource), open files and
// resident size (/proc), and the samples of them a test takes.
#include "tests/e2e/resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/program.h"
#include "tests/e2e/waits.h"
#include "tests/support/stats.h"

// X11 last: its macros (None, Bool, Status) would clash with GoogleTest's names.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

namespace e2e {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Holdings
// ---------------------------------------------------------------------------

void Holdings::Sample(const Program& program) {
    std::map<std::string, int> counts = program.ResourceCounts();
    // The descriptors open to the same file in three readings 20 ms apart.
    std::map<int, std::string> kept = program.OpenFileTargets();
    // The first reading is already in kept, so this loop adds the second and third; a descriptor
    // stays only if it is unchanged in all of them.
    for (int reading = 1; reading < 3; ++reading) {
        SleepMs(20);
        const std::map<int, std::string> now = program.OpenFileTargets();
        for (auto it = kept.begin(); it != kept.end();) {
            auto found = now.find(it->first);
            // A number that was closed and reused for another file has a different target, so it
            // is dropped too. erase returns the following entry, which keeps the iterator valid
            // while the map shrinks.
            it = found != now.end() && found->second == it->second ? std::next(it) : kept.erase(it);
        }
    }
    counts["open files"] = int(kept.size());
    counts_.push_back(counts);
    // Each sample adds one entry to both vectors, so the same index means the same sample; Report
    // pairs them that way.
    resident_.push_back(program.ResidentKiB());
}

// Takes samples from (included) to to (excluded), cut off at the last one held. A sample without
// the type adds a 0 instead of being skipped, so a type that first appears late can still show as
// growth.
long Holdings::MedianOf(const std::string& what, size_t from, size_t to) const {
    std::vector<long> values;
    for (size_t i = from; i < to && i < counts_.size(); ++i) {
        auto it = counts_[i].find(what);
        values.push_back(it == counts_[i].end() ? 0 : it->second);
    }
    return stats::MiddleValue(values);
}

std::vector<std::string> Holdings::Grown() const {
    std::vector<std::string> grown;
    const size_t n = counts_.size(), half = n / 2;
    // Returned as an entry, because an empty list would read as nothing having grown.
    if (n < 20) return {"too few samples"};
    std::map<std::string, int> types;
    // Only the keys are used: they gather the types seen in any sample, including ones absent from
    // the first or the last.
    for (const auto& sample : counts_) types.insert(sample.begin(), sample.end());
    // With 40 samples, counted from 0, samples 30 to 39 are compared with 15 to 24. A median going
    // from 12 to 13 is reported; an equal or lower one is not.
    for (const auto& type : types)
        if (MedianOf(type.first, n - 10, n) > MedianOf(type.first, half - 5, half + 5))
            grown.push_back(type.first);
    return grown;
}

double Holdings::ResidentKiBPerSample() const {
    const size_t n = resident_.size(), half = n / 2;
    // A result of 0 therefore means either no growth or too few samples.
    if (n < 20) return 0;
    const long middle = stats::MiddleValue(
        std::vector<long>(resident_.begin() + half - 5, resident_.begin() + half + 5));
    const long end = stats::MiddleValue(std::vector<long>(resident_.end() - 10, resident_.end()));
    // With 40 samples and medians of 20000 and 20300 KiB, this gives 300 / (40 - 5 - 20) = 20 KiB
    // a sample; a shrinking size gives a negative figure.
    return double(end - middle) /
           double(n - 5 - half);  // from the one window's middle to the other's
}

std::string Holdings::Report() const {
    std::ostringstream out;
    const size_t n = counts_.size();
    if (!n) return "no samples";
    for (size_t i : {size_t(0), n / 2 - 1, n - 1}) {
        out << "after sample " << i + 1 << ":";
        for (const auto& [type, count] : counts_[i]) out << " " << type << "=" << count;
        out << ", resident " << resident_[i] << " KiB\n";
    }
    out << "resident growth over the second half: " << ResidentKiBPerSample() << " KiB a sample";
    return out.str();
}

// ---------------------------------------------------------------------------
// Program's readings
// ---------------------------------------------------------------------------

int Program::ResourceCount(const TopWindow& window, const char* type) const {
    // Finds the client that owns the window, then reads that client's counts. -1 means a query
    // failed or no client matched; 0 means the client holds none of the type.
    Display* display = server_.display();
    XSync(display, False);
    int clients = 0;
    XResClient* list = nullptr;
    if (!XResQueryClients(display, &clients, &list)) return -1;
    XID base = 0;
    bool found = false;
    for (int i = 0; i < clients && !found; ++i) {
        // Clearing the bits a client may vary in its ids leaves its base: with mask 0x1fffff,
        // window 0x400007 gives 0x400000 and belongs to the client with that base.
        found = (window.id & ~list[i].resource_mask) == list[i].resource_base;
        if (found) base = list[i].resource_base;
    }
    XFree(list);
    if (!found) return -1;
    int types = 0;
    XResType* counts = nullptr;
    if (!XResQueryClientResources(display, base, &types, &counts)) return -1;
    Atom wanted = XInternAtom(display, type, False);
    int count = 0;
    for (int i = 0; i < types; ++i)
        if (counts[i].resource_type == wanted) count = (int)counts[i].count;
    XFree(counts);
    return count;
}

std::map<std::string, int> Program::ResourceCounts() const {
    std::map<std::string, int> total;
    Display* display = server_.display();
    if (pid_ <= 0) return total;
    XSync(display, False);
    XResClientIdSpec all = {0, XRES_CLIENT_ID_PID_MASK};  // client 0: every client
    long count = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(display, 1, &all, &count, &ids) != Success) return total;
    std::vector<XID> clients;
    for (long i = 0; i < count; ++i) {
        // Each value names its client first, then the length and the value of the id.
        const auto& [named, length, value] = ids[i];
        (void)length, (void)value;
        // One process can have several X connections, so each match is kept and their counts are
        // summed below.
        if (XResGetClientPid(&ids[i]) == pid_) clients.push_back(named.client);
    }
    XResClientIdsDestroy(count, ids);
    for (XID client : clients) {
        int types = 0;
        XResType* counts = nullptr;
        // A client may have disconnected since the listing; the others still count.
        if (!XResQueryClientResources(display, client, &types, &counts)) continue;
        for (int i = 0; i < types; ++i) {
            char* name = XGetAtomName(display, counts[i].resource_type);
            if (name) total[name] += (int)counts[i].count;
            XFree(name);
        }
        XFree(counts);
    }
    return total;
}

std::map<int, std::string> Program::OpenFileTargets() const {
    std::map<int, std::string> targets;
    if (pid_ <= 0) return targets;
    std::error_code error;
    // The error_code forms keep a process that has ended from throwing here; the loop then stops
    // with what it has gathered.
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code gone;  // closed between the listing and the reading of its link
        fs::path target = fs::read_symlink(it->path(), gone);
        // The entry's name is the descriptor number. Sockets and pipes have links here too, so
        // they count among the open files.
        if (!gone) targets[std::atoi(it->path().filename().c_str())] = target.string();
    }
    return targets;
}

long Program::ResidentKiB() const {
    if (pid_ <= 0) return -1;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        // Skips the rest of the line, so that the next word read is again a line's key and not one
        // of its values.
        status.ignore(4096, '\n');
    }
    return -1;
}

}  // namespace e2e
