// The texts the host writes about a run's setup, dry run, checks and outcome, kept together so
// that they can move into the translation table as a group. printf formats; UTF-8.
#pragma once

namespace host::text {

// Setup findings: what is wrong, then what to do.
inline constexpr const char* kExchangeMissing =
    "%sexchange directory %s does not exist; create it or set [host] exchange to the "
    "directory holding kasa.exp";
// The leading %s is a prefix written directly before the text, with no space; the second is the
// directory.
inline constexpr const char* kExchangeNotWindows1250 =
    "%sexchange directory %s holds a character that Windows-1250 cannot write; use a "
    "directory whose name has none";
// %d is the byte limit of the path, an int argument.
inline constexpr const char* kExchangeTooLong =
    "%sexchange directory path longer than %d bytes; use a shorter one";
// Prefix, then the directory.
inline constexpr const char* kExchangeNoRights =
    "%sexchange directory %s cannot be written by this user; give it write rights or run "
    "the host as its owner";
// Three strings: prefix, path of the export file, and the reason it cannot be read.
inline constexpr const char* kExportFileUnreadable =
    "%scannot read the export file %s: %s; let the back office write it there, or point "
    "[host] exchange at its directory";
// Prefix, then the DibalCom directory.
inline constexpr const char* kNoDibalComProgram =
    "%sthe DibalCom directory %s holds no dibalcom.exe, which the chosen port needs; set "
    "DibalKatalogDrv to DibalCom's directory";
// Prefix, then the directory that does not exist.
inline constexpr const char* kDriverDirMissing =
    "%sthe DibalCom directory %s does not exist and the export would make it; check the "
    "spelling of DibalKatalogDrv or create the directory";
// Prefix, then the directory.
inline constexpr const char* kDriverDirNoRights =
    "%sthe DibalCom directory %s cannot be written by this user; give it write rights";
// Five strings: prefix, port name, device, a reason that completes "which", and the port name
// again for the SKALNIX_ variable.
inline constexpr const char* kSerialDeviceMissing =
    "%sport %s is the device %s, which %s; connect the scale's serial port or set "
    "SKALNIX_%s to the device";
// No location prefix: the only argument is the template.
inline constexpr const char* kTemplateNotWindows1250 =
    "template %s holds a character that Windows-1250 cannot write; write it with digits "
    "and the template letters only";

// Goods lines the driver cannot read or would keep back.
inline constexpr const char* kUnreadableLine =
    "%s line %ld%s cannot be read%s: %s; mend the line in the back office and export again";
// Begins with a comma so that it reads on after the line number in kUnreadableLine; %ld needs a
// long.
inline constexpr const char* kUnreadableField = ", field %ld";
// Begins with a space; both strings are PLU and code.
inline constexpr const char* kUnreadableGoods = " (goods PLU %s, code %s)";
// %zu takes a size_t count and %d an int total, then the file and the first goods.
inline constexpr const char* kGoodsKeptBack =
    "the driver would keep back or not report %zu of the %d goods of %s, the first: %s; mend "
    "the goods in the back office or the settings that refuse them";
// Takes no arguments.
inline constexpr const char* kNoGoodsForTheScale =
    "none of the goods is for this scale; check the scale-code settings (DibalKodyKD, "
    "DibalKodPocz, DibalKodKonc) and the templates";

// The dry run.
inline constexpr const char* kDryRunScratchFailed =
    "cannot prepare a scratch directory for the dry run: %s";
// Unlike the findings it ends in a newline: the records directory, then the untouched result file.
inline constexpr const char* kDryRunDone =
    "dry run: the records are in %s; DibalCom was not started and %s was not touched\n";

// The JSON summary.
inline constexpr const char* kJsonToStdoutFailed =
    "cannot write the JSON summary to standard output: ";
// Not a format: the caller appends the file's name and the reason.
inline constexpr const char* kJsonWriteFailed = "cannot write the JSON summary ";
// The caller appends the destination path.
inline constexpr const char* kJsonRenameFailed = "cannot put the JSON summary in place at ";

// Scratch directories.
inline constexpr const char* kNoScratchDir =
    "no directory could be made under the temporary directory";
// Not a format; a complete message.
inline constexpr const char* kScratchNotMade = "cannot make it";
// Begins with a colon, to follow the scratch path it is appended to.
inline constexpr const char* kScratchPathUnfit = ": the driver cannot be given this path";

// `check`.
inline constexpr const char* kCheckHeading = "Checking %s\n";
// A whole phrase put in the place of kCheckHeading's %s.
inline constexpr const char* kCheckCommandLine = "the settings of the command line";
inline constexpr const char* kCheckNoWindowFile = "cannot make a file for the dry run's window in ";
// %g is the timeout in seconds; the program's name is part of the text.
inline constexpr const char* kCheckStopped =
    "skalnix-host: the check's dry run stopped after %g s (--timeout)\n";
inline constexpr const char* kCheckExportWouldFail = "the export would fail: ";
inline constexpr const char* kCheckFinding = "finding: %s\n";
// %d is an int line count, %zu a size_t count of goods.
inline constexpr const char* kCheckGoods =
    "kasa.exp: %d goods lines, %zu the driver would keep back or not report\n";
inline constexpr const char* kCheckClean = "no findings: the configuration is ready to export\n";
// %zu takes a size_t count of findings.
inline constexpr const char* kCheckFindings = "%zu finding(s): mend them before the export\n";

// `test` against a series without a connection test.
inline constexpr const char* kNoConnectionTest =
    "  connection test: the scale series has no connection test; nothing was checked\n";

}  // namespace host::text
