// The answer of a platform call: success, or what kind of failure with the operating system's
// own error text and the path it concerned. A caller that drops the answer gets a warning.
#pragma once

#include <string>
#include <utility>

namespace platform {

enum class StatusCode {
    kOk,
    kIOError,         // the system refused; its text says why
    kTargetInTheWay,  // something already at the target name could not be replaced or reused
};

class [[nodiscard]] Status {
public:
    Status() = default;  // success
    // `message` says what failed and why; `reason` is the system's text alone (the whole
    // message when left empty).
    static Status Error(std::string message, StatusCode code = StatusCode::kIOError,
                        std::string reason = {}) {
        Status s;
        s.code_ = code == StatusCode::kOk ? StatusCode::kIOError : code;
        s.message_ = std::move(message);
        s.reason_ = std::move(reason);
        return s;
    }
    // "<what> \"<path>\": <reason>".
    static Status Error(const char* what, const std::string& path, std::string reason,
                        StatusCode code = StatusCode::kIOError) {
        std::string message = std::string(what) + " \"" + path + "\": " + reason;
        return Error(std::move(message), code, std::move(reason));
    }
    // The same failure under another code.
    Status WithCode(StatusCode code) const {
        Status s = *this;
        if (!ok()) s.code_ = code;
        return s;
    }

    bool ok() const { return code_ == StatusCode::kOk; }
    explicit operator bool() const { return ok(); }
    StatusCode code() const { return code_; }
    // "<what> \"<path>\": <the system's text>"; empty on success.
    const std::string& message() const { return message_; }
    // The system's own words; empty on success.
    const std::string& reason() const { return reason_.empty() ? message_ : reason_; }
    // A replacement failed because the file at the target could not be removed or overwritten.
    bool TargetInTheWay() const { return code_ == StatusCode::kTargetInTheWay; }

private:
    StatusCode code_ = StatusCode::kOk;
    std::string message_;
    std::string reason_;
};

}  // namespace platform
