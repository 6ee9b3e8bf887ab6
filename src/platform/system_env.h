// The Env of the system the library is built for: declared once here, defined once per system
// (posix.cpp or win32.cpp; only one of them is built). Opening a file is common to both
// (stream_file.cpp). Only the platform layer includes this header.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/env.h"

namespace platform {

class SystemEnv final : public Env {
public:
    bool FileExists(const std::string& path) override;
    bool DirectoryExists(const std::string& path) override;
    bool PathExists(const std::string& path) override;
    Status CreateDirectories(const std::string& path) override;
    Status DeleteFile(const std::string& path) override;
    Status RenameFile(const std::string& from, const std::string& to) override;
    Status ReplaceFile(const std::string& from, const std::string& to) override;
    Status CreateNewFile(const std::string& path, const std::string& data) override;
    std::vector<std::string> FindFiles(const std::string& pattern, bool plainFilesOnly) override;
    Status OpenFile(const std::string& path, FileMode mode, std::unique_ptr<File>& file) override;
    Status TryLockFile(const std::string& path, std::unique_ptr<FileLock>& lock) override;
    std::string ShortPathName(const std::string& path) override;
    Status StartProgram(const std::string& program, const std::string& workDir,
                        std::unique_ptr<StartedProgram>* started = nullptr) override;
    Status OpenSerialPort(const std::string& name, const SerialSettings& settings,
                          std::unique_ptr<SerialPort>& port) override;
    std::int64_t NowMicros() override;
    LocalTime LocalNow() override;
    void SleepMs(int milliseconds) override;
    bool IsWindowsNT() override;
    unsigned long ProcessId() override;
    bool ReadRegistryString(const std::string& keyPath, const std::string& valueName,
                            std::string& value) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
};

}  // namespace platform
