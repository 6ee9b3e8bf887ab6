#include "demo.h"
#include "host_texts.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "commands.h"
#include "hostos.h"
#include "scratch.h"
#include "targodll.h"

namespace host {
namespace fs = std::filesystem;

namespace {

// The first of `candidates` that is a file, or "".
std::string FirstFile(const std::vector<std::string>& candidates) {
    std::error_code ec;
    // Empty candidates are skipped. An error from the check counts as not a file, and so does a
    // directory.
    for (const auto& path : candidates)
        if (!path.empty() && fs::is_regular_file(path, ec)) return path;
    return std::string();
}

}  // namespace

DemoFiles FindDemoFiles() {
    const std::string exe = ExecutableDir();
    DemoFiles files;
    // Installed: share/skalnix/examples beside bin/; in the build tree: the sources' examples.
    files.sampleGoods = FirstFile({exe + SKALNIX_INSTALLED_EXAMPLES "/kasa.exp",
#ifdef SKALNIX_SOURCE_EXAMPLES
                                   SKALNIX_SOURCE_EXAMPLES "/kasa.exp"
#endif
    });
    // Beside the program (Windows, the build tree) or in libexec/skalnix (installed on Linux).
    files.standIn = FirstFile({exe + "dibalcom.exe",
#ifdef SKALNIX_INSTALLED_STANDIN
                               exe + SKALNIX_INSTALLED_STANDIN
#endif
    });
    return files;
}

std::string DemoConfig(const std::string& dir) {
    // For a directory D on Linux the file gets exchange = D/exchange and DibalKatalogDrv =
    // D/dibalcom, which are the subdirectories RunDemo creates.
    const std::string sep(1, PathSeparator());
    return std::string(Text("DemoIniComment")) +
           "[host]\n"
           "exchange = " + dir + sep + "exchange\n"
           "templates = 21GGSSSSWWWWC, 22SSSSSWWWWWC\n"
           "\n"
           "[driver]\n"
           "DibalPort = COM1\n"
           "DibalBaudRate = 9600\n"
           "DibalSeria = L\n"
           "DibalKatalogDrv = " + dir + sep + "dibalcom\n"
           "DibalExitApp = Tak\n"
           "DibalKodyKD = 10\n"
           "DibalAddTextsFrom = Opis 1\n";
}

int RunDemo(const Options& options) {
    const DemoFiles files = FindDemoFiles();
    // Both files are checked before anything is made on disk. When both are missing, only kasa.exp
    // is named.
    if (files.sampleGoods.empty() || files.standIn.empty()) {
        std::fprintf(stderr, "skalnix-host: %s",
                     Formatted(Text("DemoMissing"),
                               files.sampleGoods.empty() ? "kasa.exp" : "dibalcom.exe")
                         .c_str());
        return kExitUsage;
    }
    const std::string dir = MakeScratchDir("skalnix-demo");
    std::error_code ec;
    const fs::path root(dir);
    // The chain stops at the first failing step. create_directory also answers false for a
    // directory that already exists, and copy_file without options fails on an existing target.
    if (dir.empty() || !fs::create_directory(root / "exchange", ec) ||
        !fs::create_directory(root / "dibalcom", ec) ||
        !fs::copy_file(files.sampleGoods, root / "exchange" / "kasa.exp", ec) ||
        !fs::copy_file(files.standIn, root / "dibalcom" / "dibalcom.exe", ec)) {
        std::fprintf(stderr, "skalnix-host: %s",
                     Formatted(Text("DemoNoDir"), dir.empty() ? Text("DemoNone") : dir.c_str())
                         .c_str());
        return kExitUsage;
    }
    // Adds the owner's execute bit so the copy can be started. A failure here does not stop the
    // demo.
    fs::permissions(root / "dibalcom" / "dibalcom.exe", fs::perms::owner_exec,
                    fs::perm_options::add, ec);
    const std::string config = (root / "demo.ini").string();
    {
        // Binary mode writes the newlines as they are. The enclosing block closes the file before
        // the export reads it.
        std::ofstream out(config, std::ios::binary);
        out << DemoConfig(dir);
        if (!out.flush()) {
            std::fprintf(stderr, "skalnix-host: %s",
                         Formatted(Text("CannotWrite"), config.c_str()).c_str());
            return kExitUsage;
        }
    }
    std::printf(Text("DemoStart"), dir.c_str());
    std::fflush(stdout);
    // Only the configuration path is replaced; the other options are passed on as given.
    Options run = options;
    run.configPath = config;
    const int status = RunOperation(run, TARGO_OP_EXPORT, 0);
    std::printf(Text("DemoEnd"), dir.c_str(), config.c_str());
    return status;
}

}  // namespace host
