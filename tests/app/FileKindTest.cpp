// Every file named on the command line is a regular file or is refused: a FIFO, a folder,
// a device, a dangling link or an oversized file gives one line on stderr and a failed
// exit, never a hang, and an output never replaces what stands at its name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kNoCatalogue = " --catalogue-url http://127.0.0.1:9/";
constexpr int kHung = 124;  // timeout's exit when the run had to be ended

struct Outcome {
    int exit_code = -1;
    std::string err;
};

// Runs the binary in `folder` with a bound on its time: a run that waits on a file is
// ended and shows as kHung.
Outcome RunIn(const TempFolder& folder, const std::string& args) {
    const std::string err_file = folder.file("stderr.txt");
    const CommandResult run =
        RunCommand("cd " + folder.path() + " && timeout -k 5 30 " + WILDPAW_BINARY + " " + args +
                   " --data-dir data >/dev/null 2>" + err_file);
    std::ifstream in(err_file);
    Outcome r{run.exit_code, std::string(std::istreambuf_iterator<char>(in), {})};
    std::filesystem::remove(err_file);
    return r;
}

// What stands at a name: its type bits, 0 when nothing does.
mode_t KindAt(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// A thing that is not a regular file, made at a path. False when this machine cannot
// make it (a device node needs root).
struct NotAFile {
    const char* what;
    std::function<bool(const std::string&)> make;
    const char* says;  // for a reader
};

const NotAFile kNotFiles[] = {
    {"FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; },
     "not a regular file (a FIFO)"},
    {"folder", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; },
     "not a regular file (a folder)"},
    // The node of /dev/full: it reads zeros forever and takes no bytes.
    {"device",
     [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
     "not a regular file (a device)"},
    {"dangling link", [](const std::string& p) { return symlink("nowhere", p.c_str()) == 0; },
     "open: No such file or directory"},
};

struct Option {
    const char* what;
    std::string args;  // with {} for the file
    size_t max_bytes = 0;  // readers: the largest file read, 0 for writers
};

std::string WithFile(std::string args, const std::string& file) {
    return args.replace(args.find("{}"), 2, file);
}

TEST(FileKinds, EveryFileReadFromTheCommandLineMustBeARegularFileOfItsSize) {
    const Option readers[] = {
        {"save show", "save show {}", size_t{1} << 20},
        {"--replay", "--headless --replay {}", size_t{64} << 20},
        {"--input", "--headless --seconds 1 --input {}" + std::string(kNoCatalogue),
         size_t{1} << 20},
    };
    for (const Option& option : readers) {
        for (const NotAFile& kind : kNotFiles) {
            SCOPED_TRACE(std::string(option.what) + " on a " + kind.what);
            TempFolder folder;
            if (!kind.make(folder.file("in"))) continue;  // not here: no device nodes
            const Outcome r = RunIn(folder, WithFile(option.args, "in"));
            EXPECT_NE(r.exit_code, kHung);
            EXPECT_NE(r.exit_code, 0);
            EXPECT_EQ(r.err, "wildpaw: cannot read in: " + std::string(kind.says) + "\n");
        }
        SCOPED_TRACE(std::string(option.what) + " on an oversized file");
        TempFolder folder;
        std::ofstream(folder.file("in")).close();
        std::filesystem::resize_file(folder.file("in"), option.max_bytes + 1);
        const Outcome r = RunIn(folder, WithFile(option.args, "in"));
        EXPECT_NE(r.exit_code, 0);
        EXPECT_NE(r.err.find("cannot read in: larger than"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

TEST(FileKinds, OutputsAreWrittenOnlyOverARegularFileOrWhereNothingStands) {
    const Option writers[] = {
        {"--log", "--headless --seconds 1 --log {}" + std::string(kNoCatalogue)},
        {"--record", "--headless --seconds 1 --record {}" + std::string(kNoCatalogue)},
        {"--dump-ui", "--headless --dump-ui {} --at 0.1" + std::string(kNoCatalogue)},
    };
    for (const Option& option : writers) {
        for (const NotAFile& kind : kNotFiles) {
            SCOPED_TRACE(std::string(option.what) + " on a " + kind.what);
            TempFolder folder;
            const std::string out = folder.file("out");
            if (!kind.make(out)) continue;
            const mode_t before = KindAt(out);
            const Outcome r = RunIn(folder, WithFile(option.args, "out"));
            EXPECT_NE(r.exit_code, kHung);
            EXPECT_NE(r.exit_code, 0);
            EXPECT_NE(r.err.find("cannot write out: not a regular file ("), std::string::npos)
                << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
            EXPECT_EQ(KindAt(out), before);  // left as it was
            EXPECT_FALSE(std::filesystem::exists(folder.file("nowhere")));
        }
        // A regular file, and nothing at all, take the output.
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(std::string(option.what) + (existing ? " over a file" : " on no file"));
            TempFolder folder;
            if (existing) std::ofstream(folder.file("out")) << "old";
            const Outcome r = RunIn(folder, WithFile(option.args, "out"));
            EXPECT_EQ(r.exit_code, 0) << r.err;
            EXPECT_EQ(KindAt(folder.file("out")), S_IFREG);
            EXPECT_GT(std::filesystem::file_size(folder.file("out")), 3u);
        }
    }
}

// Files the game opens as it runs are refused with an error line in the log, and play goes
// on: the save (the backup or the defaults come instead), the data folder's ads.json and an
// --ads file (the defaults).
TEST(FileKinds, FilesOpenedWhileRunningAreRefusedWithAnErrorLineAndPlayGoesOn) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("data"));
    for (const char* name : {"data/GameState.Gd", "data/ads.json", "given-ads.json"})
        ASSERT_EQ(mkfifo(folder.file(name).c_str(), 0644), 0) << name;
    for (const std::string ads : {"", " --ads given-ads.json"}) {
        SCOPED_TRACE(ads);
        const Outcome r = RunIn(folder, "--headless --scene MainMenu --seconds 1 --log run.log" +
                                            ads + std::string(kNoCatalogue));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        std::ifstream in(folder.file("run.log"));
        const std::string log(std::istreambuf_iterator<char>(in), {});
        const std::string file = ads.empty() ? "data/ads.json" : "given-ads.json";
        std::string line = "[error] ad behaviour file ";
        line += file;
        line += " refused (cannot read ";
        line += file;
        line += ": not a regular file (a FIFO)); using the defaults";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        if (ads.empty()) {
            EXPECT_NE(log.find("[error] the save file does not read (cannot read "),
                      std::string::npos)
                << log;
        }
        std::filesystem::remove(folder.file("run.log"));
    }
    // The save FIFO was set aside in the first run, with its line; the second found a save.
    EXPECT_EQ(KindAt(folder.file("data/GameState.Gd")), S_IFREG);
    EXPECT_EQ(KindAt(folder.file("data/ads.json")), S_IFIFO);
}

}  // namespace
