// What the driver and DibalCom agree on, in one place: the files in DibalCom's directory, the
// commands it takes, the mark it puts on a record line it has sent, where a goods' first record
// line carries the fields that name the goods, and the connection types with DibalCom's modes.
// DibalCom is another program: none of this may change without it.
#pragma once

#include <cstddef>

namespace dibal {

// Files in DibalCom's directory.
inline constexpr char kRecordFileName[] = "dibal.exp";     // the records to send; DibalCom marks them
inline constexpr char kConfigFileName[] = "dibctrl.txt";   // DibalCom's options
inline constexpr char kCommandFileName[] = "rozkaz.txt";   // one command; DibalCom deletes it when taken
inline constexpr char kProgramFileName[] = "dibalcom.exe";
inline constexpr char kTotalsFileName[] = "BL0NDDM.TOT";   // named in the options, DibalCom's own
// The driver's own lock: one operation at a time works with one DibalCom's files.
inline constexpr char kLockFileName[] = "dibal.lck";

// Commands, as written to the command file (the file's line writer adds one more line end).
inline constexpr char kCommandInitialise[] = "R\r\n";
inline constexpr char kCommandStartSending[] = "s\r\n";
inline constexpr char kCommandStopSending[] = "S\r\n";
inline constexpr char kCommandQuit[] = "G\r\n";
inline constexpr char kCommandLineEnd[] = "\r\n";

// DibalCom puts this mark in place of a record line's third character once it sent the line.
inline constexpr std::size_t kMarkColumn = 2;  // counted from 0
inline constexpr char kMark = '*';

// Where a goods' first record line carries its PLU code and its name (characters counted from
// 1): the records write them there and the result check reads them back as the goods' key.
struct FirstLineFields {
    std::size_t codeFirst, codeWidth, nameFirst, nameWidth;
};
inline constexpr FirstLineFields kFirstLineFields{8, 6, 17, 24};   // X1, L2 and H2 (its first 24)
inline constexpr FirstLineFields kFirstLineFieldsM{8, 5, 15, 14};  // 22, series M

// How DibalCom reaches the scale; the driver alone knows the file-only export.
enum class Connection { FileOnly = 0, Serial = 1, Tcp = 2, Udp = 3 };

// DibalCom's "-m" mode of a connection other than the file-only one.
constexpr int DibalComMode(Connection connection) { return static_cast<int>(connection) - 1; }

}  // namespace dibal
