/*
 * TMFile wraps one platform file and adds a block read ahead of the stream, from which ReadLine
 * cuts lines and Read takes its first bytes. readAhead_, readPos_ and readLen_ hold that block,
 * and lastOp_ records whether the stream last read or wrote. Before a write, a size query or a
 * truncation, the bytes read ahead but not consumed are handed back by seeking backward, so the
 * platform position matches what callers have used. Each public member except the static
 * ReadStringsFromFile needs Open first, and every failure throws EInOutError through Fail with the
 * path and the system's reason. ReadStringsFromFile opens its own file and reads it in large
 * blocks without these fields.
 */
#include "runtime/mfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "runtime/exceptions.h"

namespace {

// Each FillReadAhead asks the platform for this many bytes.
constexpr std::size_t kReadAheadSize = 64 * 1024;
// The smallest block ReadStringsFromFile reads in; a larger bufferSize replaces it.
constexpr std::size_t kWholeFileBlock = 4 * 1024 * 1024;

// Position of the first CR or LF in [p, end), or end.
const char* FindLineEnd(const char* p, const char* end) {
    // Two library scans beat a byte loop: the LF first, then a CR before it.
    const auto* lf =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    // The CR search stops at the LF: for "ab\r\ncd" the LF is at 3, and [0,3) yields the CR at 2;
    // for "ab\ncd\r" the later CR is never scanned and 2 is returned.
    const char* limit = lf != nullptr ? lf : end;
    const auto* cr =
        static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(limit - p)));
    return cr != nullptr ? cr : limit;
}

}  // namespace

TMFile::~TMFile() = default;

void TMFile::Fail(const char* what, const platform::Status& status) const {
    // The reason is left empty when the status reports success, as with calls that pass only
    // `what`; e.g. "Cannot read file \"a.txt\"".
    throw EInOutError(std::string(what) + " \"" + path_ + "\"", status.ok() ? "" : status.reason());
}

void TMFile::RequireOpen() const {
    if (file_ == nullptr) Fail("File not open");
}

void TMFile::Open() {
    // Reopening closes first, so a failed close after writes throws before the new open.
    if (file_ != nullptr) Close();
    // When both createNew_ and append_ are set, CreateNew is the mode used.
    if (!readOnly_ && (createNew_ || append_)) {
        const platform::Status opened = platform::env().OpenFile(
            path_, createNew_ ? platform::FileMode::CreateNew : platform::FileMode::Append, file_);
        // A name in the way is not the usual missing directory or permission: it is named with
        // the system's reason, so that the user can tell what to remove.
        if (!opened && opened.TargetInTheWay()) throw EInOutError(opened.message(), opened.reason());
        if (!opened) Fail("Cannot open file", opened);
    } else {
        const auto mode = readOnly_ ? platform::FileMode::Read : platform::FileMode::ReadWriteCreate;
        const platform::Status opened = platform::env().OpenFile(path_, mode, file_);
        if (!opened) Fail("Cannot open file", opened);
    }
    // A fresh file has no read-ahead and needs no seek before its first read or write.
    lastOp_ = LastOp::None;
    readPos_ = readLen_ = 0;
}

void TMFile::Close() {
    if (file_ == nullptr) return;
    // Only a failed close after a write is reported; after reads, or with no operation, it is
    // ignored.
    const bool wrote = lastOp_ == LastOp::Write;
    // file_ is moved out before closing, so IsOpen is false even when Close throws below.
    const std::unique_ptr<platform::File> file = std::move(file_);
    lastOp_ = LastOp::None;
    readPos_ = readLen_ = 0;
    const platform::Status closed = file->Close();
    if (!closed && wrote) Fail("Cannot write file", closed);
}

void TMFile::Seek(std::int64_t offset, int origin) {
    // No open check here; callers run RequireOpen first.
    const platform::Status moved = file_->Seek(offset, origin);
    if (!moved) Fail("Cannot seek in file", moved);
}

void TMFile::DropReadAhead() {
    // E.g. readLen_ 65536 and readPos_ 100 seek back 65436 bytes, to the byte after the last one
    // consumed.
    const std::size_t unread = readLen_ - readPos_;
    readPos_ = readLen_ = 0;
    if (unread != 0) Seek(-static_cast<std::int64_t>(unread), SEEK_CUR);
}

void TMFile::PrepareWrite() {
    if (lastOp_ == LastOp::Read) {
        DropReadAhead();
        // A zero seek between a read and a write, which stdio requires.
        Seek(0, SEEK_CUR);
    }
    lastOp_ = LastOp::Write;
}

void TMFile::PrepareRead() {
    if (lastOp_ == LastOp::Write) Seek(0, SEEK_CUR);
    lastOp_ = LastOp::Read;
}

bool TMFile::FillReadAhead() {
    // The block is allocated on the first fill and kept for later ones.
    if (readAhead_.size() < kReadAheadSize) readAhead_.resize(kReadAheadSize);
    readPos_ = 0;
    const platform::Status read = file_->Read(readAhead_.data(), readAhead_.size(), readLen_);
    if (!read) Fail("Cannot read file", read);
    // A short read still counts as data; only 0 bytes means the end.
    return readLen_ != 0;
}

std::int64_t TMFile::GetSize() {
    RequireOpen();
    DropReadAhead();
    const std::int64_t position = file_->Tell();
    if (position < 0) Fail("Cannot seek in file");
    Seek(0, SEEK_END);
    const std::int64_t size = file_->Tell();
    if (size < 0) Fail("Cannot seek in file");
    // Restores the caller's logical position; lastOp_ is None because this seek already separates
    // any read from a following write.
    Seek(position, SEEK_SET);
    lastOp_ = LastOp::None;
    return size;
}

void TMFile::SetPointer(std::int64_t position) {
    RequireOpen();
    // No backward seek is needed, since the absolute seek below replaces the position.
    readPos_ = readLen_ = 0;
    if (position < 0) Fail("Cannot seek in file");
    Seek(position, SEEK_SET);
    lastOp_ = LastOp::None;
}

// The eol argument is not used; CR LF, LF or a lone CR each end a line.
bool TMFile::ReadLine(std::string& line, const char* /*eol*/) {
    RequireOpen();
    PrepareRead();
    line.clear();
    bool any = false;
    for (;;) {
        // At the end of the file, `any` is true only if a last line without a line end gathered
        // bytes.
        if (readPos_ == readLen_ && !FillReadAhead()) return any;
        const char* begin = readAhead_.data() + readPos_;
        const char* end = readAhead_.data() + readLen_;
        const char* stop = FindLineEnd(begin, end);
        line.append(begin, static_cast<std::size_t>(stop - begin));
        readPos_ += static_cast<std::size_t>(stop - begin);
        // No line end in this block: keep the partial line and read the next block.
        if (stop == end) {
            any = true;
            continue;
        }
        // Steps over the CR or LF itself.
        ++readPos_;
        if (*stop == '\r') {
            // A CR followed by LF is one line end; the LF may be in the next block.
            if (readPos_ == readLen_ && !FillReadAhead()) return true;
            // E.g. "a\r" ending one block and "\nb" starting the next: the LF is consumed here,
            // not read as an empty line.
            if (readAhead_[readPos_] == '\n') ++readPos_;
        }
        return true;
    }
}

std::size_t TMFile::Read(void* buffer, std::size_t count) {
    RequireOpen();
    PrepareRead();
    // Bytes a line read left ahead come first.
    const std::size_t ahead = std::min(count, readLen_ - readPos_);
    if (ahead != 0) std::memcpy(buffer, readAhead_.data() + readPos_, ahead);
    readPos_ += ahead;
    // Served entirely from the read-ahead block.
    if (ahead == count) return count;
    std::size_t got = 0;
    // The rest goes straight into the caller's buffer, bypassing the block; `got` may be less than
    // asked.
    const platform::Status read = file_->Read(static_cast<char*>(buffer) + ahead, count - ahead, got);
    if (!read) Fail("Cannot read file", read);
    return ahead + got;
}

void TMFile::WriteLine(const std::string& text, const char* eol) {
    Write(text.data(), text.size());
    // A null eol means CR LF.
    const char* end = eol != nullptr ? eol : "\r\n";
    Write(end, std::strlen(end));
}

void TMFile::Write(const void* buffer, std::size_t count) {
    RequireOpen();
    // An empty write returns before the read-only check, so it does nothing even on a read-only
    // file.
    if (count == 0) return;
    if (readOnly_) Fail("Cannot write read-only file");
    PrepareWrite();
    const platform::Status written = file_->Write(buffer, count);
    if (!written) Fail("Cannot write file", written);
}

void TMFile::SetEof() {
    RequireOpen();
    if (readOnly_) Fail("Cannot write read-only file");
    DropReadAhead();
    const std::int64_t position = file_->Tell();
    if (position < 0) Fail("Cannot truncate file");
    platform::Status cut = file_->Truncate(position);
    // Seeks back to the cut so the next write continues at the new end.
    if (cut) cut = file_->Seek(position, SEEK_SET);
    if (!cut) Fail("Cannot truncate file", cut);
    lastOp_ = LastOp::None;
}

void TMFile::ReadStringsFromFile(const std::string& path, std::vector<std::string>& lines,
                                 int bufferSize) {
    std::unique_ptr<platform::File> file;
    if (const platform::Status opened = platform::env().OpenFile(path, platform::FileMode::Read, file);
        !opened)
        throw EInOutError("Cannot open file \"" + path + "\"", opened.reason());
    const std::size_t blockSize =
        std::max<std::size_t>(kWholeFileBlock, bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 0);
    std::unique_ptr<char[]> block(new char[blockSize]);

    // The file's size lets the first block's line count foretell the list's final length, so
    // that a big file does not move its lines several times while the list grows.
    std::int64_t fileSize = -1;
    // fileSize stays -1 when seeking to the end fails, and then no room is reserved.
    if (file->Seek(0, SEEK_END)) fileSize = file->Tell();
    if (const platform::Status back = file->Seek(0, SEEK_SET); !back)
        throw EInOutError("Cannot read file \"" + path + "\"", back.reason());
    bool firstBlock = true;

    std::string pending;       // the start of a line cut by the end of a block
    bool havePending = false;
    bool crAtBlockEnd = false; // the previous block ended in CR: skip an LF starting this one
    for (;;) {
        std::size_t n = 0;
        if (const platform::Status read = file->Read(block.get(), blockSize, n); !read)
            throw EInOutError("Cannot read file \"" + path + "\"", read.reason());
        if (n == 0) break;
        const std::size_t linesBefore = lines.size();
        const char* p = block.get();
        const char* const end = p + n;
        // Skips the LF of a CR LF pair that the block boundary split.
        if (crAtBlockEnd && *p == '\n') ++p;
        crAtBlockEnd = false;
        // The next LF is searched once and kept, so that lone CRs stay linear.
        const char* nextLf = nullptr;
        while (p != end) {
            // The LF search is redone only once p has passed the last LF found.
            if (nextLf == nullptr || nextLf < p) {
                nextLf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
                if (nextLf == nullptr) nextLf = end;
            }
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(nextLf - p)));
            const char* stop = cr != nullptr ? cr : nextLf;
            // No line end in the rest of the block: it is kept as the start of the next line.
            if (stop == end) {
                pending.append(p, static_cast<std::size_t>(end - p));
                havePending = true;
                break;
            }
            // A line begun in an earlier block is completed with this block's head.
            if (havePending) {
                pending.append(p, static_cast<std::size_t>(stop - p));
                lines.push_back(std::move(pending));
                // Cleared after the move, so that appends start from an empty string.
                pending.clear();
                havePending = false;
            } else {
                lines.emplace_back(p, static_cast<std::size_t>(stop - p));
            }
            p = stop + 1;
            if (*stop == '\r') {
                if (p == end) crAtBlockEnd = true;
                else if (*p == '\n') ++p;
            }
        }
        // Only a full first block of a file larger than it gives a useful estimate.
        if (firstBlock && n == blockSize && fileSize > static_cast<std::int64_t>(n)) {
            const double perByte = static_cast<double>(lines.size() - linesBefore) / static_cast<double>(n);
            // E.g. 100000 lines in the first 4194304 bytes of a 41943040-byte file: about 1000000
            // lines expected, times 1.05, plus 16, so about 1050016.
            const auto expected = static_cast<std::size_t>(perByte * static_cast<double>(fileSize) * 1.05) + 16;
            lines.reserve(linesBefore + expected);
        }
        firstBlock = false;
    }
    // A last line without a line end.
    if (havePending) lines.push_back(std::move(pending));
}
