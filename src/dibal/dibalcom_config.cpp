// DibalCom's option file dibctrl.txt and the switch of the Elzab serial multiplexer.
#include <cstdio>
#include <string>
#include <vector>

#include "dibal/catalogue.h"
#include "dibal/dibalcom_contract.h"
#include "dibal/handed_files.h"
#include "dibal/skalnixaction.h"
#include "platform/platform.h"
#include "runtime/exceptions.h"
#include "runtime/lgtools.h"
#include "runtime/serialport.h"

namespace {

// Channels 1 to 8 go through the multiplexer; 0, the list's "Brak multipleksera", means a direct
// port.
bool IsMuxChannel(int channel) { return channel >= 1 && channel <= 8; }

}  // namespace

// Eksport calls this, under the directory lock, only when the connection is not file-only.
// RunAdditionalFunction calls it for every connection, so a file-only setting ends in the
// exception below.
void SkalnixAction::WriteDibalComConfig() {
    const std::string configPath = DriverFile(dibal::kConfigFileName);
    // The user keeps his own options file: it only has to be there.
    if (Settings.UserConfig) {
        if (!platform::env().FileExists(configPath))
            throw Exception(DriverText("SkalnixAUstawParExceptio_00001",
                                       "Brak pliku dibctrl.txt w katalogu sterownika"));
        return;
    }
    const int muxChannel = Settings.MuxChannel;
    const dibal::Connection connection = Settings.ConnectionType;
    if (connection != dibal::Connection::Serial && connection != dibal::Connection::Tcp &&
        connection != dibal::Connection::Udp)
        throw Exception(DriverText("SkalnixAUstawParExceptio", "Niewłaściwy typ złącza!"));

    char mode[16];
    // "-m " followed by an int fits the 16 bytes.
    std::snprintf(mode, sizeof mode, "-m %d", dibal::DibalComMode(connection));
    std::vector<std::string> lines = {
        std::string("-t ") + dibal::kRecordFileName, std::string("-r ") + dibal::kTotalsFileName, "-v " + Settings.BaudRate, "-p " + Settings.PortName, "-P ",
        "-b " + Settings.DataBits, "-a 1", std::string("-c ") + dibal::kCommandFileName, "-T 04,50", "-I 1", "-w 0", "-f 0", "-C 0",
        "-D 25000", "-R 25001", "-e 0", mode, "-L 1", "-S 1", "-H 1", "-i " + Settings.DriverDir,
    };
    if (connection == dibal::Connection::Serial) {
        lines.push_back("-d " + Settings.ScaleAddress + "#");
    } else {
        lines.push_back("-k 3001,3000");
        lines.push_back("-k 3001,3000");
        lines.push_back("-d " + Settings.ScaleAddress + "#" + Settings.IpAddress);
    }
    const bool useMux = connection == dibal::Connection::Serial && IsMuxChannel(muxChannel);
    if (useMux || Settings.ExitDibalCom) {
        lines.push_back("-G ");
        lines.push_back("-C ");
    }

    std::string text;
    // Every line, the last one included, ends with CR LF.
    for (const std::string& line : lines)
        text += line + "\r\n";
    // DibalCom may read the file at any time: it is replaced as a whole.
    dibal::HandOverText(configPath, text);

    // The switch comes after the file is written, so a failed switch throws while the new file
    // stays in place.
    if (useMux)
        SwitchMuxChannel(Settings.PortName, muxChannel);
}

// Opens the port, drops RTS and DTR for 300 ms, raises them again, sends the byte 0xFE followed by
// the channel number, and closes the port.
void SkalnixAction::SwitchMuxChannel(const std::string& portName, int channel) {
    try {
        TMSerialPort port;
        port.SetPortName(portName);
        port.SetBaudRate(6);
        port.SetParity(0);
        port.SetByteSize(3);
        port.SetStopBits(0);
        port.SetBufSize(0, 2048);
        port.SetBufSize(1, 2048);
        const int timeouts[5] = {50, 200, 2000, 200, 200};
        for (int kind = 0; kind < 5; ++kind)
            port.SetTo(kind, timeouts[kind]);
        port.SetActive(true);
        port.SetRTS(false);
        port.SetDTR(false);
        platform::env().SleepMs(300);
        port.SetRTS(true);
        port.SetDTR(true);
        port.Put(0xFE, true);
        port.Put(static_cast<std::uint8_t>(channel), true);
        // The port is closed again here, so that DibalCom can open the same port later.
        port.SetActive(false);
    } catch (...) {
        // Any failure in the block, whatever its type, is replaced by this one message.
        throw Exception(DriverText("SkalnixASetElzabExceptio",
                                   "Nie udało się przestawienie kanału multipleksera. "
                                   "Prawdopodobnie port COM nie istnieje lub zajęty przez "
                                   "Dibalcom.exe"));
    }
}
