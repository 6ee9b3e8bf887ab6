/*
 * Makes numbered directories under the system temporary directory and, for a dry run, copies the
 * export file into one and repoints the setup there. PrepareDryRun reads s.exchange before
 * replacing it, so the setup must already name the real exchange directory. It then overwrites the
 * exchange and records paths, their Windows-1250 forms and the port values, so that the driver
 * writes records to a file inside the scratch directory only.
 */
#include "scratch.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "config.h"
#include "host_texts.h"
#include "textconv.h"

namespace host {
namespace fs = std::filesystem;

std::string MakeScratchDir(const std::string& prefix) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return std::string();
    // The steady clock's tick count gives the number; each attempt adds one and keeps it below
    // 10^9.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path dir =
            base / (prefix + "-" + std::to_string((stamp + attempt) % 1000000000));
        // create_directory answers false for a directory that already exists, so a taken number
        // moves on to the next; after 100 clashes the result is empty.
        if (fs::create_directory(dir, ec)) return dir.string();
    }
    return std::string();
}

bool PrepareDryRun(OperationSetup& s, std::string& scratchDir, std::string& error) {
    scratchDir = MakeScratchDir("skalnix-dry-run");
    if (scratchDir.empty()) {
        error = Text("NoScratchDir");
        return false;
    }
    const fs::path root(scratchDir);
    std::error_code ec;
    if (!fs::create_directory(root / "exchange", ec) || !fs::create_directory(root / "records", ec) ||
        !fs::copy_file(s.exchange + kExportFileName, root / "exchange" / kExportFileName, ec)) {
        error = ec ? scratchDir + ": " + ec.message()
                   : Formatted(Text("ScratchNotMade"), scratchDir.c_str());
        return false;
    }
    s.exchange = DirectoryPath((root / "exchange").string());
    s.driverDir = DirectoryPath((root / "records").string());
    bool lossless = true;
    s.data.exchangeDir = Utf8ToCp1250(s.exchange, &lossless);
    const std::string records = Utf8ToCp1250(s.driverDir, &lossless);
    // Both paths go to the driver in Windows-1250 and must fit its buffers with room for the
    // terminator.
    if (!lossless || s.data.exchangeDir.size() > TARGODLL_DIRSIZE - 1 ||
        records.size() > TARGODLL_BUFSIZE - 1) {
        error = Formatted(Text("ScratchPathUnfit"), scratchDir.c_str());
        return false;
    }
    // A file only: the records stay in the scratch directory and no DibalCom is started.
    s.values["DibalPort"] = {"0", "--dry-run"};
    s.values["DibalKatalogDrv"] = {records, "--dry-run"};
    // Rebuilt after the edits so that the driver sees the new port and directory.
    s.data.parameters = ValuesOnly(s.values);
    return true;
}

}  // namespace host
