/*
 * Files for DibalCom are put in place in one move. HandOver lets the caller fill the temporary
 * file, closes it, and has MoveIntoPlace replace the target. Only after that move succeeds is the
 * temporary file marked handed over, so any throw before it still has the file removed.
 */
#include "dibal/handed_files.h"

#include "dibal/catalogue.h"
#include "platform/platform.h"
#include "runtime/exceptions.h"
#include "runtime/replacing_file.h"

namespace dibal {

void MoveIntoPlace(const std::string& from, const std::string& to) {
    const platform::Status replaced = platform::env().ReplaceFile(from, to);
    if (replaced) return;
    // A target that could not be removed gets its own message, apart from a rename that failed.
    if (replaced.TargetInTheWay())
        throw Exception(DriverText("ARenFileExceptioAnsiStri", "Błąd usunięcia pliku ") + to);
    throw Exception(DriverText("ARenFileExceptioAnsiStri_00001", "Błąd zmiany nazwy pliku ") + to);
}

void HandOver(const std::string& target, const std::function<void(TMFile&)>& write) {
    // The temporary file goes with `file` unless it was moved.
    TReplacingFile file(target);
    write(file.Create());
    file.Close();
    MoveIntoPlace(file.TempPath(), target);
    file.HandedOver();
}

void HandOverText(const std::string& target, std::string_view text) {
    HandOver(target, [text](TMFile& file) { file.Write(text.data(), text.size()); });
}

}  // namespace dibal
