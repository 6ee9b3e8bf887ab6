/*
 * TMSerialPort keeps port settings as small indices and applies them when SetActive(true) opens
 * the platform serial port. SetActive rejects out-of-range indices and maps the rest into
 * SerialSettings. DTR and RTS are stored so that they can be applied at open; a negative value
 * leaves the line untouched. Put writes one byte at a time and needs an open port.
 */
#include "runtime/serialport.h"

#include "runtime/exceptions.h"

namespace {

// baud_ indexes this table; e.g. 5 gives 9600.
constexpr int kBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

}  // namespace

TMSerialPort::TMSerialPort() = default;

TMSerialPort::~TMSerialPort() = default;

// Both arguments are accepted and ignored.
void TMSerialPort::SetBufSize(int /*direction*/, int /*size*/) {}

void TMSerialPort::SetTo(int kind, int milliseconds) {
    // Only kinds 0 to 4 with a non-negative time are stored; other calls change nothing.
    if (kind >= 0 && kind < 5 && milliseconds >= 0) timeouts_[kind] = milliseconds;
}

void TMSerialPort::SetDTR(bool on) {
    // Remembered so that SetActive applies it at the next open.
    dtr_ = on ? 1 : 0;
    if (IsOpen()) static_cast<void>(port_->SetDTR(on));  // a port without modem lines still sends
}

void TMSerialPort::SetRTS(bool on) {
    rts_ = on ? 1 : 0;
    if (IsOpen()) static_cast<void>(port_->SetRTS(on));
}

void TMSerialPort::SetActive(bool active) {
    if (!active) {
        // Deactivation releases the port object; deactivating a closed port does nothing more.
        port_.reset();
        return;
    }
    if (IsOpen()) return;
    const int baudCount = static_cast<int>(sizeof kBaudRates / sizeof kBaudRates[0]);
    // byteSize_ 0 to 3 maps to 5 to 8 data bits; stopBits_ 0 gives one stop bit, 1 or 2 give two.
    if (baud_ < 0 || baud_ >= baudCount || byteSize_ < 0 || byteSize_ > 3 || parity_ < 0 ||
        parity_ > 2 || stopBits_ < 0 || stopBits_ > 2)
        throw EInOutError("Invalid settings of serial port \"" + name_ + "\"");
    platform::SerialSettings settings;
    settings.baudRate = kBaudRates[baud_];
    settings.dataBits = 5 + byteSize_;
    settings.parity = parity_;
    settings.stopBits = stopBits_ == 0 ? 1 : 2;
    // Slot 1 sets the read timeout and slot 4 the write timeout; the other slots are not used
    // here.
    settings.readTimeoutMs = timeouts_[1];
    settings.writeTimeoutMs = timeouts_[4];
    if (const platform::Status opened = platform::env().OpenSerialPort(name_, settings, port_); !opened)
        throw EInOutError("Cannot open serial port \"" + name_ + "\"", opened.reason());
    // Applied after opening, so a line set while the port was closed takes effect now; the result
    // is ignored.
    if (dtr_ >= 0) static_cast<void>(port_->SetDTR(dtr_ == 1));
    if (rts_ >= 0) static_cast<void>(port_->SetRTS(rts_ == 1));
}

void TMSerialPort::Put(std::uint8_t byte, bool /*wait*/) {
    // Every byte is drained before the call returns: the multiplexer needs them in order and
    // complete before the next step.
    if (!IsOpen()) throw EInOutError("Serial port \"" + name_ + "\" is not open");
    // The wait argument is not used.
    if (const platform::Status sent = port_->PutByte(byte); !sent)
        throw EInOutError("Cannot write to serial port \"" + name_ + "\"", sent.reason());
}
