// TKSActionBase: lines in the host's operation window - messages, progress stages and the
// failure report of an operation.
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/hostbuffer.h"
#include "plugin/ksactionbase.h"
#include "plugin/kslibrary.h"
#include "runtime/exceptions.h"
#include "runtime/xtools.h"

namespace {

// Put before a line's status part (OK, a count or a percentage) in the lines that StartStage,
// SetProgress and SetStageType build.
const std::string kStatus(1, TARGO_STATUS_SEPARATOR);

// Lines of a text split at CR, LF and CR LF; a final line break adds no empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF counts as one break, so "a\r\nb" gives "a" and "b" rather than "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break becomes the last line. Empty text gives no lines at all, so
    // StartStage then sends nothing.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

int KindOfStage(int type) {
    if (type == stageError) return msgError;
    if (type == stageWarning) return msgWarning;
    return msgInfo;
}

std::string Percent(int position, int maximum) {
    // 64-bit so that large positions do not overflow before the division.
    const std::int64_t percent = static_cast<std::int64_t>(position) * 100 / maximum;
    return std::to_string(percent) + " %";
}

}  // namespace

void TKSActionBase::Message(int kind, const std::string& text) {
    if (auto add = reinterpret_cast<TargoCbMessage>(Callback(TARGO_CB_ADD_MESSAGE)))
        add(Library->HostContext(), OperationContext, kind, hostbuf::Outgoing(text).c_str());
    // Recorded even when the host has no message callback, so ReplaceMessage still returns the
    // line last meant to be shown.
    LastMessage = text;
}

std::string TKSActionBase::ReplaceMessage(int kind, const std::string& text) {
    // Copied first, because SendReplacement overwrites LastMessage.
    std::string previous = LastMessage;
    SendReplacement(kind, text);
    return previous;
}

void TKSActionBase::SendReplacement(int kind, const std::string& text) {
    if (auto replace = reinterpret_cast<TargoCbMessage>(Callback(TARGO_CB_REPLACE_MESSAGE)))
        replace(Library->HostContext(), OperationContext, kind,
                hostbuf::OutgoingCStr(text, outgoing_));
    LastMessage = text;
}

void TKSActionBase::StartStage(const std::string& text, int type, int max) {
    const std::vector<std::string> lines = SplitLines(text);
    // Each line of the text becomes its own host message. For example, "Eksport\n - towary" with
    // stageCounter sends "Eksport" + separator + "0", then " - towary:" + separator + "0". Done
    // and percent stages add their status to the last line only.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        std::string line = lines[i];
        switch (type) {
            case stageDone:
                if (last) line += kStatus + "OK";
                break;
            case stagePercent:
                if (last) line += ":" + kStatus + "0 %";
                break;
            case stageCounter:
                line += (last ? ":" : "") + kStatus + "0";
                break;
            default:
                break;
        }
        Message(KindOfStage(type), line);
    }
    // With no lines, the previous stage's caption, type and position stay in force.
    if (lines.empty()) return;
    // SetProgress and SetStageType rebuild their lines from this caption, and they replace only
    // the last line shown.
    StageCaption = lines.back();
    StageType = type;
    // Clamped so that the percentage divisions in SetProgress and Percent never divide by zero.
    StageMax = max < 1 ? 1 : max;
    StagePos = 0;
}

void TKSActionBase::SetProgress(int position) {
    // StagePos is updated even for plain or done stages, so a later SetStageType to percent or
    // counter shows the current position.
    if (position == StagePos) return;
    StagePos = position;
    if (StageType != stagePercent && StageType != stageCounter) return;
    // Example: position 250 of a maximum of 1000 gives 25 for a percent stage; a counter stage
    // shows 250 as it is.
    const std::int64_t value = StageType == stagePercent
                                   ? static_cast<std::int64_t>(StagePos) * 100 / StageMax
                                   : StagePos;
    // A stage of a million goods moves once a goods: the line is rebuilt, in a kept buffer,
    // only when what it shows changes.
    if (value != progressValue_ || StageType != progressType_ || StageCaption != progressCaption_) {
        progressLine_.assign(StageCaption).append(":").append(kStatus);
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        progressLine_.append(digits, static_cast<std::size_t>(end - digits));
        if (StageType == stagePercent) progressLine_.append(" %");
        progressValue_ = value;
        progressType_ = StageType;
        progressCaption_ = StageCaption;
    }
    // Sent on every change of position, even when the rebuilt line reads the same as before.
    SendReplacement(msgInfo, progressLine_);
}

void TKSActionBase::SetStageType(int type) {
    // When the type does change, the caption is shown again with the status of the new type and
    // replaces the stage's line.
    if (type == StageType) return;
    StageType = type;
    std::string line = StageCaption;
    switch (type) {
        case stageDone: line += kStatus + "OK"; break;
        case stagePercent: line += ":" + kStatus + Percent(StagePos, StageMax); break;
        case stageCounter: line += ":" + kStatus + std::to_string(StagePos); break;
        default: break;
    }
    ReplaceMessage(KindOfStage(type), line);
}

void TKSActionBase::FinalError(const std::string& operationName,
                               const std::exception* error) noexcept {
    // FinalError is noexcept, so any throw from Text, a dynamic_cast chain or a host callback is
    // swallowed in the catch below instead of ending the process.
    try {
        std::string text;
        const auto* framework = dynamic_cast<const Exception*>(error);
        // A null error is tested first; framework is null both for it and for a standard exception
        // that is not the framework's Exception.
        if (error == nullptr) {
            text = Text("TKSActioOstateczstr", "Podczas wykonywania operacji '") + operationName +
                   Text("TKSActioOstateczstr_00001", "' wystąpił nierozpoznawalny błąd");
        } else if (framework != nullptr && IsNameOfObjectParentClass(framework, "EAbort")) {
            text = Text("TKSActioOstateczstr_00002", "Operacja '") + operationName +
                   Text("TKSActioOstateczstr_00003", "' została przerwana");
        } else {
            text = Text("TKSActioOstateczstr_00004", "Podczas wykonywania operacji '") +
                   operationName + Text("TKSActioOstateczstr_00005", "' wystąpił błąd:\r\n");
            const auto* topics = dynamic_cast<const EMException*>(framework);
            // Each topic becomes a "[code] title" line followed by its description line.
            if (topics != nullptr && IsNameOfObjectParentClass(framework, "EMException")) {
                for (int i = 0; i < topics->GetTopicCount(); ++i) {
                    const EMException::Topic& topic = topics->GetTopics(i);
                    text += "[" + std::to_string(topic.code) + "] " + topic.title + "\r\n" +
                            topic.description + "\r\n";
                }
            } else {
                text += error->what();
                // A file error names the file; the system's words say what went wrong with it.
                if (framework != nullptr && !framework->Reason().empty() &&
                    IsNameOfObjectParentClass(framework, "EInOutError") &&
                    framework->Message().find(framework->Reason()) == std::string::npos)
                    text += " (" + framework->Reason() + ")";
            }
        }
        // Sent as an error stage, so every line of a multi-line report arrives as a separate error
        // message.
        StartStage(text, stageError, 100);
    } catch (...) {
    }
}
