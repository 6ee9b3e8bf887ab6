#include "setup_checks.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host_texts.h"
#include "textconv.h"

#if defined(_WIN32)
#  include <io.h>
#else
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace host {
namespace {

namespace fs = std::filesystem;

#if defined(__GNUC__) && !defined(_WIN32)
__attribute__((format(printf, 2, 3)))
#endif
void Add(std::vector<std::string>& findings, const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    findings.emplace_back(text);
}

// Whether this user may make and replace files in the directory.
bool CanWriteIn(const std::string& dir) {
#if defined(_WIN32)
    return _access(dir.c_str(), 2) == 0;
#else
    return access(dir.c_str(), W_OK | X_OK) == 0;
#endif
}

// The list text of the chosen port ("COM1") in the driver's own language, or empty.
std::string PortName(const OperationSetup& s) {
    const auto value = s.values.find("DibalPort");
    if (value == s.values.end()) return std::string();
    for (const ParameterDef& def : s.catalogue) {
        if (def.name != "DibalPort") continue;
        char* end = nullptr;
        const long position = std::strtol(value->second.value.c_str(), &end, 10);
        if (*end == '\0' && position >= 0 && static_cast<size_t>(position) < def.listTexts.size())
            return def.listTexts[static_cast<size_t>(position)];
    }
    return std::string();
}

// The serial device behind "COMn": $SKALNIX_COMn, else /dev/ttyS<n-1>; empty for another port.
std::string SerialDevice(const std::string& port) {
    if (port.size() < 4 || port.compare(0, 3, "COM") != 0) return std::string();
    const std::string digits = port.substr(3);
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 4)
        return std::string();
    const int number = std::atoi(digits.c_str());
    if (number < 1) return std::string();
    const std::string variable = "SKALNIX_" + port;
    if (const char* mapped = std::getenv(variable.c_str()); mapped && *mapped) return mapped;
    return "/dev/ttyS" + std::to_string(number - 1);
}

// What is wrong with the device behind a COM port, or empty. Windows names its ports itself.
std::string SerialDeviceProblem(const std::string& device) {
#if defined(_WIN32)
    (void)device;
    return std::string();
#else
    struct stat st {};
    if (stat(device.c_str(), &st) != 0) return Text("DeviceMissing");
    if (!S_ISCHR(st.st_mode)) return Text("DeviceNotCharacter");
    if (access(device.c_str(), R_OK | W_OK) != 0) return Text("DeviceNoRights");
    return std::string();
#endif
}

void CheckExchange(OperationSetup& s, CheckDepth depth, std::vector<std::string>& findings) {
    const char* where = s.exchangeWhere.c_str();
    if (!fs::is_directory(s.exchange)) {
        Add(findings, Text("ExchangeMissing"), where, s.exchange.c_str());
        return;
    }
    bool lossless = true;
    s.data.exchangeDir = Utf8ToCp1250(s.exchange, &lossless);
    // The driver would be handed '?' in its place and open another directory.
    if (!lossless) Add(findings, Text("ExchangeNotCp1250"), where, s.exchange.c_str());
    if (s.data.exchangeDir.size() > TARGODLL_DIRSIZE - 1)
        Add(findings, Text("ExchangeTooLong"), where, TARGODLL_DIRSIZE - 1);
    if (depth == CheckDepth::Thorough && !CanWriteIn(s.exchange))
        Add(findings, Text("ExchangeNoRights"), where, s.exchange.c_str());
}

void CheckExport(const OperationSetup& s, CheckDepth depth, std::vector<std::string>& findings) {
    // Setup faults are told before anything is written, with what to mend.
    const std::string kasa = s.exchange + kExportFileName;
    if (const std::string why = ExportFileProblem(kasa); !why.empty())
        Add(findings, Text("ExportFileUnreadable"), s.exchangeWhere.c_str(), kasa.c_str(),
            why.c_str());
    if (s.driverDir.empty()) return;
    const auto dir = s.values.find("DibalKatalogDrv");
    const std::string where = Where(dir->second.origin);
    std::error_code ec;
    const bool dirExists = fs::is_directory(s.driverDir, ec);
    if (!FileOnlyPort(s.values) && !fs::is_regular_file(s.driverDir + "dibalcom.exe", ec)) {
        Add(findings, Text("NoDibalCom"), where.c_str(), s.driverDir.c_str());
    } else if (depth == CheckDepth::Thorough && !dirExists) {
        Add(findings, Text("DriverDirMissing"), where.c_str(), s.driverDir.c_str());
    }
    if (depth != CheckDepth::Thorough) return;
    if (dirExists && !CanWriteIn(s.driverDir))
        Add(findings, Text("DriverDirNoRights"), where.c_str(), s.driverDir.c_str());
    const std::string port = PortName(s);
    const std::string device = SerialDevice(port);
    if (device.empty()) return;
    if (const std::string why = SerialDeviceProblem(device); !why.empty()) {
        const auto origin = s.values.find("DibalPort");
        Add(findings, Text("SerialDeviceMissing"), Where(origin->second.origin).c_str(),
            port.c_str(), device.c_str(), why.c_str(), port.c_str());
    }
}

}  // namespace

// Without this check the driver would find no goods and the run would look like an export of
// nothing. A pipe or device is left to the driver: opening one here could wait for ever.
std::string ExportFileProblem(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (fs::is_directory(status)) return Text("IsADirectory");
    if (fs::exists(status) && !fs::is_regular_file(status)) return std::string();
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // The usual reasons in the run's language; the system's text for the rest.
        const int why = errno != 0 ? errno : ENOENT;
        if (why == ENOENT) return Text("NoSuchFile");
        if (why == EACCES) return Text("NoPermission");
        return std::strerror(why);
    }
    std::fclose(file);
    return std::string();
}

bool FileOnlyPort(const std::map<std::string, ParameterValue>& values) {
    const auto port = values.find("DibalPort");
    return port == values.end() || port->second.value == "0";
}

bool ResolveSetup(const Prepared& p, bool isExport, CheckDepth depth, OperationSetup& s,
                  std::vector<std::string>& findings) {
    const DriverApi& api = p.driver.Api();
    s.catalogue = ReadCatalogueIn(api, p);
    std::string error;
    if (!ResolveParameters(s.catalogue, p.settings.values, s.values, error)) {
        findings.push_back(error);
        return false;
    }
    s.data.parameters = ValuesOnly(s.values);
    s.exchange = DirectoryPath(p.settings.exchangeDir);
    s.exchangeWhere = Where(p.settings.exchangeOrigin);
    s.driverDir = PathValue(s.values, "DibalKatalogDrv");
    if (!s.driverDir.empty()) s.driverDir = DirectoryPath(s.driverDir);
    CheckExchange(s, depth, findings);
    if (isExport && fs::is_directory(s.exchange)) CheckExport(s, depth, findings);
    for (const auto& t : p.settings.templates) {
        bool lossless = true;
        s.data.templates.push_back(Utf8ToCp1250(t, &lossless));
        if (!lossless) Add(findings, Text("TemplateNotCp1250"), t.c_str());
    }
    s.data.translations = p.hasTranslations ? &p.translations : nullptr;
    return true;
}

}  // namespace host
