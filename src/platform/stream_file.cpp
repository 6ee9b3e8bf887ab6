// Env files as stdio streams, common to every system: SystemEnv::OpenFile.
#include "platform/stream_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/platform.h"
#include "platform/system_env.h"

namespace platform {

namespace {

// Each stream is fully buffered with this many bytes (64 KiB), so small reads and writes reach the
// system in large blocks.
constexpr std::size_t kStreamBufferSize = 64 * 1024;

// Must run right after the failing stdio call, while errno still holds that call's code.
Status StreamError(const char* what, const std::string& path, int error) {
    return Status::Error(what, path, std::strerror(error));
}

class StreamFile : public File {
public:
    StreamFile(std::FILE* stream, std::string path) : stream_(stream), path_(std::move(path)) {
        // setvbuf works only before the first read or write, so it runs here, before the stream is
        // handed out.
        std::setvbuf(stream_, nullptr, _IOFBF, kStreamBufferSize);
    }
    ~StreamFile() override {
        if (stream_ != nullptr) std::fclose(stream_);
    }
    Status Read(void* buffer, std::size_t count, std::size_t& got) override {
        got = std::fread(buffer, 1, count, stream_);
        // A short count is no error: only a read that returns nothing with the error flag set
        // fails, so end of file gives got 0 and success.
        if (got == 0 && count != 0 && std::ferror(stream_))
            return StreamError("Cannot read file", path_, errno);
        return Status();
    }
    Status Write(const void* buffer, std::size_t count) override {
        // Any short write counts as a failure of the whole write.
        if (std::fwrite(buffer, 1, count, stream_) != count)
            return StreamError("Cannot write file", path_, errno);
        return Status();
    }
    Status Seek(std::int64_t offset, int origin) override {
        if (!SeekFile(stream_, offset, origin))
            return StreamError("Cannot seek in file", path_, errno);
        return Status();
    }
    std::int64_t Tell() override { return TellFile(stream_); }
    Status Truncate(std::int64_t size) override {
        if (!TruncateFile(stream_, size)) return StreamError("Cannot truncate file", path_, errno);
        return Status();
    }
    Status Close() override {
        // stream_ is cleared first so the destructor never closes the stream twice; fclose writes
        // out the buffer, so its failure is reported as a write failure.
        std::FILE* stream = stream_;
        stream_ = nullptr;
        if (stream != nullptr && std::fclose(stream) != 0)
            return StreamError("Cannot write file", path_, errno);
        return Status();
    }

private:
    std::FILE* stream_;
    std::string path_;
};

}  // namespace

Status SystemEnv::OpenFile(const std::string& path, FileMode mode, std::unique_ptr<File>& file) {
    // The caller's file stays empty on every failure path.
    file.reset();
    if (mode == FileMode::CreateNew || mode == FileMode::Append) {
        Status status;
        std::FILE* stream = mode == FileMode::CreateNew ? CreateNewStream(path, status)
                                                        : OpenAppendStream(path, status);
        // CreateNewStream and OpenAppendStream fill status with the path and the system's reason
        // themselves.
        if (stream == nullptr) return status;
        file = std::make_unique<StreamFile>(stream, path);
        return Status();
    }
    // stdio would open a directory as if it were a file.
    if (DirectoryExists(path)) return StreamError("Cannot open file", path, EISDIR);
    // Read opens with "rb"; every other mode uses "r+b", which never creates or cuts the file.
    std::FILE* stream = OpenStream(path, mode == FileMode::Read ? "rb" : "r+b");
    if (stream == nullptr && mode == FileMode::ReadWriteCreate && errno == ENOENT) {
        // "ab" creates the file without ever cutting one that appeared meanwhile.
        if (std::FILE* created = OpenStream(path, "ab")) {
            std::fclose(created);
            // Should this reopen fail, its errno is the one reported below.
            stream = OpenStream(path, "r+b");
        }
    }
    if (stream == nullptr) return StreamError("Cannot open file", path, errno);
    file = std::make_unique<StreamFile>(stream, path);
    return Status();
}

}  // namespace platform
