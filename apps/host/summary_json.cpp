/*
 * Builds the run report as one JSON object by joining strings: SummaryJson puts together the
 * journal entry, the dry-run fields, the unreadable line and the export summary, each made by a
 * helper that writes every string through Quote. Goods fields arrive in Windows-1250 and are
 * converted to UTF-8 before quoting; reasons, paths and messages are quoted as they are.
 * WriteJsonFile then sends the text to standard output, or writes it whole into a new temporary
 * file beside the target and renames that over the target.
 */
#include "summary_json.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host_texts.h"
#include "textconv.h"

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace host {
namespace {

// Length of the valid UTF-8 sequence at `s`, or 0.
size_t Utf8Sequence(std::string_view s) {
    const auto b = static_cast<unsigned char>(s[0]);
    // The lead byte sets the length: 0xC3 >> 5 is 6, giving 2; 0xE2 >> 4 is 14, giving 3; 0xF0 >>
    // 3 is 30, giving 4; a continuation byte 0x80 to 0xBF matches none and gives 0.
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text counts as invalid, so Quote replaces only its
    // first byte and tries again at the next one.
    if (n == 0 || n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
    return n;
}

// A JSON string; bytes that are not UTF-8 (a path on Linux may hold any) become U+FFFD.
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        const size_t n = Utf8Sequence(s.substr(i));
        // Each stray byte becomes its own U+FFFD, since only one byte is consumed per replacement.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (n == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out.append(s.substr(i, n));
        }
        i += n;
    }
    return out + "\"";
}

// An empty value is written as null, so an empty field and an absent one look the same to a
// reader.
std::string OrNull(const std::string& s) { return s.empty() ? "null" : Quote(s); }

std::string Goods(const GoodsRef& g) {
    // The reason is already UTF-8, so only it skips the Windows-1250 conversion.
    return "{\"plu\":" + Quote(Cp1250ToUtf8(g.plu)) + ",\"koldod\":" + Quote(Cp1250ToUtf8(g.koldod)) +
           ",\"code\":" + Quote(Cp1250ToUtf8(g.code)) + ",\"name\":" + Quote(Cp1250ToUtf8(g.name)) +
           ",\"action\":" + Quote(Cp1250ToUtf8(g.action)) + ",\"reason\":" + OrNull(g.reason) + "}";
}

std::string Group(const GoodsGroup& group) {
    // The count covers every goods in the outcome, while the array lists only those the summary
    // kept, so the two may differ.
    std::string out = "{\"count\":" + std::to_string(group.count) + ",\"goods\":[";
    for (size_t i = 0; i < group.first.size(); ++i) {
        if (i > 0) out += ",\n      ";
        out += Goods(group.first[i]);
    }
    return out + "]}";
}

// The per_action keys follow the index order of perAction: DOD, AKT, CEN, USU.
std::string Summary(const ExportSummary& s) {
    return "{\"result_found\":" + std::string(s.resultFound ? "true" : "false") +
           ",\"goods\":" + std::to_string(s.goodsInExport) +
           ",\"reported\":" + std::to_string(s.reported) +
           ",\"per_action\":{\"DOD\":" + std::to_string(s.perAction[0]) +
           ",\"AKT\":" + std::to_string(s.perAction[1]) +
           ",\"CEN\":" + std::to_string(s.perAction[2]) +
           ",\"USU\":" + std::to_string(s.perAction[3]) +
           ",\"other\":" + std::to_string(s.otherAction) + "}" +
           ",\"kept_back\":" + std::to_string(s.keptBack) +
           ",\n  \"groups\":{\n    \"sent\":" + Group(s.sent) +
           ",\n    \"written\":" + Group(s.written) +
           ",\n    \"without_record\":" + Group(s.withoutRecord) +
           ",\n    \"not_reported\":" + Group(s.notReported) + "}}";
}

std::string Unreadable(const UnreadableLine& u, const std::string& file) {
    if (u.line == 0) return "null";
    return "{\"file\":" + Quote(file) + ",\"line\":" + std::to_string(u.line) +
           ",\"field\":" + (u.field > 0 ? std::to_string(u.field) : "null") +
           ",\"plu\":" + OrNull(u.plu) + ",\"code\":" + OrNull(u.code) +
           ",\"message\":" + Quote(u.message) + "}";
}

}  // namespace

std::string SummaryJson(const RunReport& r) {
    const JournalEntry& e = r.entry;
    return "{\"schema_version\":" + std::to_string(kSummarySchemaVersion) +
           ",\n \"command\":" + Quote(e.command) + ",\"status\":" + std::to_string(e.status) +
           ",\n \"start\":" + Quote(IsoLocalTime(e.start)) + ",\"end\":" + Quote(IsoLocalTime(e.end)) +
           ",\n \"config\":" + OrNull(e.config) + ",\"exchange\":" + OrNull(e.exchange) +
           ",\n \"driver\":" + OrNull(e.driver) + ",\"version\":" + Quote(e.version) +
           ",\n \"dry_run\":" + (r.dryRun ? "true" : "false") +
           ",\"scratch_dir\":" + OrNull(r.scratchDir) +
           ",\n \"error\":" + OrNull(e.error) +
           ",\n \"unreadable_line\":" + Unreadable(r.unreadable, r.exportFile) +
           ",\n \"summary\":" + (r.summary ? Summary(*r.summary) : "null") + "}\n";
}

bool WriteJsonFile(const std::string& path, const std::string& text, std::string& error) {
    // Flushing first keeps anything already buffered on standard output ahead of the JSON; the
    // second flush makes a write error show up here.
    if (path == "-") {
        std::fflush(stdout);
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0) {
            error = Formatted(Text("JsonToStdoutFailed"), std::strerror(errno));
            return false;
        }
        return true;
    }
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::absolute(path, ec);
    // The process id in the temporary name keeps two processes writing the same target from
    // sharing one temporary file.
    const std::string temporary =
        target.string() + ".tmp" + std::to_string(static_cast<long>(
#if defined(_WIN32)
                                       _getpid()
#else
                                       getpid()
#endif
                                           ));
    // Made new: a file or link already at the temporary name is never written through.
    int flags = O_WRONLY | O_CREAT | O_EXCL;
#if defined(_WIN32)
    // Binary mode keeps Windows from turning each "\n" into "\r\n".
    flags |= O_BINARY;
    const int fd = _open(temporary.c_str(), flags, 0644);
#else
    // O_NOFOLLOW refuses a symbolic link at the temporary name, and O_CLOEXEC keeps the descriptor
    // out of child processes.
    flags |= O_CLOEXEC | O_NOFOLLOW;
    const int fd = ::open(temporary.c_str(), flags, 0644);
#endif
    if (fd < 0) {
        error = Formatted(Text("JsonWriteFailed"), temporary.c_str(), std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
#if defined(_WIN32)
        const int n = _write(fd, text.data() + done, static_cast<unsigned>(text.size() - done));
#else
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
#endif
        // A short write continues from where it stopped; an interrupted write (EINTR) is retried;
        // a zero result or any other error ends the loop as a failure.
        if (n <= 0) ok = errno == EINTR && n < 0;
        else done += static_cast<size_t>(n);
    }
    // The errno of the write is kept, because the close that follows may overwrite it.
    const int writeErrno = errno;
#if defined(_WIN32)
    // The close comes first in the expression, so it runs even after a failed write, and a failed
    // close also fails the call.
    ok = _close(fd) == 0 && ok;
#else
    ok = ::close(fd) == 0 && ok;
#endif
    if (!ok) {
        error = Formatted(Text("JsonWriteFailed"), temporary.c_str(), std::strerror(writeErrno));
        // The partial temporary file is removed, and an error from that removal is ignored.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The rename replaces any existing target, so a reader finds either the old file or the new
    // one, whole.
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        error = Formatted(Text("JsonRenameFailed"), target.string().c_str(), ec.message().c_str());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace host
